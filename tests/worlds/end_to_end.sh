#!/usr/bin/env bash
# end_to_end.sh VALDRIN: plays a whole round of the real game on the X server
# in DISPLAY (tests/sdl/with-xvfb.sh gives it a private one) with real X
# input: "Start Game", a gun, the hub's "Animal World", "Start", the fifteen
# sitting creatures clicked where they appear, the flying creature caught on
# its way across the screen, then "COMPLETE". The game's trace must show the
# round won and the hub paid and marked. Every wait is bounded.
set -euo pipefail

test_name="worlds end_to_end"
source "$(dirname "$0")/../sdl/x_game.sh"

world="VALDRIN - ANIMAL WORLD"
# Animal's creature spots, Left and Top in twips; each creature is 720 twips square.
spots=(
    "1560 480" "2640 3480" "6000 1200" "2040 5640" "8640 3480" "10440 2520" "9960 1320" "1560 2760"
    "8280 480" "5040 5520" "7320 2760" "10080 5640" "3720 2640" "4200 480" "3720 5640" "240 6240"
)

start_game "$1"

to_the_hub
# vyber.Command5 "Animal World".
click_widget "Valdrin - Select Game" 0 1920 1935 495
wait_for '"ev":"show","screen":"Animal"'
sleep 0.3

origin=($(window_origin "$world"))
ox=${origin[0]}
oy=${origin[1]}
# Animal.Command2 "Start": 4800, 2760, 2175 x 495.
click_at $(( ox + (4800 + 2175 / 2) / 15 )) $(( oy + (2760 + 495 / 2) / 15 ))
wait_for '"ev":"event","screen":"Animal","widget":"Command2","event":"Click"'

# Each sitting creature has 1511 ms from the kill before it.
for n in $(seq 1 15); do
    read -r left top <<<"${spots[n - 1]}"
    click_at $(( ox + (left + 360) / 15 )) $(( oy + (top + 360) / 15 ))
    wait_for "\"ev\":\"event\",\"screen\":\"Animal\",\"widget\":\"Image$n\",\"event\":\"Click\""
done

# The flying creature, 48 pixels wide, moves 211 twips (about 14 pixels) to
# the right every 65 ms. The pointer waits on its path where it will be
# over the creature's middle after its tenth step; the click goes as soon as
# the trace shows the ninth, so the creature is under it for three steps.
step10=$(( 240 + 10 * 211 ))
timeout 5 xdotool mousemove --sync $(( ox + step10 / 15 + 24 )) $(( oy + (6240 + 360) / 15 ))
caught=
for _ in $(seq 300); do
    last=$(grep -F '"screen":"Animal","widget":"Image16","prop":"Left"' "$trace" | tail -n1 | sed -E 's/.*"value":([0-9.]+).*/\1/')
    if [ -n "$last" ] && [ "${last%.*}" -ge $(( step10 - 211 )) ]; then
        timeout 5 xdotool click 1
        caught=yes
        break
    fi
    sleep 0.01
done
[ -n "$caught" ] || fail "the flying creature never reached its ninth step"
wait_for '"ev":"event","screen":"Animal","widget":"Image16","event":"Click"'
wait_for '"screen":"Animal","widget":"Label2","prop":"Caption"' 'YOU COMPLETE THIS MISSION!'
grep -qF 'MISSION FAILED!!' "$trace" && fail "the round was lost"
grep -F '"screen":"Animal","widget":"Label4","prop":"Caption"' "$trace" | tail -n1 | grep -qF '"16"' \
    || fail "the kill count is not 16"
grep -F '"screen":"Animal","widget":"Label6","prop":"Caption"' "$trace" | tail -n1 | grep -qF '"336"' \
    || fail "the round's credits are not 336"

# Real timers moved the creature by whole steps at its own height.
while read -r left; do
    (( (${left%.*} - 240) % 211 == 0 )) || fail "the flying creature stood at Left $left"
done < <(grep -F '"screen":"Animal","widget":"Image16","prop":"Left"' "$trace" | sed -E 's/.*"value":([0-9.]+).*/\1/')
grep -qF '"screen":"Animal","widget":"Image16","prop":"Top"' "$trace" && fail "the flying creature changed its height"

# Animal.Command4 "COMPLETE": 4800, 8160, 2175 x 495.
sleep 0.3
click_widget "$world" 4800 8160 2175 495
wait_for '"ev":"unload","screen":"Animal"'
wait_for '"screen":"vyber","widget":"Label3","prop":"Caption"' '"366"'
wait_for '"screen":"vyber","widget":"Command5","prop":"Caption"' '"COMPLETE"'
wait_for '"screen":"vyber","widget":"Command5","prop":"Enabled"' 'false'

echo "worlds end_to_end: fifteen creatures and the flying one shot with real clicks, 366 credits on the hub"
