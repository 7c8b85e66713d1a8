#!/usr/bin/env bash
# end_to_end.sh VALDRIN: the shop in the real game on the X server in
# DISPLAY (tests/sdl/with-xvfb.sh gives it a private one), with real X
# input: "Start Game", a gun, Alien's password, Alien's "COMPLETE" for 366
# credits, the hub's "Shop", the GUNS tab, the bazooka's BUY, its box closed
# with Return. The game's trace must show each step in order. Every wait is
# bounded.
set -euo pipefail

test_name="shop end_to_end"
source "$(dirname "$0")/../sdl/x_game.sh"

hub="Valdrin - Select Game"
shop="Valdrin - Shop"

start_game "$1"
to_the_hub

# vyber.Command9 "Password"; Alien's password opens its "COMPLETE";
# Pass.Command1 "Exit".
click_widget "$hub" 1200 4200 1215 375
wait_for '"ev":"show","screen":"Pass"'
sleep 0.3
point_at "PASSWORD" 240 840 1935 495
timeout 10 xdotool type --delay 20 "Ohdkm Fluyqxwc"
wait_for '"screen":"Alien","widget":"Command4","prop":"Visible","value":true'
click_widget "PASSWORD" 2400 840 1935 495
wait_for '"ev":"unload","screen":"Pass"'
sleep 0.3

# vyber.Command1 "Alien World"; Alien is borderless, 800 x 600 pixels in the
# middle of the display; its "COMPLETE" (Command4): 4440, 8160, 2295 x 495.
click_widget "$hub" 0 960 1935 495
wait_for '"ev":"show","screen":"Alien"'
sleep 0.3
eval "$(timeout 5 xdotool getdisplaygeometry | awk '{ print "w=" $1 "; h=" $2 }')"
click_at $(( (w - 800) / 2 + (4440 + 2295 / 2) / 15 )) $(( (h - 600) / 2 + (8160 + 495 / 2) / 15 ))
wait_for '"ev":"unload","screen":"Alien"'
wait_for '"screen":"vyber","widget":"Label3","prop":"Caption","value":"366"'
wait_for '"screen":"vyber","widget":"Command6","prop":"Enabled","value":true'
sleep 0.3

# vyber.Command6 "Shop"; the shop's first tick opens the goods that 366 buys.
click_widget "$hub" 0 4200 1215 375
wait_for '"ev":"show","screen":"Shop"'
wait_for '"screen":"Shop","widget":"Command4","prop":"Enabled","value":true'
sleep 0.3

# The GUNS tab: the middle third of the strip's row of tabs (5175 x 360).
click_widget "$shop" 1725 0 1725 360
wait_for '"ev":"tab","screen":"Shop","widget":"SSTab1","page":1,"caption":"GUNS"'
sleep 0.3
# Shop.Command4, the bazooka's BUY: 3480, 960, 1335 x 375.
click_widget "$shop" 3480 960 1335 375
wait_for '"ev":"event","screen":"Shop","widget":"Command4","event":"Click"'
wait_for '"ev":"msgbox"' '"title":"BUY"' '"prompt":" YOU BUY BAZOOKA ONLY FOR ONE ROUND"'
sleep 0.3
grep -qF '"screen":"vyber","widget":"Label3","prop":"Caption","value":"0"' "$trace" \
    && fail "the bazooka was paid for before its box was closed"
key_in_window "BUY" Return
wait_for '"ev":"msgbox-closed"'
wait_for '"screen":"vyber","widget":"Label3","prop":"Caption","value":"0"'
for world in Alien water Animal swamp forest; do
    wait_for '"ev":"pointer"' "\"screen\":\"$world\"" '"file":"Shop01.ico"'
done
wait_for '"ev":"unload","screen":"Shop"'

# The steps in their order: the box, its closing, the price, the pointers,
# the shop gone.
order=$(grep -nE '"title":"BUY"|"msgbox-closed"|"widget":"Label3","prop":"Caption","value":"0"|"ev":"pointer"|"ev":"unload","screen":"Shop"' "$trace" \
    | sed -E 's/^[0-9]+:.*"ev":"([a-z-]+)".*/\1/' | tr '\n' ' ')
[ "$order" = "msgbox msgbox-closed set pointer pointer pointer pointer pointer unload " ] \
    || fail "the purchase's steps out of order: $order"

echo "shop end_to_end: GUNS chosen and the bazooka bought with real clicks, the box closed with Return"
