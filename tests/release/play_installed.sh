#!/usr/bin/env bash
# play_installed.sh PROGRAM FOLDER: starts the installed game from FOLDER,
# with sound on and written to a file by SDL's disk driver, on the X
# server in DISPLAY (with-xvfb.sh gives it a private one). It must reach
# the menu, open and play the menu's song and be heard, and say nothing
# of a file it missed. Every wait is bounded.
set -euo pipefail

test_name="install_deb"
source "$(dirname "$0")/../sdl/x_game.sh"

program=$1
folder=$2
audio=$work/audio.raw

(cd "$folder" && SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$audio exec "$program" --trace "$trace" 2>"$work/stderr") &
game_pid=$!
wait_for '"ev":"show","screen":"Menu"'
wait_for '"ev":"sound","screen":"Menu"' '"command":"Open","file":"Explode.mid"'
wait_for '"ev":"sound","screen":"Menu"' '"command":"Play"'

# Nothing but the menu's song sounds yet: a sample other than silence is
# the song, played by FluidSynth with the soundfont the package depends on.
heard=
for _ in $(seq 100); do
    size=$(stat -c %s "$audio" 2>/dev/null || echo 0)
    if [ "$size" -gt 0 ] && ! cmp -s -n "$size" "$audio" /dev/zero; then
        heard=yes
        break
    fi
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended before its music was heard"
    sleep 0.1
done
[ -n "$heard" ] || fail "the menu's song was not heard within 10 s"

kill "$game_pid"
wait_game_end
# The game speaks up only when something is wrong: a file not found, no music.
if grep '^valdrin:' "$work/stderr" >&2; then
    fail "the installed game complained"
fi
