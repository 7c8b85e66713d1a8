#!/usr/bin/env bash
# end_to_end.sh VALDRIN: plays the three missions in a row in the real game
# on the X server in DISPLAY (tests/sdl/with-xvfb.sh gives it a private one)
# with real X input: "Start Game", a gun, every world completed through the
# password, the bonus box closed; then Mission 1 (Paris, London,
# "COMPLETE"), Mission 2 (the boy in the orange parka), Mission 3 (the
# winning car), each opened by its picture on the hub, ending on the victory
# screen. The game's trace must show each step. Every wait is bounded.
set -euo pipefail

test_name="missions end_to_end"
source "$(dirname "$0")/../sdl/x_game.sh"

start_game "$1"

to_the_hub
complete_every_world
close_bonus_box
wait_for '"screen":"vyber","widget":"Image2","prop":"Enabled","value":true'
sleep 0.3

win_every_mission

echo "missions end_to_end: Missions 1 to 3 won with real clicks, the victory screen up"
