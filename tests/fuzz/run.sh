#!/usr/bin/env bash
# Runs each libFuzzer target of build/fuzz for FUZZ_SECONDS (default 60), FUZZ_JOBS at a time
# (default 1), starting from the committed corpus. New inputs go to build/fuzz/corpus/<target>,
# crashes to build/fuzz/crashes/<target>-*, the output to build/fuzz/logs/<target>.log; a
# summary line per target follows. Exits non-zero when a target found a crash.
# FUZZ_KEEP_GOING=1 runs each target in libFuzzer's fork mode, which saves a crash and goes on,
# so a known fault does not end the run in its first seconds.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${FUZZ_SECONDS:-60}
jobs=${FUZZ_JOBS:-1}
targets=${FUZZ_TARGETS:-"store_file stored_value config layout language levels svg asset script"}
out=build/fuzz
mkdir -p "$out/logs" "$out/crashes"
# Scratch files of the targets live in memory where possible, in a folder of this run: the fork
# mode ends its workers without their clean-up, so the whole folder goes at the end.
base=${TMPDIR:-/tmp}
[ -d /dev/shm ] && [ -w /dev/shm ] && base=/dev/shm
TMPDIR=$(mktemp -d "$base/mappora-fuzz-run.XXXXXX")
export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT

keep=()
[ "${FUZZ_KEEP_GOING:-0}" = 1 ] && keep=(-fork=1 -ignore_crashes=1 -ignore_ooms=1 -ignore_timeouts=1)
run_one() {
    local t=$1
    mkdir -p "$out/corpus/$t"
    # shellcheck disable=SC2086
    "$out/tests/fuzz/fuzz-$t" $keepArgs -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$out/crashes/$t-" "$out/corpus/$t" "tests/fuzz/corpus/$t" \
        >"$out/logs/$t.log" 2>&1 || true
}
export -f run_one
keepArgs="${keep[*]}"
export out seconds keepArgs
printf '%s\n' $targets | xargs -P "$jobs" -I{} bash -c 'run_one {}'

found=0
for t in $targets; do
    log="$out/logs/$t.log"
    # The plain mode ends with stat:: lines; the fork mode's last status line is "#N: cov: ...".
    runs=$(grep -oE 'stat::number_of_executed_units: *[0-9]+|^#[0-9]+:' "$log" | tail -1 | grep -oE '[0-9]+' || true)
    cov=$(grep -oE 'cov: [0-9]+ ft: [0-9]+' "$log" | tail -1 || true)
    events=$(grep -oE 'oom/timeout/crash: [0-9]+/[0-9]+/[0-9]+' "$log" | tail -1 || true)
    crashes=$(find "$out/crashes" -name "$t-*" | wc -l)
    echo "$t: ${runs:-?} runs in ${seconds}s, ${cov:-cov: ?}${events:+, $events}, $crashes crash files"
    if [ "$crashes" -gt 0 ]; then found=1; find "$out/crashes" -name "$t-*"; fi
done
exit $found
