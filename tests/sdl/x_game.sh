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
    # is not the game's to free. Every start is a new game: what an earlier
    # start kept is not this test's.
    LSAN_OPTIONS=suppressions=$x_game_dir/lsan.supp SDL_AUDIODRIVER=dummy "$valdrin" --new-game --mute --trace "$trace" "${@:2}" 2>"$work/stderr" &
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

# A round won in the Animal world from the hub: its hub button, "Start",
# the fifteen sitting creatures clicked where they appear, the flying one
# caught on its way across the screen, then "COMPLETE". Checks the round's
# count and credits and that real timers moved the flying creature by whole
# steps at its own height. Waits only for lines of this round.
win_animal_round() {
    local world="VALDRIN - ANIMAL WORLD"
    # Animal's creature spots, Left and Top in twips; each is 720 twips square.
    local spots=(
        "1560 480" "2640 3480" "6000 1200" "2040 5640" "8640 3480" "10440 2520" "9960 1320" "1560 2760"
        "8280 480" "5040 5520" "7320 2760" "10080 5640" "3720 2640" "4200 480" "3720 5640" "240 6240"
    )
    from_now_on
    local round_from=$trace_from
    # vyber.Command5, "Animal World" (or "ANIMAL" once the worlds reopened).
    click_widget "Valdrin - Select Game" 0 1920 1935 495
    wait_for '"ev":"show","screen":"Animal"'
    sleep 0.3

    local origin ox oy
    origin=($(window_origin "$world"))
    ox=${origin[0]}
    oy=${origin[1]}
    # Animal.Command2 "Start": 4800, 2760, 2175 x 495.
    click_at $(( ox + (4800 + 2175 / 2) / 15 )) $(( oy + (2760 + 495 / 2) / 15 ))
    wait_for '"ev":"event","screen":"Animal","widget":"Command2","event":"Click"'

    # Each sitting creature has its time limit from the kill before it.
    local n left top
    for n in $(seq 1 15); do
        read -r left top <<<"${spots[n - 1]}"
        click_at $(( ox + (left + 360) / 15 )) $(( oy + (top + 360) / 15 ))
        wait_for "\"ev\":\"event\",\"screen\":\"Animal\",\"widget\":\"Image$n\",\"event\":\"Click\""
    done

    # The flying creature, 48 pixels wide, moves 211 twips (about 14 pixels)
    # to the right every 65 ms. The pointer waits on its path where it will
    # be over the creature's middle after its tenth step; the click goes as
    # soon as the trace shows the ninth, so the creature is under it for
    # three steps.
    local step10=$(( 240 + 10 * 211 )) caught= last
    local flight='"screen":"Animal","widget":"Image16","prop":"Left"'
    timeout 5 xdotool mousemove --sync $(( ox + step10 / 15 + 24 )) $(( oy + (6240 + 360) / 15 ))
    for _ in $(seq 300); do
        # Before its first step there is no line yet.
        last=$(tail -n +"$round_from" "$trace" | grep -F "$flight" | tail -n1 | sed -E 's/.*"value":([0-9.]+).*/\1/' || true)
        if [ -n "$last" ] && [ "${last%.*}" -ge $(( step10 - 211 )) ]; then
            timeout 5 xdotool click 1
            caught=yes
            break
        fi
        sleep 0.01
    done
    [ -n "$caught" ] || fail "the flying creature never reached its ninth step"
    wait_for '"ev":"event","screen":"Animal","widget":"Image16","event":"Click"'
    wait_for '"screen":"Animal","widget":"Label2","prop":"Caption"' 'YOU COMPLETE THIS MISSION!'

    local round
    round=$(tail -n +"$round_from" "$trace")
    grep -qF 'MISSION FAILED!!' <<<"$round" && fail "the round was lost"
    grep -F '"screen":"Animal","widget":"Label4","prop":"Caption"' <<<"$round" | tail -n1 | grep -qF '"16"' \
        || fail "the kill count is not 16"
    grep -F '"screen":"Animal","widget":"Label6","prop":"Caption"' <<<"$round" | tail -n1 | grep -qF '"336"' \
        || fail "the round's credits are not 336"
    # Real timers moved the creature by whole steps at its own height.
    while read -r left; do
        (( (${left%.*} - 240) % 211 == 0 )) || fail "the flying creature stood at Left $left"
    done < <(grep -F "$flight" <<<"$round" | sed -E 's/.*"value":([0-9.]+).*/\1/')
    grep -qF '"screen":"Animal","widget":"Image16","prop":"Top"' <<<"$round" && fail "the flying creature changed its height"

    # Animal.Command4 "COMPLETE": 4800, 8160, 2175 x 495.
    sleep 0.3
    click_widget "$world" 4800 8160 2175 495
    wait_for '"ev":"unload","screen":"Animal"'
}

