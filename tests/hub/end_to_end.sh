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
hub="Valdrin - Select Game"

start_game "$1"

to_the_hub
complete_every_world

# The bonus box: Return closes it, then the balance rises.
close_bonus_box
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
