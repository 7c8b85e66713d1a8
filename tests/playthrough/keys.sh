#!/usr/bin/env bash
# keys.sh VALDRIN: the keys every window answers, pressed with real X keys
# on the X server in DISPLAY (tests/sdl/with-xvfb.sh gives it a private
# one), in separate windows and in one window. In the password box opened
# from the gun screen "OHDKM FLUYQXWC" is typed key by key: its M and P are
# letters of the text, and the password opens the Alien world's "COMPLETE".
# On the hub, where no text box has the keyboard, P pauses the game (the
# title and a banner say so) and P again goes on; F12 saves a picture of
# the window as the player sees it, banner included; M turns the music off,
# the sound device then writes silence, and M turns it on again; Ctrl+Q
# ends the game. Every wait is bounded.
set -euo pipefail

test_name="playthrough keys"
source "$(dirname "$0")/../sdl/x_game.sh"

valdrin=$(realpath "$1")
shots=$work/shots/deeper
audio=$work/audio.raw

# Like start_game, but with sound: SDL's disk driver writes what is heard
# into a file. Screenshots go to a folder not made yet, unless the game is
# told of another; HOME is private, so wherever they go it is in here.
start_with_sound() {
    cd "$work"
    mkdir -p "$work/home"
    rm -f "$audio" "$trace"
    HOME=$work/home XDG_PICTURES_DIR=$work/home VALDRIN_SCREENSHOT_DIR=$shots \
        LSAN_OPTIONS=suppressions=$x_game_dir/lsan.supp SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$audio \
        "$valdrin" --new-game --trace "$trace" "$@" >"$work/stdout" 2>"$work/stderr" &
    game_pid=$!
}

# Waits up to 10 s for a line of the game's stdout holding $1.
wait_stdout() {
    for _ in $(seq 100); do
        grep -qF "$1" "$work/stdout" 2>/dev/null && return 0
        kill -0 "$game_pid" 2>/dev/null || fail "the game ended while waiting for '$1' on stdout"
        sleep 0.1
    done
    fail "no line with '$1' on stdout: $(cat "$work/stdout")"
}

audio_bytes() { stat -c %s "$audio" 2>/dev/null || echo 0; }

# Whether the sound written in the next second is all silence.
next_second_silent() {
    local from to
    sleep 0.4
    from=$(audio_bytes)
    sleep 1
    to=$(audio_bytes)
    [ "$to" -gt "$from" ] || fail "the sound device wrote nothing for a second"
    tail -c +"$(( from + 1 ))" "$audio" | head -c "$(( to - from ))" | cmp -s - <(head -c "$(( to - from ))" /dev/zero)
}

press() {
    timeout 5 xdotool key "$1"
    sleep 0.2
}

# The window titled $1 is on show (its title as the player reads it).
titled() {
    local pattern
    pattern=$(sed 's/[][().*^$]/\\&/g' <<<"$1")
    for _ in $(seq 50); do
        timeout 5 xdotool search --onlyvisible --name "^$pattern\$" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    fail "no window titled '$1'"
}

# The pixel at X Y of a PNG as "R,G,B".
pixel() {
    convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:
}

