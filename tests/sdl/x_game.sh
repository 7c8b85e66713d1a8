# x_game.sh: what every end-to-end script needs to play the real game with
# real X input on the X server in DISPLAY. Source it after setting
# test_name; then start_game VALDRIN runs the game in a private folder with
# its trace in $trace. Every wait is bounded, and a failing script prints
# the end of the trace and the game's stderr.

x_game_dir=$(realpath "$(dirname "${BASH_SOURCE[0]}")")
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
        echo "--- trace (last lines)" >&2; tail -n 60 "$trace" >&2 || true
        echo "--- valdrin's stderr" >&2; cat "$work/stderr" >&2 || true
    fi
    rm -rf "$work"
}
trap finish EXIT

fail() { echo "$test_name: $*" >&2; exit 1; }

# Starts the game silent, in the private folder, tracing every step; any
# further arguments go to the game.
start_game() {
    local valdrin
    valdrin=$(realpath "$1")
    cd "$work"
    # In the sanitizer build: what the X and D-Bus libraries keep for good
    # is not the game's to free.
    LSAN_OPTIONS=suppressions=$x_game_dir/lsan.supp SDL_AUDIODRIVER=dummy "$valdrin" --mute --trace "$trace" "${@:2}" 2>"$work/stderr" &
    game_pid=$!
}

# From the menu to the hub the quickest way: "Start Game", then the gun
# screen's first gun, "ZEFGUN - 11" (it sets no pointer).
to_the_hub() {
    wait_for '"ev":"show","screen":"Menu"'
    sleep 0.3
    # Menu.Command1: 0, 960, 1815 x 495; vybguner.Command1: 120, 240, 2415 x 495.
    click_widget "Valdrin" 0 960 1815 495
    wait_for '"ev":"show","screen":"vybguner"'
    sleep 0.3
    click_widget "VALDRIN - SELECT GUN" 120 240 2415 495
    wait_for '"ev":"show","screen":"vyber"'
    sleep 0.3
}

# The full-size screens (worlds, missions) have no frame, and some no title
# or the title of another: each is 800 x 600 pixels in the middle of the
# display, above the screen that showed it. Clicks a widget of the one in
# front: Left Top Width Height in twips.
click_full_screen_widget() {
    local w h
    eval "$(timeout 5 xdotool getdisplaygeometry | awk '{ print "w=" $1 "; h=" $2 }')"
    click_at $(( (w - 800) / 2 + ($1 + $3 / 2) / 15 )) $(( (h - 600) / 2 + ($2 + $4 / 2) / 15 ))
}

# A world's hub button (BUTTON SCREEN, then the button's Left Top Width
# Height), then that world's "COMPLETE", which the password has opened.
complete_world() {
    local button=$1 screen=$2
    shift 2
    click_widget "Valdrin - Select Game" "$@"
    wait_for "\"ev\":\"show\",\"screen\":\"$screen\""
    sleep 0.3
    case $screen in
    Alien) click_full_screen_widget 4440 8160 2295 495 ;;
    water) click_full_screen_widget 4680 8160 2175 495 ;;
    forest | Animal) click_full_screen_widget 4800 8160 2175 495 ;;
    swamp) click_full_screen_widget 4560 8160 2175 495 ;;
    esac
    wait_for "\"ev\":\"unload\",\"screen\":\"$screen\""
    wait_for "\"screen\":\"vyber\",\"widget\":\"$button\",\"prop\":\"Caption\"" 'COMPLETE'
    sleep 0.3
}

# From the hub, every world completed without a battle: the password that
# opens every world's "COMPLETE", then each world's hub button and its
# "COMPLETE". The hub then holds 1830 credits and its bonus box is due.
complete_every_world() {
    local hub="Valdrin - Select Game"
    # vyber.Command9 "Password"; Pass.Command1 "Exit".
    click_widget "$hub" 1200 4200 1215 375
    wait_for '"ev":"show","screen":"Pass"'
    sleep 0.3
    local origin
    origin=($(window_origin "PASSWORD"))
    timeout 5 xdotool mousemove --sync $(( origin[0] + 20 )) $(( origin[1] + 20 ))
    timeout 5 xdotool type --delay 20 "ktw htwlasbq"
    wait_for '"screen":"Animal","widget":"Command4","prop":"Visible"' 'true'
    click_widget "PASSWORD" 2400 840 1935 495
    wait_for '"ev":"unload","screen":"Pass"'
    sleep 0.3

    complete_world Command1 Alien 0 960 1935 495
    complete_world Command2 water 0 1440 1935 495
    complete_world Command3 forest 0 2880 1935 495
    complete_world Command4 swamp 0 2400 1935 495
    complete_world Command5 Animal 0 1920 1935 495
    wait_for '"screen":"vyber","widget":"Label3","prop":"Caption"' '"1830"'
}

# The all-worlds bonus box, closed with Return once it is up.
close_bonus_box() {
    wait_for '"ev":"msgbox"' '"title":"super Bonus! All world Complete"'
    sleep 0.3
    key_in_window "super Bonus! All world Complete" Return
    wait_for '"ev":"msgbox-closed"'
}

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

# Waits up to 10 s for the game to end by itself; it must end with status 0.
wait_game_end() {
    local status=0
    for _ in $(seq 100); do
        kill -0 "$game_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$game_pid" 2>/dev/null && fail "the game did not end"
    wait "$game_pid" || status=$?
    game_pid=
    [ $status -eq 0 ] || fail "the game exited with status $status"
}

window_id() {
    local id
    id=$(timeout 5 xdotool search --onlyvisible --name "^$1\$" | head -n1) || true
    [ -n "$id" ] || fail "no window titled '$1'"
    echo "$id"
}

# The top left corner of the client area of the window with this exact
# title, raised above the others as a window manager would on a click.
window_origin() {
    local id
    id=$(window_id "$1")
    timeout 5 xdotool windowraise "$id"
    eval "$(timeout 5 xdotool getwindowgeometry --shell "$id")"
    echo "$X $Y"
}

click_at() {
    timeout 5 xdotool mousemove --sync "$1" "$2"
    sleep 0.1
    timeout 5 xdotool click 1
}

# Puts the pointer on a widget's centre: window title, then Left Top Width
# Height in twips. With no window manager the keyboard follows the pointer.
point_at() {
    local origin
    origin=($(window_origin "$1"))
    timeout 5 xdotool mousemove --sync $(( origin[0] + ($2 + $4 / 2) / 15 )) $(( origin[1] + ($3 + $5 / 2) / 15 ))
    sleep 0.1
}

click_widget() {
    point_at "$@"
    timeout 5 xdotool click 1
}

# Presses a key in the window with this title (a message box, say).
key_in_window() {
    local origin
    origin=($(window_origin "$1"))
    timeout 5 xdotool mousemove --sync $(( origin[0] + 10 )) $(( origin[1] + 10 ))
    timeout 5 xdotool key "$2"
}
