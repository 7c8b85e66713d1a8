#!/usr/bin/env bash
# password_end_to_end.sh VALDRIN: the real game on the X server in DISPLAY
# (tests/sdl/with-xvfb.sh gives it a private one), played with real X input:
# "Start Game", the gun screen's "Password", then a password typed on the
# keyboard. A wrong mixture of cases gets no answer; mended with Home,
# Delete and the right capital it opens Alien's "COMPLETE" and the label
# answers. Then "Exit", "Main Menu" and the menu's "Exit" end the game.
# The game's trace must show each step. Every wait is bounded.
set -euo pipefail

valdrin=$1
work=$(mktemp -d)
trace=$work/trace.jsonl
game_pid=
finish() {
    local status=$?
    if [ -n "$game_pid" ] && kill -0 "$game_pid" 2>/dev/null; then
        kill "$game_pid" 2>/dev/null || true
        sleep 0.5
        kill -9 "$game_pid" 2>/dev/null || true
    fi
    if [ $status -ne 0 ]; then
        echo "--- trace" >&2; cat "$trace" >&2 || true
        echo "--- valdrin's stderr" >&2; cat "$work/stderr" >&2 || true
    fi
    rm -rf "$work"
}
trap finish EXIT

fail() { echo "password_end_to_end: $*" >&2; exit 1; }

# Waits up to 10 s for a trace line that holds every one of the given strings.
wait_for() {
    for _ in $(seq 100); do
        if [ -f "$trace" ] && grep -F "$1" "$trace" | grep -F "${2:-}" | grep -qF "${3:-}"; then
            return 0
        fi
        kill -0 "$game_pid" 2>/dev/null || fail "the game ended while waiting for: $*"
        sleep 0.1
    done
    fail "no trace line with: $*"
}

# The top left corner of the client area of the window with this exact
# title, raised above the others as a window manager would on a click.
window_origin() {
    local id
    id=$(timeout 5 xdotool search --onlyvisible --name "^$1\$" | head -n1) || true
    [ -n "$id" ] || fail "no window titled '$1'"
    timeout 5 xdotool windowraise "$id"
    eval "$(timeout 5 xdotool getwindowgeometry --shell "$id")"
    echo "$X $Y"
}

# Puts the pointer on a widget's centre: window title, then Left Top Width
# Height in twips. With no window manager the keyboard follows the pointer.
point_at() {
    local origin x y
    origin=($(window_origin "$1"))
    x=$(( origin[0] + ($2 + $4 / 2) / 15 ))
    y=$(( origin[1] + ($3 + $5 / 2) / 15 ))
    timeout 5 xdotool mousemove --sync "$x" "$y"
    sleep 0.1
}

click_widget() {
    point_at "$@"
    timeout 5 xdotool click 1
}

alien_open='"screen":"Alien","widget":"Command4","prop":"Visible","value":true'
answer='"screen":"Pass","widget":"Label1","prop":"Caption"'

cd "$work"
SDL_AUDIODRIVER=dummy "$valdrin" --mute --trace "$trace" 2>"$work/stderr" &
game_pid=$!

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
for _ in $(seq 100); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$game_pid" 2>/dev/null && fail "the game did not end after Exit"
status=0
wait "$game_pid" || status=$?
game_pid=
[ $status -eq 0 ] || fail "the game exited with status $status"
echo "password_end_to_end: a password typed with real keys opened Alien's COMPLETE; a wrong one did nothing"
