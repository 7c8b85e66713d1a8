#!/usr/bin/env bash
# end_to_end.sh VALDRIN: wins a deathmatch in the real game on the X server
# in DISPLAY (tests/sdl/with-xvfb.sh gives it a private one) with real X
# input: "Start Game", a gun, every world completed through the password,
# the bonus box closed, the hub's "Deathmatch", Start, the six creatures
# shot where they appear, the middle sign, then OK. The game's trace must
# show the deathmatch won with its sounds, and the hub left as it was.
# Every wait is bounded.
set -euo pipefail

test_name="deathmatch end_to_end"
source "$(dirname "$0")/../sdl/x_game.sh"

start_game "$1"
to_the_hub
complete_every_world
close_bonus_box
wait_for '"screen":"vyber","widget":"Label3","prop":"Caption"' '"2196"'
sleep 0.3
bonus_paid=$(wc -l <"$trace")

win_deathmatch

# Since the bonus, the hub's widgets have been written only by its own shop
# gate, and always to the same: the deathmatch changed nothing there.
sleep 0.5
others=$(tail -n +"$(( bonus_paid + 1 ))" "$trace" | grep -F '"ev":"set","screen":"vyber"' \
    | grep -vF '"widget":"Command6","prop":"Enabled","value":true' || true)
[ -z "$others" ] || fail "the deathmatch changed the hub: $others"

echo "deathmatch end_to_end: the chase and the middle sign with real clicks, the hub as it was"
