#!/usr/bin/env bash
# no_display.sh VALDRIN: with no display to draw on, the game ends at once
# with status 1 and one line on stderr that names the cause.
set -uo pipefail

valdrin=$1
failed=0
# In the sanitizer build: D-Bus's lasting memory is not the game's leak.
export LSAN_OPTIONS=suppressions=$(realpath "$(dirname "$0")")/lsan.supp:print_suppressions=0
# DISPLAY (or "-" for unset) | what the one line must say
cases=(
    "-|DISPLAY is not set"
    "|DISPLAY is not set"
    ":97|cannot reach the display ':97' named in DISPLAY"
)
for row in "${cases[@]}"; do
    display=${row%%|*}
    expected=${row#*|}
    if [ "$display" = - ]; then
        said=$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 20 "$valdrin" --mute 2>&1 >/dev/null)
    else
        said=$(env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY="$display" timeout 20 "$valdrin" --mute 2>&1 >/dev/null)
    fi
    status=$?
    lines=$(printf '%s\n' "$said" | grep -c .)
    if [ $status -ne 1 ] || [ "$lines" -ne 1 ] || [[ $said != *"$expected"* ]]; then
        echo "no_display: DISPLAY='$display': status $status, said:" >&2
        printf '%s\n' "$said" >&2
        failed=1
    fi
done
exit $failed
