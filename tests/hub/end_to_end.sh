#!/usr/bin/env bash
# end_to_end.sh VALDRIN REFERENCE: plays the real game on the X server in
# DISPLAY (tests/sdl/with-xvfb.sh gives it a private one) with real X input,
# from the menu to the all-worlds bonus: "Start Game", a gun, the password
# for every world, the five worlds' "COMPLETE", then the bonus box closed
# with Return. The balance on the hub's window must then look exactly like
# the one in REFERENCE (the hub drawn after the bonus, 2196 credits), and
# the game's trace must show each step. Every wait is bounded.
set -euo pipefail

test_name="hub end_to_end"
source "$(dirname "$0")/../sdl/x_game.sh"

reference=$(realpath "$2")
# The world screens have no frame and some have no title: each is 800 x 600
# pixels in the middle of the display, above the hub that showed it.
click_world_widget() {
    local w h
    eval "$(timeout 5 xdotool getdisplaygeometry | awk '{ print "w=" $1 "; h=" $2 }')"
    click_at $(( (w - 800) / 2 + ($1 + $3 / 2) / 15 )) $(( (h - 600) / 2 + ($2 + $4 / 2) / 15 ))
}

hub="Valdrin - Select Game"

start_game "$1"

to_the_hub

# vyber.Command9 "Password"; the password opens every world's "COMPLETE";
# Pass.Command1 "Exit".
click_widget "$hub" 1200 4200 1215 375
wait_for '"ev":"show","screen":"Pass"'
sleep 0.3
origin=($(window_origin "PASSWORD"))
timeout 5 xdotool mousemove --sync $(( origin[0] + 20 )) $(( origin[1] + 20 ))
timeout 5 xdotool type --delay 20 "ktw htwlasbq"
wait_for '"screen":"Animal","widget":"Command4","prop":"Visible"' 'true'
click_widget "PASSWORD" 2400 840 1935 495
wait_for '"ev":"unload","screen":"Pass"'
sleep 0.3

# Each world button of the hub, then that world's "COMPLETE".
complete_world() {
    local button=$1 screen=$2
    shift 2
    click_widget "$hub" "$@"
    wait_for "\"ev\":\"show\",\"screen\":\"$screen\""
    sleep 0.3
    case $screen in
    Alien) click_world_widget 4440 8160 2295 495 ;;
    water) click_world_widget 4680 8160 2175 495 ;;
    forest | Animal) click_world_widget 4800 8160 2175 495 ;;
    swamp) click_world_widget 4560 8160 2175 495 ;;
    esac
    wait_for "\"ev\":\"unload\",\"screen\":\"$screen\""
    wait_for "\"screen\":\"vyber\",\"widget\":\"$button\",\"prop\":\"Caption\"" 'COMPLETE'
    sleep 0.3
}
complete_world Command1 Alien 0 960 1935 495
complete_world Command2 water 0 1440 1935 495
complete_world Command3 forest 0 2880 1935 495
complete_world Command4 swamp 0 2400 1935 495
complete_world Command5 Animal 0 1920 1935 495
wait_for '"screen":"vyber","widget":"Label3","prop":"Caption"' '"1830"'

# The bonus box: Return closes it, then the balance rises.
wait_for '"ev":"msgbox"' '"title":"super Bonus! All world Complete"'
sleep 0.3
key_in_window "super Bonus! All world Complete" Return
wait_for '"ev":"msgbox-closed"'
wait_for '"screen":"vyber","widget":"Label3","prop":"Caption"' '"2196"'
grep -F '"ev":"msgbox"' "$trace" | grep -qF 'SUPER BONUS 366 KREDIT!' || fail "the bonus box said something else"
[ "$(grep -cF '"ev":"msgbox"' "$trace")" -eq 1 ] || fail "more than one message box"

# The deathmatch opened before the box; the balance rose after it closed.
order=$(grep -nE '"screen":"vyber","widget":"Command8","prop":"Enabled"|"ev":"msgbox"|"msgbox-closed"|"widget":"Label3","prop":"Caption","value":"2196"' "$trace" \
    | sed -E 's/^([0-9]+):.*"ev":"([a-z-]+)".*/\2/' | tr '\n' ' ')
[ "$order" = "set msgbox msgbox-closed set " ] || fail "bonus steps out of order: $order"

# What the player sees: the balance label (Label3: 2160, 480, 1335 x 375
# twips) on the hub's window, against the hub drawn after the bonus.
sleep 0.5
id=$(window_id "$hub")
timeout 10 import -window "$id" "$work/hub.png" || fail "cannot capture the hub's window"
timeout 10 convert "$work/hub.png" -crop 89x25+144+32 +repage "$work/balance.png"
timeout 10 convert "$reference" -crop 89x25+144+32 +repage "$work/expected.png"
differing=$(timeout 10 compare -metric AE -fuzz 10% "$work/balance.png" "$work/expected.png" null: 2>&1) || true
[ "$differing" = "0" ] || fail "the balance on the hub's window does not read 2196 ($differing pixels differ)"

echo "hub end_to_end: five worlds, the bonus box closed with Return, 2196 credits on the hub"
