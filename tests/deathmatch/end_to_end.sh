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

hub="Valdrin - Select Game"
# The creatures in the order of the chase: Left, Top, Width, Height.
chase=("120 1200 1575 2055" "3840 5040 1815 2415" "9960 480 1815 2415"
    "8400 5040 1815 2415" "1680 960 1815 2415" "360 5040 1815 2415")

count() { grep -cF "$1" "$trace" || true; }

# Waits up to 10 s for more trace lines holding $1 than the $2 there were.
wait_more() {
    for _ in $(seq 100); do
        [ "$(count "$1")" -gt "$2" ] && return 0
        kill -0 "$game_pid" 2>/dev/null || fail "the game ended while waiting for: $1"
        sleep 0.1
    done
    fail "no new trace line with: $1"
}

start_game "$1"
to_the_hub
complete_every_world
close_bonus_box
wait_for '"screen":"vyber","widget":"Label3","prop":"Caption"' '"2196"'
sleep 0.3
bonus_paid=$(wc -l <"$trace")

shown='"ev":"show","screen":"Match"'
guess='"screen":"Match","widget":"Label2","prop":"Caption","value":"Only one is right"'
lost='"screen":"Match","widget":"Label1","prop":"Caption","value":"MISSION FAILED!"'
unloaded='"ev":"unload","screen":"Match"'

# A chase lost on a slow machine is played again, as a player would: OK,
# then "Deathmatch" once more, at most three times in all.
for attempt in 1 2 3; do
    before_show=$(count "$shown") before_guess=$(count "$guess") before_lost=$(count "$lost")
    # vyber.Command8 "Deathmatch": 480, 3600, 2295 x 495.
    click_widget "$hub" 480 3600 2295 495
    wait_more "$shown" "$before_show"
    sleep 0.3
    # Match.Image2, Start: 5160, 7680, 1785 x 615. The first creature waits
    # for its shot as long as it takes.
    click_full_screen_widget 5160 7680 1785 615
    wait_more '"screen":"Match","widget":"Image2","event":"Click"' $(( attempt - 1 ))
    sleep 1
    # From the first shot on, each creature has 611 ms: no pause between shots.
    for spot in "${chase[@]}"; do
        click_full_screen_widget $spot
    done
    for _ in $(seq 50); do
        [ "$(count "$guess")" -gt "$before_guess" ] || [ "$(count "$lost")" -gt "$before_lost" ] && break
        sleep 0.1
    done
    [ "$(count "$guess")" -gt "$before_guess" ] && break
    [ "$(count "$lost")" -gt "$before_lost" ] || fail "the chase neither ended nor was lost"
    [ "$attempt" -lt 3 ] || fail "the chase was lost three times"
    echo "$test_name: the chase was lost (a slow machine?); once more" >&2
    # Match.Image3, OK: 5160, 8280, 1785 x 675.
    sleep 0.3
    before_unload=$(count "$unloaded")
    click_full_screen_widget 5160 8280 1785 675
    wait_more "$unloaded" "$before_unload"
    sleep 0.3
done

# The guess waits as long as the player thinks; the middle sign wins.
# Match.Image10: 5160, 1920, 1665 x 915.
sleep 1
click_full_screen_widget 5160 1920 1665 915
wait_for '"screen":"Match","widget":"Label1","prop":"Caption"' '"MISSION COMPLETE"'
wait_for '"ev":"sound","screen":"Match","player":"MMControl1","command":"Play"'
grep -F '"ev":"sound","screen":"Match","player":"MMControl1","command":"Open"' "$trace" | tail -n1 \
    | grep -qF '"file":"applause.wav"' || fail "the applause did not open"
# The failure sound belongs to the lost chases only.
[ "$(count '"file":"offworldact.wav"')" -eq "$(count "$lost")" ] \
    || fail "the failure sound was opened in a deathmatch that was won"

# OK closes the deathmatch.
sleep 0.3
before_unload=$(count "$unloaded")
click_full_screen_widget 5160 8280 1785 675
wait_more "$unloaded" "$before_unload"

# Since the bonus, the hub's widgets have been written only by its own shop
# gate, and always to the same: the deathmatch changed nothing there.
sleep 0.5
others=$(tail -n +"$(( bonus_paid + 1 ))" "$trace" | grep -F '"ev":"set","screen":"vyber"' \
    | grep -vF '"widget":"Command6","prop":"Enabled","value":true' || true)
[ -z "$others" ] || fail "the deathmatch changed the hub: $others"

echo "deathmatch end_to_end: the chase and the middle sign with real clicks, the hub as it was"