# Missions 1 to 3 in a row from the hub whose Mission 1 picture is open,
# each opened by its picture on the hub and started with its Start picture:
# Mission 1 (Paris, London, "COMPLETE"), Mission 2 (the boy in the orange
# parka), Mission 3 (the winning car), ending on the victory screen. Checks
# that no mission was lost on the way. Waits only for lines of the missions.
win_every_mission() {
    local hub="Valdrin - Select Game"
    from_now_on
    local missions_from=$trace_from

    # Mission 1, from vyber.Image2: Paris (Image5), then London (Image10).
    open_and_start_mission mise1 1920 840 1665 915
    choose_in_mission mise1 Image5 840 2280 1500 1425
    choose_in_mission mise1 Image10 9000 4320 1515 1305
    press_mission_complete mise1 3840
    wait_for '"screen":"vyber","widget":"Image3","prop":"Enabled","value":true'
    sleep 0.3

    # Mission 2, from vyber.Image3: the boy in the orange parka (Image6).
    open_and_start_mission mise2 1920 1680 1665 915
    choose_in_mission mise2 Image6 4560 2640 870 1140
    press_mission_complete mise2 4560
    wait_for '"screen":"vyber","widget":"Image4","prop":"Enabled","value":true'
    sleep 0.3

    # Mission 3, from vyber.Image4: the winning car (Image4).
    open_and_start_mission mise3 1920 2520 1665 915
    choose_in_mission mise3 Image4 3960 3840 1470 810
    wait_for '"screen":"mise3","widget":"Label1","prop":"Caption","value":"MISSION COMPLETE"'
    press_mission_complete mise3 5040
    wait_for '"ev":"show","screen":"win"'
    window_id "WIN" >/dev/null

    local missions
    missions=$(tail -n +"$missions_from" "$trace")
    grep -qF 'MISSION FAILED' <<<"$missions" && fail "a mission was lost"
    grep -qF '"screen":"Failed"' <<<"$missions" && fail "the game-over screen came up"
    grep -F '"screen":"mise1","widget":"Label1","prop":"Caption"' <<<"$missions" | tail -n1 | grep -qF 'NOW CLICK LONDON' \
        || fail "Mission 1 did not end on its London step"
    grep -qF '"screen":"mise1","player":"MMControl1","command":"Open","file":"applause.wav"' <<<"$missions" \
        || fail "Mission 1 was won without applause"
}

# A mission opened by its hub picture (SCREEN, then the picture's Left Top
# Width Height), started with its Start picture.
open_and_start_mission() {
    local screen=$1
    shift
    click_widget "Valdrin - Select Game" "$@"
    wait_for "\"ev\":\"show\",\"screen\":\"$screen\""
    sleep 0.3
    # Image1 "Start": 5160, 7560, 1665 x 675.
    click_full_screen_widget 5160 7560 1665 675
    wait_for "\"ev\":\"event\",\"screen\":\"$screen\",\"widget\":\"Image1\",\"event\":\"Click\""
}

# Clicks a mission's picture (SCREEN PICTURE, then Left Top Width Height)
# and waits for its handler.
choose_in_mission() {
    local screen=$1 picture=$2
    shift 2
    click_full_screen_widget "$@"
    wait_for "\"ev\":\"event\",\"screen\":\"$screen\",\"widget\":\"$picture\",\"event\":\"Click\""
}

# A mission's "COMPLETE" (Command1, 5160 and TOP, 1695 x 615) once it can
# be pressed.
press_mission_complete() {
    local screen=$1 top=$2
    wait_for "\"screen\":\"$screen\",\"widget\":\"Command1\",\"prop\":\"Enabled\",\"value\":true"
    sleep 0.3
    click_full_screen_widget 5160 "$top" 1695 615
    wait_for "\"ev\":\"unload\",\"screen\":\"$screen\""
}

