#!/usr/bin/env bash
# one_window.sh VALDRIN: the same game played twice on the X server in
# DISPLAY (tests/sdl/with-xvfb.sh gives it a private one) with real X input,
# once in separate windows and once with --one-window: "Start Game", a gun,
# the hub's password for every world, four worlds' "COMPLETE", a round in
# the Animal world with fourteen creatures shot where they appear and then
# its "COMPLETE", the bonus box closed with Return, the hub's "Exit" and the
# menu's "Exit". In one window every click is aimed inside the game's one X
# window: its origin, plus where the screen's client area sits in the
# surface, plus the widget's twips. There the game must keep to one X
# window, message box included; the password screen is dragged by its title
# bar and its "Exit" clicked where it went, and a second password screen is
# closed by its close box. Both traces must tell the same game. Every wait
# is bounded.
set -euo pipefail

test_name="playthrough one_window"
source "$(dirname "$0")/../sdl/x_game.sh"
source "$(dirname "$0")/screens_on_x.sh"

valdrin=$(realpath "$1")
# One game: MODE is "separate" or "one"; its trace goes to TRACE.
play() {
    mode=$1
    trace=$2
    trace_from=1
    pass_dx=0 pass_dy=0
    if [ "$mode" = one ]; then
        start_game "$valdrin" --one-window
    else
        start_game "$valdrin" --separate-windows
    fi
    wait_for '"ev":"show","screen":"Menu"'
    sleep 0.3
    if [ "$mode" = one ]; then
        local ids
        ids=$(timeout 5 xdotool search --onlyvisible --pid "$game_pid" || true)
        [ "$(wc -w <<<"$ids")" -eq 1 ] || fail "the game's windows: '$ids', not one"
        game_window=$ids
        local WIDTH HEIGHT X Y SCREEN WINDOW
        eval "$(timeout 5 xdotool getwindowgeometry --shell "$game_window")"
        [ "$WIDTH x $HEIGHT" = "800 x 600" ] || fail "the one window is $WIDTH x $HEIGHT, not 800 x 600"
    fi
    only_one_window "the menu"

    # Menu.Command1 "Start Game": 0, 960, 1815 x 495; vybguner.Command1
    # "ZEFGUN - 11": 120, 240, 2415 x 495.
    click_in Menu 0 960 1815 495
    wait_for '"ev":"show","screen":"vybguner"'
    sleep 0.3
    click_in vybguner 120 240 2415 495
    wait_for '"ev":"show","screen":"vyber"'
    sleep 0.3
    only_one_window "the hub"

    # vyber.Command9 "Password"; in one window the screen is dragged up and
    # left by its title bar first, clear of where its "Exit" stood.
    click_in vyber 1200 4200 1215 375
    wait_for '"ev":"show","screen":"Pass"'
    sleep 0.3
    [ "$mode" = one ] && drag_pass -200 -200
    only_one_window "the password screen"
    type_every_world_password

    complete_world Command1 Alien 0 960 1935 495
    complete_world Command2 water 0 1440 1935 495
    complete_world Command3 forest 0 2880 1935 495
    complete_world Command4 swamp 0 2400 1935 495

    # The Animal world: its hub button, "Start" (4800, 2760, 2175 x 495),
    # fourteen creatures shot where they appear, then "COMPLETE" before the
    # fifteenth sends the last one flying on real time.
    click_in vyber 0 1920 1935 495
    wait_for '"ev":"show","screen":"Animal"'
    sleep 0.3
    click_in world 4800 2760 2175 495
    wait_for '"ev":"event","screen":"Animal","widget":"Command2","event":"Click"'
    # Animal's creature spots, Left and Top in twips; each is 720 twips square.
    local spots=("1560 480" "2640 3480" "6000 1200" "2040 5640" "8640 3480" "10440 2520" "9960 1320"
        "1560 2760" "8280 480" "5040 5520" "7320 2760" "10080 5640" "3720 2640" "4200 480")
    local n left top
    for n in $(seq 1 14); do
        read -r left top <<<"${spots[n - 1]}"
        click_in world "$left" "$top" 720 720
        wait_for "\"ev\":\"event\",\"screen\":\"Animal\",\"widget\":\"Image$n\",\"event\":\"Click\""
    done
    wait_for '"screen":"Animal","widget":"Label4","prop":"Caption"' '"14"'
    sleep 0.3
    click_in world 4800 8160 2175 495
    wait_for '"ev":"unload","screen":"Animal"'
    wait_for '"screen":"vyber","widget":"Command5","prop":"Caption"' 'COMPLETE'

    # The all-worlds bonus box: no X window of its own in one window.
    wait_for '"ev":"msgbox"' '"title":"super Bonus! All world Complete"'
    sleep 0.3
    if [ "$mode" = one ]; then
        only_one_window "the bonus box"
        origin=($(screen_origin vyber))
        timeout 5 xdotool mousemove --sync $(( origin[0] + 120 )) $(( origin[1] + 180 ))
        timeout 5 xdotool key Return
    else
        # The count sees a box's window where it has one.
        [ "$(x_windows)" -gt 1 ] || fail "the box in separate windows is not an X window of its own"
        key_in_window "super Bonus! All world Complete" Return
    fi
    wait_for '"ev":"msgbox-closed"'
    wait_for '"screen":"vyber","widget":"Label3","prop":"Caption"' '"2196"'
    sleep 0.3

    if [ "$mode" = one ]; then
        # A second password screen closed by its close box: its lines are
        # left out of the comparison.
        cut_from=$(( $(trace_lines) + 1 ))
        pass_dx=0 pass_dy=0
        from_now_on
        click_in vyber 1200 4200 1215 375
        wait_for '"ev":"show","screen":"Pass"'
        sleep 0.3
        origin=($(screen_origin Pass))
        local pass_width=$(( 4680 / 15 )) box=14
        click_at $(( origin[0] + pass_width - box / 2 - (title_height - box) / 2 )) $(( origin[1] - title_height / 2 ))
        wait_for '"ev":"unload","screen":"Pass"'
        tail -n +"$cut_from" "$trace" | grep -qF '"screen":"Pass","widget":"Command1"' \
            && fail "the close box pressed the password screen's Exit"
        cut_to=$(( $(trace_lines) + 1 ))
        only_one_window "the hub again"
        sleep 0.3
    fi

    # vyber.Command7 "Exit": 2400, 4200, 1215 x 375; then the menu's
    # "Exit" (Command4: 0, 2400, 1815 x 495) ends the game.
    from_now_on
    click_in vyber 2400 4200 1215 375
    wait_for '"ev":"unload","screen":"vyber"'
    wait_for '"ev":"show","screen":"Menu"'
    sleep 0.3
    click_in Menu 0 2400 1815 495
    wait_game_end
    tail -n1 "$trace" | grep -qF '"ev":"end"' || fail "the trace does not close with the end"
    grep -qF '"ev":"fault"' "$trace" && fail "the game reported a fault"
    return 0
}

