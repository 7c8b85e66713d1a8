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

start_game "$1"

to_the_hub
win_animal_round
wait_for '"screen":"vyber","widget":"Label3","prop":"Caption"' '"366"'
wait_for '"screen":"vyber","widget":"Command5","prop":"Caption"' '"COMPLETE"'
wait_for '"screen":"vyber","widget":"Command5","prop":"Enabled"' 'false'

echo "worlds end_to_end: fifteen creatures and the flying one shot with real clicks, 366 credits on the hub"
