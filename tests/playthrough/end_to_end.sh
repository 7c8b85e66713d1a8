#!/usr/bin/env bash
# end_to_end.sh VALDRIN: a whole game of the real valdrin on the X server in
# DISPLAY (tests/sdl/with-xvfb.sh gives it a private one), played only with
# X mouse and key events: the splash gives way to the menu; "Start Game",
# "Difficult" and "EASY"; a gun; the hub's password for every world and the
# five worlds' "COMPLETE"; the bonus box; Missions 1 to 3 to the victory
# screen, whose picture opens the worlds again; a round in the Animal world
# won creature by creature, the flying one too; the shop, where a page is
# switched and easy armour bought; the next round, in the Alien world, where
# the first creature lives the armour's 200 ms longer before the round is
# lost and given up; the deathmatch; the hub's "Exit" and the menu's "Exit".
# Each step is checked on the game's trace as it happens, and the order of
# them all once the game has ended. Every wait is bounded.
set -euo pipefail

test_name="playthrough end_to_end"
source "$(dirname "$0")/../sdl/x_game.sh"

hub="Valdrin - Select Game"
shop="Valdrin - Shop"
worlds=(Alien water Animal swamp forest)

# The hub's balance as last written.
balance() {
    grep -F '"screen":"vyber","widget":"Label3","prop":"Caption"' "$trace" | tail -n1 \
        | sed -E 's/.*"value":"([^"]*)".*/\1/'
}

# The time of the first trace line from the mark on that holds $1.
time_of() {
    tail -n +"$trace_from" "$trace" | grep -F "$1" | head -n1 | sed -E 's/^\{"t":([0-9]+),.*/\1/' || true
}

# Each world's Timer1 set to this interval, in the order of the worlds.
wait_for_intervals() {
    local world
    for world in "${worlds[@]}"; do
        wait_for "\"ev\":\"set\",\"screen\":\"$world\",\"widget\":\"Timer1\",\"prop\":\"Interval\",\"value\":$1}"
    done
}

started=$SECONDS
start_game "$1"

# The splash, then the menu.
wait_for '"ev":"show","screen":"start1"'
wait_for '"ev":"show","screen":"Menu"'
sleep 0.3

# Menu.Command1 "Start Game": 0, 960, 1815 x 495.
click_widget "Valdrin" 0 960 1815 495
wait_for '"ev":"show","screen":"vybguner"'
sleep 0.3

# vybguner.Command4 "Difficult": 120, 2880, 1695 x 495; then
# difficult.Command1 "EASY": 1800, 0, 2055 x 615, which gives every world
# 2111 ms per creature and a new gun screen.
click_widget "VALDRIN - SELECT GUN" 120 2880 1695 495
wait_for '"ev":"show","screen":"difficult"'
sleep 0.3
from_now_on
click_widget "VALDRIN - DIFFICULT" 1800 0 2055 615
wait_for '"ev":"unload","screen":"difficult"'
wait_for '"ev":"show","screen":"vybguner"'
wait_for_intervals 2111
sleep 0.3

# vybguner.Command2 "SUPER GUN - M 36": 120, 1080, 2415 x 495; every world
# takes its pointer.
click_widget "VALDRIN - SELECT GUN" 120 1080 2415 495
wait_for '"ev":"show","screen":"vyber"'
for world in "${worlds[@]}"; do
    wait_for "\"ev\":\"pointer\",\"screen\":\"$world\",\"file\":\"EXPLORE.cur\""
done
sleep 0.3

# The password for every world, the five "COMPLETE"s, the bonus box.
complete_every_world
close_bonus_box
wait_for '"screen":"vyber","widget":"Label3","prop":"Caption"' '"2196"'
wait_for '"screen":"vyber","widget":"Command8","prop":"Enabled","value":true'
wait_for '"screen":"vyber","widget":"Image2","prop":"Enabled","value":true'
sleep 0.3

win_every_mission
[ "$(balance)" = 2196 ] || fail "the missions changed the balance to $(balance)"

