#!/bin/sh
# Runs every libFuzzer target of the fuzz build for a short while, starting
# from the seed corpora the fixture code writes. Crashes, leaks, timeouts and
# out-of-memory inputs are kept under build/fuzz/artifacts/<target>/; copy the
# interesting ones to tests/regressions/ so the regression test replays them.
#
#   scripts/fuzz-smoke.sh                 # every target, 20 s each
#   FUZZ_SECONDS=3600 scripts/fuzz-smoke.sh gif jpeg   # longer runs of some
#
# Environment: FUZZ_SECONDS (per target, default 20), FUZZ_BUILD (default
# build/fuzz), FUZZ_JOBS (parallel fuzzing processes per target, default 1).
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD:-$root/build/fuzz}
seconds=${FUZZ_SECONDS:-20}
jobs=${FUZZ_JOBS:-1}

if [ ! -f "$build/build.ninja" ]; then
    cmake --preset fuzz -S "$root" -B "$build" >/dev/null
fi
cmake --build "$build" -j"$(nproc)" --target pixora-fuzz-seeds >/dev/null
targets=$(cd "$build" && ninja -t targets all | sed -n 's/^\(fuzz_[a-z0-9]*\): phony$/\1/p' | sort -u)
if [ "$#" -gt 0 ]; then
    wanted=""
    for name in "$@"; do wanted="$wanted fuzz_$name"; done
    targets=$wanted
fi
# shellcheck disable=SC2086
cmake --build "$build" -j"$(nproc)" --target $targets >/dev/null

"$build/bin/pixora-fuzz-seeds" "$build/seeds" >/dev/null
failed=""
for target in $targets; do
    kind=${target#fuzz_}
    corpus=$build/corpus/$kind
    artifacts=$build/artifacts/$kind
    mkdir -p "$corpus" "$artifacts"
    [ -d "$build/seeds/$kind" ] && cp -n "$build/seeds/$kind"/* "$corpus"/ 2>/dev/null || true
    [ -d "$root/tests/regressions" ] && cp -n "$root/tests/regressions"/* "$corpus"/ 2>/dev/null || true
    log=$build/artifacts/$kind.log
    printf '%-14s %ss ... ' "$target" "$seconds"
    parallel=""
    [ "$jobs" -gt 1 ] && parallel="-fork=$jobs"
    # shellcheck disable=SC2086
    if "$build/bin/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=1024 \
        $parallel -artifact_prefix="$artifacts/" -print_final_stats=1 "$corpus" >"$log" 2>&1; then
        echo "ok ($(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1) runs)"
    else
        echo "FAILED (see $log and $artifacts)"
        failed="$failed $target"
    fi
done
if [ -n "$failed" ]; then
    echo "fuzzing found problems in:$failed"
    exit 1
fi
