#!/usr/bin/env bash
# Desktop figures: time from start to the first drawn frame, and CPU of the idle window.
# Needs a display; on a server run it under Xvfb: xvfb-run -a bench/desktop.sh build/release
set -euo pipefail
build=${1:-build/release}
game="$build/app/mappora"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

echo "start to first frame (10 runs, quit after the first frame):"
best=999999
for i in $(seq 10); do
    start=$(date +%s%N)
    "$game" --data-dir "$data" --frames 1 >/dev/null 2>&1
    ms=$(( ($(date +%s%N) - start) / 1000000 ))
    [ "$ms" -lt "$best" ] && best=$ms
    printf ' %d' "$ms"
done
echo; echo "best: ${best} ms"

echo "idle window CPU over 10 s (start menu, nothing animating):"
"$game" --data-dir "$data" >/dev/null 2>&1 &
pid=$!
sleep 2
t0=$(awk '{print $14+$15}' /proc/$pid/stat)
sleep 10
t1=$(awk '{print $14+$15}' /proc/$pid/stat)
kill $pid
hz=$(getconf CLK_TCK)
awk -v a="$t0" -v b="$t1" -v hz="$hz" 'BEGIN { printf " %.2f %% of one core\n", (b - a) / hz / 10 * 100 }'
