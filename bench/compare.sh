#!/usr/bin/env bash
# Side-by-side desktop figures for Mappora and, when it is installed, KGeography (Debian
# package kgeography): start to first frame, peak memory idle and during play, CPU idle and
# during scripted play (a click every 0.5 s), threads; then the ratios Mappora / KGeography.
#
# Needs a display and xdotool; on a server run it under Xvfb:
#   xvfb-run -a -s "-screen 0 1280x1024x24" bench/compare.sh build/release
# RUNS (default 5) start-up runs per program, interleaved; the median is printed. Each figure
# is shown beside its goal. SMAPS=1 also says where Mappora's memory lies, by mapping.
# Mappora starts on a new player's save past the privacy notice and the age gate (the
# first-time menu); the still screens open from a returning player's menu.
set -euo pipefail
build=${1:-build/release}
game="$build/app/mappora"
runs=${RUNS:-5}
play_seconds=${PLAY_SECONDS:-10}
idle_seconds=${IDLE_SECONDS:-5}
prefs_tool="$build/tools/prefs/mappora-prefs"
still_seconds=${STILL_SECONDS:-20}
[ -x "$game" ] || { echo "no game at $game" >&2; exit 1; }
[ -x "$prefs_tool" ] || { echo "no prefs tool at $prefs_tool" >&2; exit 1; }
command -v xdotool >/dev/null || { echo "xdotool is needed (apt-get install xdotool)" >&2; exit 1; }
[ -n "${DISPLAY:-}" ] || { echo "no display: run under xvfb-run" >&2; exit 1; }
kgeo=$(command -v kgeography || true)

work=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

now_ms() { echo $(($(date +%s%N) / 1000000)); }
median() { sort -n | awk '{a[NR] = $1} END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
status_kb() { awk -v k="$2:" '$1 == k {print $2}' "/proc/$1/status"; }
threads_of() { awk '$1 == "Threads:" {print $2}' "/proc/$1/status"; }
hz=$(getconf CLK_TCK)

# Waits until the process shows a visible window; prints its id.
wait_window() {
    local pid=$1 deadline=$(($(now_ms) + 20000)) w
    while [ "$(now_ms)" -lt "$deadline" ]; do
        w=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1 || true)
        [ -n "$w" ] && { echo "$w"; return 0; }
        sleep 0.005
    done
    return 1
}

# Writes KEY=VALUE pairs into the save in folder $1.
prepare_save() {
    local data=$1 kv
    shift
    mkdir -p "$data"
    for kv in "$@"; do "$prefs_tool" --data-dir "$data" set "${kv%%=*}" "${kv#*=}" >/dev/null; done
}
new_player=(PPAccepted=true AgePlayer=30)
returning_player=(PPAccepted=true AgePlayer=30 XpLevel=3 Title_Logo=2)
save_values=("${new_player[@]}")

# Environment for each program: its own data folder (Mappora) or home (KGeography).
mappora_start() {
    local data="$work/m$RANDOM"
    prepare_save "$data" "${save_values[@]}"
    "$game" --data-dir "$data" "$@" >"$work/mappora.log" 2>&1 &
    echo $!
}
kgeo_start() {
    local home="$work/k$RANDOM"
    mkdir -p "$home/.config"
    printf '[general]\nlastMap=/usr/share/kgeography/europe.kgm\n' >"$home/.config/kgeographyrc"
    HOME="$home" XDG_CONFIG_HOME="$home/.config" "$kgeo" >/dev/null 2>&1 &
    echo $!
}

# Start to first visible window, in ms.
startup_ms() {
    local starter=$1 t0 pid ms
    t0=$(now_ms)
    pid=$($starter)
    pids+=("$pid")
    wait_window "$pid" >/dev/null || { echo "no window" >&2; kill "$pid"; return 1; }
    ms=$(($(now_ms) - t0))
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    echo "$ms"
}

declare -A R
echo "start to first window shown ($runs runs each, interleaved)"
: >"$work/m_start" && : >"$work/k_start"
for _ in $(seq "$runs"); do
    startup_ms mappora_start >>"$work/m_start"
    [ -n "$kgeo" ] && startup_ms kgeo_start >>"$work/k_start"
done
R[m_start]=$(median <"$work/m_start")
[ -n "$kgeo" ] && R[k_start]=$(median <"$work/k_start")
# Mappora's own figure, from its log: program start to the first frame drawn (window, scene
# and first frame together), median of the same runs.
: >"$work/m_inproc"
for i in $(seq "$runs"); do
    prepare_save "$work/inproc$i" "${new_player[@]}"
    "$game" --data-dir "$work/inproc$i" --verbose --frames 1 2>&1 |
        sed -n 's/.*start-up: window \([0-9]*\) ms, scene \([0-9]*\) ms, first frame \([0-9]*\) ms.*/\1 \2 \3/p' |
        awk '{print $1 + $2 + $3}' >>"$work/m_inproc"
done
R[m_inproc]=$(median <"$work/m_inproc")
"$game" --data-dir "$work/inproc1" --verbose --frames 1 2>&1 | grep -m1 "renderer:" || true

