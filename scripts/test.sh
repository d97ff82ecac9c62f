#!/usr/bin/env bash
# Installs what is missing, then configures, builds and tests the native,
# native-asan, native-tsan and windows presets (the Windows tests under
# Wine; native-tsan builds and runs only the image library's threaded test).
# Prints each ctest summary and exits non-zero when anything fails.
#
# Usage: scripts/test.sh [PRESET...]     (default: native native-asan
# native-tsan windows, then every fuzz target briefly)
set -uo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"
export HOME="${HOME:-$(getent passwd "$(id -u)" | cut -d: -f6)}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"

presets=("$@")
run_fuzz=0
if ((${#presets[@]} == 0)); then
  presets=(native native-asan native-tsan windows)
  run_fuzz=1
fi

start=$SECONDS
if ! scripts/setup-deps.sh; then
  echo "setup-deps failed"
  exit 1
fi

LOGS="$ROOT/build/test-logs"
mkdir -p "$LOGS"
failed_presets=()
total_passed=0
total_failed=0
summaries=()

for preset in "${presets[@]}"; do
  echo "=== $preset: configure and build"
  t0=$SECONDS
  if ! cmake --preset "$preset" >"$LOGS/$preset-configure.log" 2>&1; then
    cat "$LOGS/$preset-configure.log"
    failed_presets+=("$preset (configure)")
    continue
  fi
  # Keep going past a failing target: the tests of everything else still run.
  cmake --build --preset "$preset" -- -k 0 >"$LOGS/$preset-build.log" 2>&1
  brc=$?
  # Warnings are shown even when the build succeeds: the build is meant to be clean.
  grep -E 'warning:' "$LOGS/$preset-build.log" | sort -u | head -n 50
  if ((brc != 0)); then
    grep -E -A5 'error:|FAILED:' "$LOGS/$preset-build.log" | head -n 120
    failed_presets+=("$preset (build)")
  fi
  echo "=== $preset: test (built in $((SECONDS - t0)) s)"
  t0=$SECONDS
  runner=()
  if [[ "$preset" == native-tsan ]]; then
    # ThreadSanitizer's fixed shadow layout does not survive every kernel's
    # address randomisation (gcc 12's runtime refuses to start); the
    # standard workaround is to run without it.
    runner=(setarch "$(uname -m)" -R)
  fi
  retry=()
  if [[ "$preset" == windows ]]; then
    # Window tests type and click into windows of their own while other test
    # programs open theirs: one that loses the foreground meanwhile is run
    # once more. Those retried are listed below; a real fault fails twice.
    retry=(--repeat until-pass:2)
  fi
  "${runner[@]}" ctest --preset "$preset" "${retry[@]}" 2>&1 | tee "$LOGS/$preset-test.log"
  rc=${PIPESTATUS[0]}
  if ((${#retry[@]})); then
    again="$(grep -E '\*\*\*(Failed|Timeout|Exception)' "$LOGS/$preset-test.log" | sed -E 's/^.*Test +#[0-9]+: ([^ ]+).*/\1/' | sort -u)"
    [[ -n "$again" ]] && printf '=== %s: failed once, run again:\n%s\n' "$preset" "$again"
  fi
  if [[ "$preset" == windows ]]; then
    scripts/wine-run.sh --stop-session "$ROOT/build/windows" >/dev/null 2>&1
  fi
  line="$(grep -E '^[0-9]+% tests passed' "$LOGS/$preset-test.log" | tail -n 1)"
  if [[ "$line" =~ ([0-9]+)\ tests\ failed\ out\ of\ ([0-9]+) ]]; then
    f=${BASH_REMATCH[1]}
    n=${BASH_REMATCH[2]}
    total_failed=$((total_failed + f))
    total_passed=$((total_passed + n - f))
  fi
  if [[ -z "$line" ]]; then
    # ctest itself ended early: say where it stopped and how full the disk is.
    echo "=== $preset: ctest ended without a summary (exit $rc); its last lines:"
    tail -n 20 "$LOGS/$preset-test.log"
    df -h "$ROOT/build" || true
  fi
  summaries+=("$preset: ${line:-no ctest summary} ($((SECONDS - t0)) s)")
  ((rc == 0)) || failed_presets+=("$preset (tests)")
done

# Every fuzz target runs briefly (its own clang preset) when all presets are
# tested; FUZZ_SECONDS sets the time per target, PIXORA_SKIP_FUZZ=1 skips it.
if ((run_fuzz)) && [[ "${PIXORA_SKIP_FUZZ:-0}" != 1 ]]; then
  echo "=== fuzz: every target for ${FUZZ_SECONDS:-5} s"
  t0=$SECONDS
  if FUZZ_SECONDS="${FUZZ_SECONDS:-5}" bash scripts/fuzz-smoke.sh >"$LOGS/fuzz.log" 2>&1; then
    cat "$LOGS/fuzz.log"
    summaries+=("fuzz: every target ran clean ($((SECONDS - t0)) s)")
  else
    tail -n 40 "$LOGS/fuzz.log"
    df -h "$ROOT/build" || true
    failed_presets+=("fuzz")
  fi
fi

echo
echo "=== summary ($((SECONDS - start)) s)"
for s in "${summaries[@]}"; do
  echo "  $s"
done
if ((${#failed_presets[@]})); then
  echo "  failed: ${failed_presets[*]}"
fi
echo "total: $total_passed passed, $total_failed failed"
((${#failed_presets[@]} == 0))
