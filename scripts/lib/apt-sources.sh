# Source entries for `apt-get source`, derived from the configured binary
# entries so they name whatever archive the machine already uses.
# Sourced by setup-deps.sh; APT_ETC (default /etc/apt) lets tests use a copy.
# Uses Log and SUDO from the caller when set.

APT_ETC="${APT_ETC:-/etc/apt}"

AptSourceFiles() {
  local f
  for f in "$APT_ETC/sources.list" "$APT_ETC"/sources.list.d/*.list "$APT_ETC"/sources.list.d/*.sources; do
    [[ -f "$f" ]] && printf '%s\n' "$f"
  done
}

HasDebSrc() {
  local files
  mapfile -t files < <(AptSourceFiles)
  ((${#files[@]})) &&
    grep -hsE '^[[:space:]]*(deb-src[[:space:]]|Types:.*deb-src)' "${files[@]}" >/dev/null
}

# deb822 files get deb-src beside deb in each Types line; one-line entries
# get a deb-src twin in sources.list.d/pixora-deb-src.list.
EnableDebSrc() {
  local f lists=() extra
  while read -r f; do
    case "$f" in
      *.sources)
        if grep -qE '^Types:(.*[[:space:]])?deb([[:space:]]|$)' "$f"; then
          declare -F Log >/dev/null && Log "adding deb-src to $f"
          "${SUDO[@]}" sed -i -E '/deb-src/!s/^(Types:(.*[[:space:]])?deb([[:space:]].*)?)$/\1 deb-src/' "$f"
        fi ;;
      */pixora-deb-src.list) ;;
      *) lists+=("$f") ;;
    esac
  done < <(AptSourceFiles)
  ((${#lists[@]})) || return 0
  extra="$(grep -hE '^[[:space:]]*deb[[:space:]]' "${lists[@]}" |
           sed -E 's/^[[:space:]]*deb[[:space:]]+/deb-src /' || true)"
  if [[ -n "$extra" ]]; then
    declare -F Log >/dev/null && Log "adding deb-src entries for the one-line sources"
    printf '%s\n' "$extra" | "${SUDO[@]}" tee "$APT_ETC/sources.list.d/pixora-deb-src.list" >/dev/null
  fi
}
