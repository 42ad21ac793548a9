#!/usr/bin/env bash
# Screenshots of the start screen, the quiz screen through a level and one level of each mode,
# offscreen, compared pixel by pixel (ImageMagick's compare -metric AE):
#   bench/compare-shots.sh BUILD OUT          writes OUT/*.png
#   bench/compare-shots.sh BUILD OUT REF      ... and compares each with REF/*.png
# PLAIN=1 keeps pictures at their files' size and draws every quad as triangles (frames are
# still redrawn only where they change): those shots must match shots of a build from before
# these changes exactly. WHOLE=1 draws every frame whole: shots with and without it must match.
set -euo pipefail
build=$1
out=$2
ref=${3:-}
game="$build/app/mappora"
mkdir -p "$out"
if [ "${PLAIN:-}" = 1 ]; then export MAPPORA_FILE_PICTURES=1 MAPPORA_TRIANGLES=1; fi
if [ "${WHOLE:-}" = 1 ]; then export MAPPORA_FULL_REDRAW=1; fi
export SDL_VIDEODRIVER=offscreen
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cat >"$tmp/play.script" <<SCRIPT
seconds 3
screenshot $out/menu.png
tap Game/ViewMenuTutorial/Screen/Main/Play
frames 1
screenshot $out/play1.png
seconds 3
screenshot $out/quiz.png
tap Game/Quiz/Screen/Bottom/AnswersFlags/Japan
frames 2
screenshot $out/answered.png
seconds 1.5
tap Game/Quiz/Screen/Bottom/AnswersFlags/Brazil
frames 20
screenshot $out/second.png
seconds 1.5
tap Game/Quiz/Screen/Bottom/AnswersFlags/Canada
seconds 1.5
tap Game/Quiz/Screen/Bottom/AnswersFlags/United States
seconds 1.5
tap Game/Quiz/Screen/Bottom/AnswersFlags/United Kingdom
seconds 3.5
screenshot $out/end.png
SCRIPT
# A new player past the privacy notice and the age gate: the first-time menu.
mkdir -p "$tmp/d0"
for kv in PPAccepted=true AgePlayer=30; do "$build/tools/prefs/mappora-prefs" --data-dir "$tmp/d0" set "${kv%%=*}" "${kv#*=}" >/dev/null; done
"$game" --data-dir "$tmp/d0" --seed 11 --script "$tmp/play.script" >"$tmp/log" 2>&1 || { cat "$tmp/log"; exit 1; }
for m in Title_Logo Category_Title Logo_Country Logo_Title Birth_2Correct Logo_Letters; do
    mkdir -p "$tmp/$m"
    "$game" --data-dir "$tmp/$m" --seed 5 --level "$m" 2 --frames 200 --screenshot "$out/level-$m.png" >/dev/null 2>&1
done
mkdir -p "$tmp/start"
"$game" --data-dir "$tmp/start" --frames 120 --screenshot "$out/start.png" >/dev/null 2>&1
[ -n "$ref" ] || exit 0
status=0
for f in "$out"/*.png; do
    n=$(basename "$f")
    [ -f "$ref/$n" ] || continue
    ae=$(compare -metric AE "$ref/$n" "$f" null: 2>&1 || true)
    printf '%-28s %s pixels differ\n' "$n" "$ae"
    [ "$ae" = 0 ] || status=1
done
exit $status
