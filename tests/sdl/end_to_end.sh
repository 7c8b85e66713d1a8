#!/usr/bin/env bash
# end_to_end.sh VALDRIN: plays the start of the real game on the X server in
# DISPLAY (with-xvfb.sh gives it a private one) with real X input events:
# the splash gives way to the menu, "Info" opens the info screen, "Options"
# opens a message box that Return closes, and "Exit" ends the game. The
# game's trace must show each step. Every wait is bounded.
set -euo pipefail

test_name="end_to_end"
source "$(dirname "$0")/x_game.sh"

start_game "$1"

wait_for '"ev":"show","screen":"start1"'
wait_for '"ev":"show","screen":"Menu"'
sleep 0.3

# Menu.Command2 "Info": 0, 1440, 1815 x 495.
click_widget "Valdrin" 0 1440 1815 495
wait_for '"ev":"event","screen":"Menu","widget":"Command2","event":"Click"'
wait_for '"ev":"show","screen":"info"'
sleep 0.3
# The info window is fixed: its frame may offer moving and closing only.
hints=$(timeout 5 xprop -name "Valdrin - Info" _MOTIF_WM_HINTS)
[[ $hints == *"= 0x3, 0x24, 0x1a,"* ]] || fail "the fixed window's frame hints are: $hints"

# info.Command2 "Options": 3240, 1200, 1455 x 375.
click_widget "Valdrin - Info" 3240 1200 1455 375
wait_for '"ev":"msgbox"' '"title":"Options"'
sleep 0.3
# A click on the menu, raised over the box as a window manager would, takes
# no click and brings the box back on top (xwininfo lists the top first).
click_widget "Valdrin" 0 1440 1815 495
sleep 0.5
top=$(timeout 5 xwininfo -root -children | grep -E '"(Valdrin|Options)":' | head -n1)
[[ $top == *'"Options":'* ]] || fail "the message box lies buried under: $top"
# The box is the window with the title "Options": Return goes to it.
key_in_window "Options" Return
wait_for '"ev":"msgbox-closed"'

# Menu.Command4 "Exit": 0, 2400, 1815 x 495 (the info window lies over it).
click_widget "Valdrin" 0 2400 1815 495
wait_for '"ev":"event","screen":"Menu","widget":"Command4","event":"Click"'
wait_game_end
grep -q '"ev":"end"' "$trace" || fail "the trace has no end"

# The steps happened in this order.
order=$(grep -nE '"show","screen":"Menu"|"widget":"Command2","event":"Click"|"ev":"msgbox"|"msgbox-closed"|"widget":"Command4"|"ev":"end"' "$trace" \
    | sed -E 's/^([0-9]+):.*"ev":"([a-z-]+)".*/\2/' | tr '\n' ' ')
[ "$order" = "show event event msgbox msgbox-closed event end " ] || fail "steps out of order: $order"
echo "end_to_end: the menu, the info screen, its message box and Exit all answered real X input"