# Play again: win.Image2, 720, 3840, 1665 x 675, opens the five worlds once
# more under their short names.
sleep 0.3
from_now_on
click_widget "WIN" 720 3840 1665 675
wait_for '"ev":"unload","screen":"win"'
for button in "Command1 ALIEN" "Command2 WATER" "Command3 FOREST" "Command4 SWAMP" "Command5 ANIMAL"; do
    read -r widget caption <<<"$button"
    wait_for "\"screen\":\"vyber\",\"widget\":\"$widget\",\"prop\":\"Enabled\",\"value\":true"
    wait_for "\"screen\":\"vyber\",\"widget\":\"$widget\",\"prop\":\"Caption\",\"value\":\"$caption\""
done
sleep 0.3

# A round won in the Animal world; its "COMPLETE" pays 366 and marks it.
win_animal_round
wait_for '"screen":"vyber","widget":"Label3","prop":"Caption"' '"2562"'
wait_for '"screen":"vyber","widget":"Command5","prop":"Caption","value":"COMPLETE"'
wait_for '"screen":"vyber","widget":"Command5","prop":"Enabled","value":false'
sleep 0.3

# vyber.Command6 "Shop": 0, 4200, 1215 x 375. At 2562 the first six goods
# can be bought from the shop's first tick on.
from_now_on
click_widget "$hub" 0 4200 1215 375
wait_for '"ev":"show","screen":"Shop"'
wait_for '"screen":"Shop","widget":"Command6","prop":"Enabled","value":true'
sleep 0.3
# The strip's row of tabs (5175 x 360) in thirds: THINKS, then back to ARMOR.
click_widget "$shop" 3450 0 1725 360
wait_for '"ev":"tab","screen":"Shop","widget":"SSTab1","page":2,"caption":"THINKS"'
sleep 0.3
click_widget "$shop" 0 0 1725 360
wait_for '"ev":"tab","screen":"Shop","widget":"SSTab1","page":0,"caption":"ARMOR"'
sleep 0.3
# Shop.Command1, the easy armour's BUY: 3480, 840, 1335 x 375. The price
# is paid before the box opens; the armour comes once it is closed.
click_widget "$shop" 3480 840 1335 375
wait_for '"ev":"msgbox"' '"title":"Valdrin"' '"prompt":"YOU HAVE EASY ARMOR (+ 200)"'
wait_for '"screen":"vyber","widget":"Label3","prop":"Caption","value":"2196"'
tail -n +"$trace_from" "$trace" | grep -qF '"prop":"Interval"' && fail "the armour came before its box was closed"
sleep 0.3
key_in_window "Valdrin" Return
wait_for '"ev":"msgbox-closed"'
wait_for_intervals 1711
wait_for '"ev":"unload","screen":"Shop"'
sleep 0.3

# The next round, in the Alien world (vyber.Command1: 0, 960, 1935 x 495):
# "Start" (4560, 2880, 2175 x 495), then no click. The first creature lives
# the armour's 1711 ms, not the layout's 1511, before the round is lost.
from_now_on
click_widget "$hub" 0 960 1935 495
wait_for '"ev":"show","screen":"Alien"'
sleep 0.3
click_full_screen_widget 4560 2880 2175 495
wait_for '"ev":"event","screen":"Alien","widget":"Command2","event":"Click"'
wait_for '"ev":"event","screen":"Alien","widget":"Timer1","event":"Timer"'
wait_for '"screen":"Alien","widget":"Label2","prop":"Caption","value":"MISSION FAILED!!"'
start_at=$(time_of '"ev":"event","screen":"Alien","widget":"Command2","event":"Click"')
missed_at=$(time_of '"ev":"event","screen":"Alien","widget":"Timer1","event":"Timer"')
lived=$(( missed_at - start_at ))
[ "$lived" -ge 1711 ] || fail "the first creature lived $lived ms, not the armour's 1711"
tail -n +"$trace_from" "$trace" | grep -qF '"screen":"Alien","widget":"Timer1","prop":"Interval"' \
    && fail "the Alien world's time limit changed after the purchase"
# "Vzdát se" (Command3: 4440, 7440, 2295 x 495) gives up: the hub as it was.
sleep 0.3
click_full_screen_widget 4440 7440 2295 495
wait_for '"ev":"unload","screen":"Alien"'
wait_for '"ev":"show","screen":"vyber"'
tail -n +"$trace_from" "$trace" | grep -qF '"ev":"set","screen":"vyber","widget":"Command1"' \
    && fail "a lost round marked the Alien world on the hub"
