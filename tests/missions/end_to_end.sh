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

hub="Valdrin - Select Game"

start_game "$1"

to_the_hub
complete_every_world
close_bonus_box
wait_for '"screen":"vyber","widget":"Image2","prop":"Enabled","value":true'
sleep 0.3

# A mission opened by its hub picture (Left Top Width Height), started with
# its Start picture.
open_and_start() {
    local screen=$1
    shift
    click_widget "$hub" "$@"
    wait_for "\"ev\":\"show\",\"screen\":\"$screen\""
    sleep 0.3
    # Image1 "Start": 5160, 7560, 1665 x 675.
    click_full_screen_widget 5160 7560 1665 675
    wait_for "\"ev\":\"event\",\"screen\":\"$screen\",\"widget\":\"Image1\",\"event\":\"Click\""
}

# Clicks the mission's picture (NAME, then Left Top Width Height) and waits
# for its handler.
choose() {
    local screen=$1 picture=$2
    shift 2
    click_full_screen_widget "$@"
    wait_for "\"ev\":\"event\",\"screen\":\"$screen\",\"widget\":\"$picture\",\"event\":\"Click\""
}

# "COMPLETE" (Command1, 5160 and TOP, 1695 x 615) once it can be pressed.
press_complete() {
    local screen=$1 top=$2
    wait_for "\"screen\":\"$screen\",\"widget\":\"Command1\",\"prop\":\"Enabled\",\"value\":true"
    sleep 0.3
    click_full_screen_widget 5160 "$top" 1695 615
    wait_for "\"ev\":\"unload\",\"screen\":\"$screen\""
}

# Mission 1, from vyber.Image2: Paris (Image5), then London (Image10).
open_and_start mise1 1920 840 1665 915
choose mise1 Image5 840 2280 1500 1425
choose mise1 Image10 9000 4320 1515 1305
press_complete mise1 3840
wait_for '"screen":"vyber","widget":"Image3","prop":"Enabled","value":true'
sleep 0.3

# Mission 2, from vyber.Image3: the boy in the orange parka (Image6).
open_and_start mise2 1920 1680 1665 915
choose mise2 Image6 4560 2640 870 1140
press_complete mise2 4560
wait_for '"screen":"vyber","widget":"Image4","prop":"Enabled","value":true'
sleep 0.3

# Mission 3, from vyber.Image4: the winning car (Image4).
open_and_start mise3 1920 2520 1665 915
choose mise3 Image4 3960 3840 1470 810
wait_for '"screen":"mise3","widget":"Label1","prop":"Caption","value":"MISSION COMPLETE"'
press_complete mise3 5040
wait_for '"ev":"show","screen":"win"'
window_id "WIN" >/dev/null

grep -qF 'MISSION FAILED' "$trace" && fail "a mission was lost"
grep -qF '"screen":"Failed"' "$trace" && fail "the game-over screen came up"
grep -F '"screen":"mise1","widget":"Label1","prop":"Caption"' "$trace" | tail -n1 | grep -qF 'NOW CLICK LONDON' \
    || fail "Mission 1 did not end on its London step"
grep -qF '"screen":"mise1","player":"MMControl1","command":"Open","file":"applause.wav"' "$trace" \
    || fail "Mission 1 was won without applause"

echo "missions end_to_end: Missions 1 to 3 won with real clicks, the victory screen up"