# A deathmatch won from the hub whose "Deathmatch" is open: Start, the six
# creatures shot where they appear, the middle sign, then OK. A chase lost
# on a slow machine is played again, as a player would, at most three times
# in all. Checks the win's sounds: the applause, and the failure sound only
# for the chases lost.
win_deathmatch() {
    local hub="Valdrin - Select Game"
    # The creatures in the order of the chase: Left, Top, Width, Height.
    local chase=("120 1200 1575 2055" "3840 5040 1815 2415" "9960 480 1815 2415"
        "8400 5040 1815 2415" "1680 960 1815 2415" "360 5040 1815 2415")
    local shown='"ev":"show","screen":"Match"'
    local started='"screen":"Match","widget":"Image2","event":"Click"'
    local guess='"screen":"Match","widget":"Label2","prop":"Caption","value":"Only one is right"'
    local lost='"screen":"Match","widget":"Label1","prop":"Caption","value":"MISSION FAILED!"'
    local unloaded='"ev":"unload","screen":"Match"'
    local failure_sound='"screen":"Match","player":"MMControl3","command":"Open","file":"offworldact.wav"'
    local lost_before sounds_before before_show before_start before_guess before_lost before_unload attempt spot
    lost_before=$(count "$lost") sounds_before=$(count "$failure_sound")

    for attempt in 1 2 3; do
        before_show=$(count "$shown") before_start=$(count "$started")
        before_guess=$(count "$guess") before_lost=$(count "$lost")
        # vyber.Command8 "Deathmatch": 480, 3600, 2295 x 495.
        click_widget "$hub" 480 3600 2295 495
        wait_more "$shown" "$before_show"
        sleep 0.3
        # Match.Image2, Start: 5160, 7680, 1785 x 615. The first creature
        # waits for its shot as long as it takes.
        click_full_screen_widget 5160 7680 1785 615
        wait_more "$started" "$before_start"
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
    from_now_on
    sleep 1
    click_full_screen_widget 5160 1920 1665 915
    wait_for '"screen":"Match","widget":"Label1","prop":"Caption"' '"MISSION COMPLETE"'
    wait_for '"ev":"sound","screen":"Match","player":"MMControl1","command":"Play"'
    grep -F '"ev":"sound","screen":"Match","player":"MMControl1","command":"Open"' "$trace" | tail -n1 \
        | grep -qF '"file":"applause.wav"' || fail "the applause did not open"
    # The failure sound belongs to the lost chases only.
    [ $(( $(count "$failure_sound") - sounds_before )) -eq $(( $(count "$lost") - lost_before )) ] \
        || fail "the failure sound was opened in a deathmatch that was won"

    # OK closes the deathmatch.
    sleep 0.3
    before_unload=$(count "$unloaded")
    click_full_screen_widget 5160 8280 1785 675
    wait_more "$unloaded" "$before_unload"
}

# Waits up to 10 s for a trace line that holds every one of the given
# strings, from the line that from_now_on marked (the first, unless marked).
wait_for() {
    for _ in $(seq 100); do
        if [ -f "$trace" ] && [ -n "$(tail -n +"$trace_from" "$trace" | grep -F "$1" | grep -F "${2:-}" | grep -F "${3:-}")" ]; then
            return 0
        fi
        kill -0 "$game_pid" 2>/dev/null || fail "the game ended while waiting for: $*"
        sleep 0.1
    done
    fail "no trace line with: $*"
}

# From here on wait_for looks only at lines still to come: for a step whose
# lines an earlier step of a long game may have written already.
trace_from=1
from_now_on() {
    trace_from=$(( $(trace_lines) + 1 ))
}

trace_lines() {
    if [ -f "$trace" ]; then wc -l <"$trace"; else echo 0; fi
}

# How many trace lines hold this string.
count() {
    if [ -f "$trace" ]; then grep -cF "$1" "$trace" || true; else echo 0; fi
}

# Waits up to 10 s for more trace lines holding $1 than the $2 there were.
wait_more() {
    for _ in $(seq 100); do
        [ "$(count "$1")" -gt "$2" ] && return 0
        kill -0 "$game_pid" 2>/dev/null || fail "the game ended while waiting for: $1"
        sleep 0.1
    done
    fail "no new trace line with: $1"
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