# One game. MODE: "separate" or "one"; the hub's window title, what F12
# must save (its width and height) and the title that says it is paused.
play() {
    local mode=$1 hub_title=$2 shot_w=$3 shot_h=$4 paused_title=$5
    trace_from=1
    if [ "$mode" = one ]; then start_with_sound --one-window; else start_with_sound --separate-windows; fi
    wait_for '"ev":"show","screen":"Menu"'
    sleep 0.3
    local game_window
    game_window=$(timeout 5 xdotool search --onlyvisible --name '^Valdrin$' | head -n1)
    [ -n "$game_window" ] || fail "no game window"
    # The game's one window sits in the top left corner of the display.
    eval "$(timeout 5 xdotool getwindowgeometry --shell "$game_window")"

    if [ "$mode" = separate ]; then
        # Menu.Command1 "Start Game"; the gun screen's Command6 "Password".
        click_widget "Valdrin" 0 960 1815 495
        wait_for '"ev":"show","screen":"vybguner"'
        sleep 0.3
        click_widget "VALDRIN - SELECT GUN" 1920 2880 1575 495
        wait_for '"ev":"show","screen":"Pass"'
        sleep 0.3
        # The password box has the keyboard; each letter is its own key press.
        point_at "PASSWORD" 240 840 1935 495
        timeout 10 xdotool type --delay 40 "OHDKM FLUYQXWC"
        wait_for '"screen":"Pass","widget":"Label1","prop":"Caption"' 'OK, YOU HAVE ALIEN WORLD COMPLETE'
        wait_for '"screen":"Alien","widget":"Command4","prop":"Visible"' 'true'
        grep -qF '"ev":"pause"' "$trace" && fail "a P typed in the password box paused the game"
        grep -qF 'music and sound' "$work/stdout" && fail "an M typed in the password box muted the game"
        # Pass.Command1 "Exit", then the first gun.
        click_widget "PASSWORD" 2400 840 1935 495
        wait_for '"ev":"unload","screen":"Pass"'
        sleep 0.3
        click_widget "VALDRIN - SELECT GUN" 120 240 2415 495
    else
        # The surface's screens are centred in it: the menu's "Start Game",
        # then the gun screen's first gun, at scale 1 with a 3-pixel frame
        # and an 18-pixel title bar.
        timeout 5 xdotool mousemove --sync $(( X + (800 - 120 - 6) / 2 + 3 + 60 )) $(( Y + (600 - 212 - 24) / 2 + 21 + 80 ))
        timeout 5 xdotool click 1
        wait_for '"ev":"show","screen":"vybguner"'
        sleep 0.3
        timeout 5 xdotool mousemove --sync $(( X + (800 - 372 - 6) / 2 + 3 + 88 )) $(( Y + (600 - 237 - 24) / 2 + 21 + 32 ))
        timeout 5 xdotool click 1
    fi
    wait_for '"ev":"show","screen":"vyber"'
    sleep 0.5
    [ "$mode" = separate ] && point_at "$hub_title" 0 0 15 15

    # P pauses: the title says so; F12 saves the window, banner and all.
    press p
    wait_for '"ev":"pause"'
    titled "$paused_title"
    press F12
    wait_stdout "screenshot saved in "
    local png
    png=$(sed -n 's/^valdrin: screenshot saved in //p' "$work/stdout" | tail -n1)
    [[ $png == "$work/"*.png ]] || fail "the screenshot went to '$png'"
    [[ $(basename "$png") =~ ^valdrin-[0-9]{4}(-[0-9]{2}){5}\.png$ ]] || fail "the screenshot is named $(basename "$png")"
    [ -f "$png" ] || fail "no file $png"
    [ "$(identify -format '%w x %h' "$png")" = "$shot_w x $shot_h" ] \
        || fail "the screenshot is $(identify -format '%w x %h' "$png"), not $shot_w x $shot_h"
    # The banner's dark blue band lies across the middle.
    [ "$(pixel "$png" 2 $(( shot_h / 2 )))" = "0,0,128" ] || fail "no banner in the middle: $(pixel "$png" 2 $(( shot_h / 2 )))"
    # A second one the same second does not overwrite the first.
    press F12
    for _ in $(seq 50); do [ "$(grep -c 'screenshot saved in' "$work/stdout")" -ge 2 ] && break; sleep 0.1; done
    local second
    second=$(sed -n 's/^valdrin: screenshot saved in //p' "$work/stdout" | tail -n1)
    [ "$second" != "$png" ] && [ -f "$second" ] && [ -f "$png" ] || fail "the second screenshot is '$second'"
    # P again goes on.
    press p
    wait_for '"ev":"resume"'
    titled "$hub_title"

    # M turns the hub's music off, and on again. Without a soundfont the
    # music is silent anyway: then only the line on stdout is looked at.
    local music=yes
    next_second_silent && music=
    press m
    wait_stdout "valdrin: music and sound off"
    if [ -n "$music" ]; then
        next_second_silent || fail "sound was heard after M"
        press m
        wait_stdout "valdrin: music and sound on"
        next_second_silent && fail "no sound after M again"
    else
        echo "$test_name: the hub's music is silent here (no soundfont?); its muting is not heard" >&2
        press m
        wait_stdout "valdrin: music and sound on"
    fi

    # Ctrl+Q ends the game as the menu's Exit does.
    press ctrl+q
    wait_game_end
    tail -n1 "$trace" | grep -qF '"ev":"end"' || fail "the trace does not close with the end"
    grep -qF '"ev":"fault"' "$trace" && fail "the game reported a fault"
    rm -rf "$shots" "$work/home"
    return 0
}

started=$SECONDS
play separate "Valdrin - Select Game" 242 373 "Valdrin - Select Game (paused)"
play one "Valdrin" 800 600 "Valdrin (paused)"
echo "playthrough keys: the password typed with its M and P, pause, screenshots, mute and Ctrl+Q in separate windows and one, in $(( SECONDS - started )) s"
