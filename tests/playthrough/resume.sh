#!/usr/bin/env bash
# resume.sh VALDRIN: the game goes on where the player left it, by real X
# input on the X server in DISPLAY (tests/sdl/with-xvfb.sh gives it a
# private one, and private folders for what the game keeps). In one window:
# "Start Game", a gun, the hub's password for every world and two worlds'
# "COMPLETE"; the hub dragged aside by its title bar; a picture of the hub
# (F12); the hub's close box, which ends the game. Started again, the game
# shows the same hub in the same place, pixel for pixel.
# With --new-game it shows the splash instead. Then a battle: the game is
# killed (SIGKILL) 31 s into it, and the next start goes on from at most
# 30 s before. Every wait is bounded.
set -euo pipefail

test_name="playthrough resume"
source "$(dirname "$0")/../sdl/x_game.sh"
source "$(dirname "$0")/screens_on_x.sh"

valdrin=$(realpath "$1")
mode=one
session=${XDG_STATE_HOME:?with-xvfb.sh sets it}/valdrin/session.json
shots=$work/shots

# The game in one window at scale 1, with the session it finds; its trace
# in $trace, which names the start.
start_kept() {
    trace=$work/$1.jsonl
    trace_from=1
    cd "$work"
    LSAN_OPTIONS=suppressions=$x_game_dir/lsan.supp SDL_AUDIODRIVER=dummy VALDRIN_SCREENSHOT_DIR=$shots \
        "$valdrin" --one-window --scale 1 --mute --trace "$trace" "${@:2}" >"$work/stdout" 2>"$work/stderr" &
    game_pid=$!
    for _ in $(seq 100); do
        game_window=$(timeout 5 xdotool search --onlyvisible --pid "$game_pid" 2>/dev/null | head -n1 || true)
        [ -n "$game_window" ] && break
        sleep 0.1
    done
    [ -n "$game_window" ] || fail "no window for the game"
    sleep 1
}

# F12: the whole surface into a PNG; echoes its path.
screenshot() {
    local before
    before=$(grep -c 'screenshot saved in' "$work/stdout" || true)
    timeout 5 xdotool key F12
    for _ in $(seq 100); do
        [ "$(grep -c 'screenshot saved in' "$work/stdout" || true)" -gt "$before" ] && break
        sleep 0.1
    done
    local png
    png=$(sed -n 's/^valdrin: screenshot saved in //p' "$work/stdout" | tail -n1)
    [ -f "$png" ] || fail "no screenshot after F12"
    echo "$png"
}

# Where the hub was dragged to, from where it opened.
hub_dx=0
hub_dy=0

# The hub dragged by its title bar, DX DY pixels.
drag_hub() {
    local origin
    origin=($(screen_origin vyber))
    local x=$(( origin[0] + hub_dx + 60 )) y=$(( origin[1] + hub_dy - title_height / 2 ))
    timeout 5 xdotool mousemove --sync "$x" "$y"
    sleep 0.1
    timeout 5 xdotool mousedown 1
    timeout 5 xdotool mousemove --sync $(( x + $1 / 2 )) $(( y + $2 / 2 ))
    timeout 5 xdotool mousemove --sync $(( x + $1 )) $(( y + $2 ))
    timeout 5 xdotool mouseup 1
    hub_dx=$(( hub_dx + $1 )) hub_dy=$(( hub_dy + $2 ))
    sleep 0.3
}

# The hub's close box, at the right end of its title bar.
close_hub() {
    local origin
    origin=($(screen_origin vyber))
    origin[0]=$(( origin[0] + hub_dx )) origin[1]=$(( origin[1] + hub_dy ))
    local hub_width=$(( 3630 / 15 )) box=14
    click_at $(( origin[0] + hub_width - box / 2 - (title_height - box) / 2 )) $(( origin[1] - title_height / 2 ))
}

last_time() { tail -n1 "$1" | sed -nE 's/^\{"t":([0-9]+),.*/\1/p'; }
first_time() { head -n1 "$1" | sed -nE 's/^\{"t":([0-9]+),.*/\1/p'; }

# A new game, played to two completed worlds: 732 credits.
start_kept first --new-game
wait_for '"ev":"show","screen":"Menu"'
sleep 0.3
click_in Menu 0 960 1815 495
wait_for '"ev":"show","screen":"vybguner"'
sleep 0.3
click_in vybguner 120 240 2415 495
wait_for '"ev":"show","screen":"vyber"'
sleep 0.3
click_in vyber 1200 4200 1215 375
wait_for '"ev":"show","screen":"Pass"'
sleep 0.3
type_every_world_password
complete_world Command1 Alien 0 960 1935 495
complete_world Command2 water 0 1440 1935 495
wait_for '"screen":"vyber","widget":"Label3","prop":"Caption"' '"732"'
# Moved aside by the player: it must come back where it was put.
drag_hub -150 -80
# The pointer off every button, so that the pictures show no hover.
timeout 5 xdotool mousemove --sync 1 1
sleep 0.5
before=$(screenshot)
close_hub
wait_game_end
[ -s "$session" ] || fail "no session kept in $session when the hub was closed"

# Started again: the same hub.
start_kept second
[ -s "$trace" ] || sleep 1
grep -qF '"ev":"show","screen":"start1"' "$trace" && fail "the splash showed instead of the kept game"
timeout 5 xdotool mousemove --sync 1 1
sleep 0.5
after=$(screenshot)
differing=$(compare -metric AE "$before" "$after" null: 2>&1 || true)
[ "$differing" = 0 ] || fail "the hub came back with $differing pixels unlike those it had ($before, $after)"
timeout 5 xdotool key ctrl+q
wait_game_end

# --new-game: the splash, and the session left alone.
kept_before=$(md5sum <"$session")
start_kept third --new-game
wait_for '"ev":"show","screen":"start1"'
[ "$(md5sum <"$session")" = "$kept_before" ] || fail "--new-game changed the kept session at its start"
kill "$game_pid"; wait "$game_pid" 2>/dev/null || true; game_pid=

# A battle, killed 31 s into it: the next start is at most 30 s behind.
start_kept fourth
sleep 0.5
from_now_on
origin=($(screen_origin vyber))
click_at $(( origin[0] + hub_dx + (0 + 1935 / 2) / 15 )) $(( origin[1] + hub_dy + (1920 + 495 / 2) / 15 ))  # "Animal World"
wait_for '"ev":"show","screen":"Animal"'
sleep 31
killed_at=$(last_time "$trace")
kill -9 "$game_pid"; wait "$game_pid" 2>/dev/null || true; game_pid=
start_kept fifth
sleep 1
resumed_at=$(first_time "$trace")
[ -n "$resumed_at" ] && [ -n "$killed_at" ] || fail "no times in the traces ($killed_at, $resumed_at)"
[ $(( killed_at - resumed_at )) -le 30500 ] || fail "killed at $killed_at ms of play, resumed at $resumed_at"
[ "$resumed_at" -le "$killed_at" ] || fail "resumed at $resumed_at ms of play, after the kill at $killed_at"
timeout 5 xdotool key ctrl+q
wait_game_end
echo "$test_name: the hub came back pixel for pixel; killed at $killed_at ms of play, resumed at $resumed_at"