# Idle: started, left alone; then play: clicks every 0.5 s on the given points (window coords).
# Prints: peakKB cpuPercent threads
measure() {
    local pid=$1 win=$2 seconds=$3
    shift 3
    local points=("$@") t0 t1 i=0 n maxthreads=0 th
    t0=$(cpu_ticks "$pid")
    n=$(awk -v s="$seconds" 'BEGIN { print int(s * 2) }')
    for _ in $(seq "$n"); do
        if [ ${#points[@]} -gt 0 ]; then
            local p=${points[$((i % ${#points[@]}))]}
            xdotool mousemove --window "$win" ${p/,/ } click 1 2>/dev/null || true
            i=$((i + 1))
        fi
        sleep 0.5
        th=$(threads_of "$pid")
        [ "$th" -gt "$maxthreads" ] && maxthreads=$th
    done
    t1=$(cpu_ticks "$pid")
    echo "$(status_kb "$pid" VmHWM) $(awk -v a="$t0" -v b="$t1" -v hz="$hz" -v s="$seconds" 'BEGIN { printf "%.2f", (b - a) / hz / s * 100 }') $maxthreads"
}

# SMAPS=1: where a Mappora process's resident memory lies, by mapping (biggest first).
smaps_summary() {
    echo "resident memory of $2 by mapping (MB):"
    awk '/^[0-9a-f]+-[0-9a-f]+ / { name = (NF >= 6) ? $6 : "[anonymous]"; sub(".*/", "", name) }
         $1 == "Rss:" { rss[name] += $2 }
         END { for (n in rss) if (rss[n] >= 256) printf "  %7.1f  %s\n", rss[n] / 1024, n }' "/proc/$1/smaps" |
        sort -rn | head -14
}

run_case() {
    local key=$1 starter=$2 settle=$3
    shift 3
    local pid win out
    pid=$($starter "${starter_args[@]}")
    pids+=("$pid")
    win=$(wait_window "$pid")
    sleep "$settle"
    if [ -n "${first_click:-}" ]; then
        xdotool mousemove --window "$win" ${first_click/,/ } click 1 2>/dev/null || true
        sleep "${click_settle:-1}"  # the new screen's opening animation
    fi
    out=$(measure "$pid" "$win" "$@")
    if [ -n "${SMAPS:-}" ] && [ "${key#m_}" != "$key" ]; then smaps_summary "$pid" "$key" >>"$work/smaps"; fi
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    read -r R[${key}_mem] R[${key}_cpu] R[${key}_thr] <<<"$out"
}

# Mappora, the whole game from a new save (the window opens at 540 x 960): the first-time
# menu idle; then Play, and in the level a click every 0.5 s on the four answer cards in turn.
starter_args=()
first_click=
run_case m_idle mappora_start 3 "$idle_seconds"
first_click=335,773
run_case m_play mappora_start 3 "$play_seconds" 145,511 395,511 145,677 395,677
# A still screen: the fact list opened from a returning player's full menu, nothing moving;
# and the settings over that menu (a sub-menu: the menu's content is off behind it).
# (Facts is the second of four links while daily tasks are still closed.)
save_values=("${returning_player[@]}")
click_settle=2
first_click=219,916
run_case m_still mappora_start 3 "$still_seconds"
first_click=487,137
run_case m_settings mappora_start 3 "$still_seconds"
click_settle=
save_values=("${new_player[@]}")
first_click=
if [ -n "$kgeo" ]; then
    starter_args=()
    run_case k_idle kgeo_start 2 "$idle_seconds"
    run_case k_play kgeo_start 2 "$play_seconds" 300,300 400,350 500,300 350,420
fi

ratio() { [ -n "${2:-}" ] && awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }' || echo "-"; }
# Goals: a figure at most this (a ratio to the peer where the goal says "x").
printf '\n%-34s %10s %11s %7s %8s %5s\n' "" "Mappora" "KGeography" "ratio" "goal" "met"
row() {
    local name=$1 m=$2 k=${3:-} goal=${4:-} r met=""
    r=$(ratio "$m" "$k")
    if [ -n "$goal" ]; then
        local v=$m g=${goal%x}
        [ "$goal" != "$g" ] && v=$r
        [ "$v" != "-" ] && met=$(awk -v v="$v" -v g="$g" 'BEGIN { print (v <= g) ? "yes" : "no" }')
    fi
    printf '%-34s %10s %11s %7s %8s %5s\n' "$name" "$m" "${k:--}" "$r" "${goal:--}" "${met:--}"
}
mb() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }
row "start to first window (ms)" "${R[m_start]}" "${R[k_start]:-}" 0.3x
row "start to first frame, in-process" "${R[m_inproc]}" ""
row "peak memory, start screen (MB)" "$(mb "${R[m_idle_mem]}")" "$([ -n "$kgeo" ] && mb "${R[k_idle_mem]}")" 25
row "peak memory, playing (MB)" "$(mb "${R[m_play_mem]}")" "$([ -n "$kgeo" ] && mb "${R[k_play_mem]}")" 30
row "CPU first-time menu (% of a core)" "${R[m_idle_cpu]}" "${R[k_idle_cpu]:-}" 0.3
row "CPU still screen, facts (%)" "${R[m_still_cpu]}" ""
row "CPU settings over the menu (%)" "${R[m_settings_cpu]}" ""
row "CPU playing (% of a core)" "${R[m_play_cpu]}" "${R[k_play_cpu]:-}" 1.5
row "threads (most seen)" "${R[m_play_thr]}" "${R[k_play_thr]:-}"
if [ -n "${SMAPS:-}" ]; then echo; cat "$work/smaps"; fi
