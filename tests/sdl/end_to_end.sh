#!/usr/bin/env bash
# end_to_end.sh VALDRIN: plays the start of the real game on the X server in
# DISPLAY (with-xvfb.sh gives it a private one) with real X input events:
# the splash gives way to the menu, "Info" opens the info screen, "Options"
# opens a message box that Return closes, and "Exit" ends the game. The
# game's trace must show each step. Every wait is bounded.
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

fail() { echo "end_to_end: $*" >&2; exit 1; }

# Waits up to 10 s for a line of the trace matching all the given patterns.
wait_for() {
    for _ in $(seq 100); do
        if [ -f "$trace" ] && grep -F "$1" "$trace" | grep -qF "${2:-}"; then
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

# Clicks a widget's centre: window title, then Left Top Width Height in twips.
click_widget() {
    local origin x y
    origin=($(window_origin "$1"))
    x=$(( origin[0] + ($2 + $4 / 2) / 15 ))
    y=$(( origin[1] + ($3 + $5 / 2) / 15 ))
    timeout 5 xdotool mousemove --sync "$x" "$y"
    sleep 0.1
    timeout 5 xdotool click 1
}

cd "$work"
SDL_AUDIODRIVER=dummy "$valdrin" --mute --trace "$trace" 2>"$work/stderr" &
game_pid=$!

wait_for '"ev":"show","screen":"start1"'
wait_for '"ev":"show","screen":"Menu"'
sleep 0.3

# Menu.Command2 "Info": 0, 1440, 1815 x 495.
click_widget "Valdrin" 0 1440 1815 495
wait_for '"ev":"event","screen":"Menu","widget":"Command2","event":"Click"'
wait_for '"ev":"show","screen":"info"'
sleep 0.3

# info.Command2 "Options": 3240, 1200, 1455 x 375.
click_widget "Valdrin - Info" 3240 1200 1455 375
wait_for '"ev":"msgbox"' '"title":"Options"'
sleep 0.3
# The box is the window with the title "Options": Return goes to it.
origin=($(window_origin "Options"))
timeout 5 xdotool mousemove --sync $(( origin[0] + 10 )) $(( origin[1] + 10 ))
timeout 5 xdotool key Return
wait_for '"ev":"msgbox-closed"'

# Menu.Command4 "Exit": 0, 2400, 1815 x 495 (the info window lies over it).
click_widget "Valdrin" 0 2400 1815 495
wait_for '"ev":"event","screen":"Menu","widget":"Command4","event":"Click"'
for _ in $(seq 100); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$game_pid" 2>/dev/null && fail "the game did not end after Exit"
status=0
wait "$game_pid" || status=$?
game_pid=
[ $status -eq 0 ] || fail "the game exited with status $status"
grep -q '"ev":"end"' "$trace" || fail "the trace has no end"

# The steps happened in this order.
order=$(grep -nE '"show","screen":"Menu"|"widget":"Command2","event":"Click"|"ev":"msgbox"|"msgbox-closed"|"widget":"Command4"|"ev":"end"' "$trace" \
    | sed -E 's/^([0-9]+):.*"ev":"([a-z-]+)".*/\2/' | tr '\n' ' ')
[ "$order" = "show event event msgbox msgbox-closed event end " ] || fail "steps out of order: $order"
echo "end_to_end: the menu, the info screen, its message box and Exit all answered real X input"
