#!/usr/bin/env bash
# scale_fits.sh VALDRIN: "--scale 2" on the 1280 x 1024 display of
# with-xvfb.sh would make the 800 x 600 screens 1600 x 1200; the game says
# so in one line and draws at 1.6, the largest scale that fits, and its
# windows stand inside the display. Every wait is bounded.
set -euo pipefail

test_name="scale_fits"
source "$(dirname "$0")/x_game.sh"

start_game "$1" --scale 2
wait_for '"ev":"show","screen":"Menu"'
sleep 0.3

expected="valdrin: at scale 2 the 1600 x 1200 screens do not fit the 1280 x 1024 free on this display; they are drawn at scale 1.6"
[ "$(cat "$work/stderr")" = "$expected" ] || fail "stderr is not the one line: $(cat "$work/stderr")"

# The menu, 1800 x 3180 twips, at 1.6: 192 x 339 pixels.
eval "$(timeout 5 xdotool getwindowgeometry --shell "$(window_id Valdrin)")"
[ "$WIDTH x $HEIGHT" = "192 x 339" ] || fail "the menu is $WIDTH x $HEIGHT, not drawn at scale 1.6"
(( X >= 0 && Y >= 0 && X + WIDTH <= 1280 && Y + HEIGHT <= 1024 )) \
    || fail "the menu at $X,$Y ($WIDTH x $HEIGHT) reaches past the display"
echo "scale_fits: --scale 2 on 1280 x 1024 said so once and drew at 1.6, inside the display"
