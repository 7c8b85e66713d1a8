#!/usr/bin/env bash
# password_end_to_end.sh VALDRIN: the real game on the X server in DISPLAY
# (tests/sdl/with-xvfb.sh gives it a private one), played with real X input:
# "Start Game", the gun screen's "Password", then a password typed on the
# keyboard. A wrong mixture of cases gets no answer; mended with Home,
# Delete and the right capital it opens Alien's "COMPLETE" and the label
# answers. Then a second password is put together with the selection keys
# and the clipboard: Ctrl+A and typing over it, Shift+Left and Delete,
# Ctrl+A and Ctrl+X, typing and Ctrl+V. Then "Exit", "Main Menu" and the
# menu's "Exit" end the game. The game's trace must show each step. Every
# wait is bounded.
set -euo pipefail

test_name="password_end_to_end"
source "$(dirname "$0")/../sdl/x_game.sh"

alien_open='"screen":"Alien","widget":"Command4","prop":"Visible","value":true'
answer='"screen":"Pass","widget":"Label1","prop":"Caption"'

start_game "$1"

wait_for '"ev":"show","screen":"Menu"'
sleep 0.3
# Menu.Command1 "Start Game": 0, 960, 1815 x 495.
click_widget "Valdrin" 0 960 1815 495
wait_for '"ev":"show","screen":"vybguner"'
sleep 0.3
# vybguner.Command6 "Password": 1920, 2880, 1575 x 495.
click_widget "VALDRIN - SELECT GUN" 1920 2880 1575 495
wait_for '"ev":"show","screen":"Pass"'
sleep 0.3

# The text box has the keyboard from the start: no click on it.
# Pass.Text1: 240, 840, 1935 x 495.
point_at "PASSWORD" 240 840 1935 495
timeout 10 xdotool type --delay 40 "ohdkm Fluyqxwc"
# Some twenty looks at the box later, still no answer.
sleep 0.5
grep -qF "$answer" "$trace" && fail "a mixture of cases was taken for a password"
grep -qF '"ev":"create","screen":"Alien"' "$trace" && fail "a wrong password touched the Alien world"

timeout 5 xdotool key --delay 40 Home Delete
timeout 5 xdotool type --delay 40 "O"
wait_for "$answer" '"value":"OK, YOU HAVE ALIEN WORLD COMPLETE"'
wait_for "$alien_open"
opened=$(grep -nF "$alien_open" "$trace" | head -n1 | cut -d: -f1)
answered=$(grep -nF "$answer" "$trace" | head -n1 | cut -d: -f1)
[ "$opened" -lt "$answered" ] || fail "the label answered before Alien's COMPLETE was opened"
grep -qF '"ev":"show","screen":"Alien"' "$trace" && fail "the password showed the Alien world"

# Each step must hit exactly, or the text never becomes "Miqml Ybxcohgq".
timeout 5 xdotool key --delay 40 ctrl+a
timeout 10 xdotool type --delay 40 "Ybxcohgqxx"
timeout 5 xdotool key --delay 40 shift+Left shift+Left Delete ctrl+a ctrl+x
timeout 10 xdotool type --delay 40 "Miqml "
sleep 0.5
grep -qF '"screen":"water"' "$trace" && fail "the water world was touched before its password was whole"
timeout 5 xdotool key --delay 40 ctrl+v
wait_for "$answer" '"value":"OK, YOU HAVE WATER WORLD COMPLETE"'
wait_for '"screen":"water","widget":"Command4","prop":"Visible","value":true'

# Pass.Command1 "Exit": 2400, 840, 1935 x 495.
click_widget "PASSWORD" 2400 840 1935 495
wait_for '"ev":"unload","screen":"Pass"'
sleep 0.3
# vybguner.Command5 "Main Menu": 3600, 2880, 1815 x 495.
click_widget "VALDRIN - SELECT GUN" 3600 2880 1815 495
wait_for '"screen":"vybguner","widget":"Command5","event":"Click"'
sleep 0.3
# Menu.Command4 "Exit": 0, 2400, 1815 x 495.
click_widget "Valdrin" 0 2400 1815 495
wait_game_end
echo "password_end_to_end: a password typed with real keys opened Alien's COMPLETE, one put together with the selection and clipboard keys water's; a wrong one did nothing"
