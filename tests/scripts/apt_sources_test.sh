#!/usr/bin/env bash
# Enabling source entries on a fresh machine, run against copies of apt's
# configuration: deb822 files, one-line files, and files already done.
set -uo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
SUDO=()
passed=0
failed=0

Check() {  # Check NAME COMMAND...
  local name="$1"; shift
  if "$@"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAILED: $name"
  fi
}

Not() { ! "$@"; }

NewEtc() {
  APT_ETC="$WORK/$1"
  mkdir -p "$APT_ETC/sources.list.d"
  # shellcheck source=../../scripts/lib/apt-sources.sh
  source "$ROOT/scripts/lib/apt-sources.sh"
}

# deb822, as a fresh Debian 12 has it.
NewEtc deb822
cat >"$APT_ETC/sources.list.d/debian.sources" <<'SRC'
Types: deb
URIs: http://archive.example/debian
Suites: bookworm bookworm-updates
Components: main

Types: deb
URIs: http://archive.example/debian-security
Suites: bookworm-security
Components: main

Types: deb-src
URIs: http://other.example/debian
Suites: bookworm
Components: contrib
SRC
Check "deb822 starts without deb-src binaries" Not grep -q '^Types: deb deb-src' "$APT_ETC/sources.list.d/debian.sources"
EnableDebSrc
EnableDebSrc
Check "deb822 stanzas gain deb-src once" test "$(grep -c '^Types: deb deb-src$' "$APT_ETC/sources.list.d/debian.sources")" -eq 2
Check "deb822 source-only stanza unchanged" grep -qx 'Types: deb-src' "$APT_ETC/sources.list.d/debian.sources"
Check "deb822 URIs unchanged" grep -qx 'URIs: http://archive.example/debian' "$APT_ETC/sources.list.d/debian.sources"
Check "deb822 no one-line file" test ! -e "$APT_ETC/sources.list.d/pixora-deb-src.list"
Check "deb822 detected afterwards" HasDebSrc

# One-line sources.list without any deb-src.
NewEtc oneline
cat >"$APT_ETC/sources.list" <<'SRC'
# deb http://commented.example/debian bookworm main
deb http://archive.example/debian bookworm main contrib
  deb [arch=amd64] http://archive.example/debian-security bookworm-security main
SRC
Check "one-line starts without deb-src" Not HasDebSrc
EnableDebSrc
EnableDebSrc
expected='deb-src http://archive.example/debian bookworm main contrib
deb-src [arch=amd64] http://archive.example/debian-security bookworm-security main'
Check "one-line twins written once" test "$(cat "$APT_ETC/sources.list.d/pixora-deb-src.list")" == "$expected"
Check "one-line detected afterwards" HasDebSrc

# Nothing configured at all: nothing to derive, nothing written.
NewEtc empty
Check "empty has no deb-src" Not HasDebSrc
EnableDebSrc
Check "empty writes nothing" test -z "$(ls -A "$APT_ETC/sources.list.d")"

echo "$passed passed, $failed failed"
((failed == 0))