[ "$(balance)" = 2196 ] || fail "a lost round changed the balance to $(balance)"
sleep 0.3

win_deathmatch
[ "$(balance)" = 2196 ] || fail "the deathmatch changed the balance to $(balance)"
sleep 0.3

# vyber.Command7 "Exit": 2400, 4200, 1215 x 375, back to a new menu; its
# "Exit" (Command4: 0, 2400, 1815 x 495) ends the game.
from_now_on
click_widget "$hub" 2400 4200 1215 375
wait_for '"ev":"unload","screen":"vyber"'
wait_for '"ev":"show","screen":"Menu"'
sleep 0.3
click_widget "Valdrin" 0 2400 1815 495
wait_for '"ev":"event","screen":"Menu","widget":"Command4","event":"Click"'
wait_game_end
tail -n1 "$trace" | grep -qF '"ev":"end"' || fail "the trace does not close with the end"

# The whole game in its order: each step found after the one before it.
steps=(
    '"ev":"show","screen":"start1"'
    '"ev":"unload","screen":"start1"'
    '"ev":"show","screen":"Menu"'
    '"ev":"unload","screen":"Menu"'
    '"ev":"show","screen":"vybguner"'
    '"ev":"show","screen":"difficult"'
    '"screen":"difficult","widget":"Command1","event":"Click"'
    '"screen":"forest","widget":"Timer1","prop":"Interval","value":2111'
    '"screen":"vybguner","widget":"Command2","event":"Click"'
    '"ev":"pointer","screen":"forest","file":"EXPLORE.cur"'
    '"ev":"show","screen":"Pass"'
    '"screen":"Pass","widget":"Label1","prop":"Caption","value":"CONGRATULATION, YOU HAVE ALL WORLD COMPLETE"'
    '"screen":"vyber","widget":"Command5","prop":"Caption","value":"COMPLETE"'
    '"title":"super Bonus! All world Complete"'
    '"screen":"vyber","widget":"Label3","prop":"Caption","value":"2196"'
    '"ev":"unload","screen":"mise1"'
    '"ev":"unload","screen":"mise2"'
    '"screen":"mise3","widget":"Command1","event":"Click"'
    '"ev":"show","screen":"win"'
    '"screen":"win","widget":"Image2","event":"Click"'
    '"screen":"vyber","widget":"Command5","prop":"Caption","value":"ANIMAL"'
    '"screen":"Animal","widget":"Image16","event":"Click"'
    '"screen":"vyber","widget":"Label3","prop":"Caption","value":"2562"'
    '"ev":"show","screen":"Shop"'
    '"ev":"tab","screen":"Shop","widget":"SSTab1","page":2'
    '"ev":"tab","screen":"Shop","widget":"SSTab1","page":0'
    '"screen":"Shop","widget":"Command1","event":"Click"'
    '"ev":"msgbox-closed"'
    '"screen":"forest","widget":"Timer1","prop":"Interval","value":1711'
    '"ev":"unload","screen":"Shop"'
    '"screen":"Alien","widget":"Timer1","event":"Timer"'
    '"ev":"unload","screen":"Alien"'
    '"ev":"show","screen":"Match"'
    '"screen":"Match","widget":"Label1","prop":"Caption","value":"MISSION COMPLETE"'
    '"ev":"unload","screen":"Match"'
    '"ev":"unload","screen":"vyber"'
    '"ev":"show","screen":"Menu"'
    '"screen":"Menu","widget":"Command4","event":"Click"'
    '"ev":"end"'
)
line=0
for step in "${steps[@]}"; do
    found=$(tail -n +$(( line + 1 )) "$trace" | grep -nF "$step" | head -n1 | cut -d: -f1 || true)
    [ -n "$found" ] || fail "missing, or out of order after line $line: $step"
    line=$(( line + found ))
done
grep -qF '"ev":"fault"' "$trace" && fail "the game reported a fault"

echo "playthrough end_to_end: a whole game by real X input in $(( SECONDS - started )) s; the armour's first creature lived $lived ms"