# A trace as the player's input made it, times stripped; lines FROM to TO
# (exclusive) left out, widened to whole handlers. A handler's lines are its
# "event" line and the sets, sounds and pointers after it. Handlers run by
# input come in their order; real timers tick as often as real time allows,
# so each timer's handlers follow, their repeats in a row counted once.
normalised() {
    awk -v from="${2:-0}" -v to="${3:-0}" '
        function kind(line) { return match(line, /"ev":"(set|sound|pointer)"/) ? "part" : "start" }
        { lines[NR] = $0 }
        END {
            if (from > 0) {
                while (from <= NR && kind(lines[from]) == "part") from++
                while (to <= NR && kind(lines[to]) == "part") to++
            }
            key = ""
            for (i = 1; i <= NR; i++) {
                if (from > 0 && i >= from && i < to) continue
                line = lines[i]
                sub(/^\{"t":[0-9]+,/, "{", line)
                if (kind(line) == "start") {
                    if (key != "") end_block()
                    key = ""
                    if (line ~ /"ev":"event"/ && line ~ /"event":"Timer"/) {
                        match(line, /"screen":"[^"]*","widget":"[^"]*"/)
                        key = substr(line, RSTART, RLENGTH)
                        block = line
                        continue
                    }
                }
                if (key != "") block = block "\n" line
                else print line
            }
            if (key != "") end_block()
            n = 0
            for (k in seq) keys[++n] = k
            # Keys in a fixed order, whatever awk hashes.
            for (i = 1; i <= n; i++)
                for (j = i + 1; j <= n; j++)
                    if (keys[j] < keys[i]) { t = keys[i]; keys[i] = keys[j]; keys[j] = t }
            for (i = 1; i <= n; i++) print "timer " keys[i] ":" seq[keys[i]]
        }
        function end_block() {
            if (block != last[key]) seq[key] = seq[key] "\n" block
            last[key] = block
        }
    ' "$1"
}

started=$SECONDS
cut_from=0
cut_to=0
play separate "$work/separate.jsonl"
play one "$work/one.jsonl"

normalised "$work/separate.jsonl" >"$work/separate.txt"
normalised "$work/one.jsonl" "$cut_from" "$cut_to" >"$work/one.txt"
if ! diff -u "$work/separate.txt" "$work/one.txt" >"$work/diff"; then
    head -n 80 "$work/diff" >&2
    fail "the one window's trace differs from the separate windows' trace"
fi
[ "$(grep -c '"ev":"event"' "$work/one.txt")" -gt 40 ] || fail "too few handlers compared"

echo "playthrough one_window: the same game in separate windows and in one, $(wc -l <"$work/one.txt") lines alike, in $(( SECONDS - started )) s"
