#!/usr/bin/env bash
# no_display.sh VALDRIN: with no display to draw on, the game ends at once
# with status 1 and one line on stderr that names the cause.
set -uo pipefail

valdrin=$1
failed=0
# A tester's own settings file must not add lines to the one counted.
files=$(mktemp -d)
trap 'rm -rf "$files"' EXIT
export XDG_CONFIG_HOME="$files/config" XDG_STATE_HOME="$files/state"
# In the sanitizer build: D-Bus's lasting memory is not the game's leak.
export LSAN_OPTIONS=suppressions=$(realpath "$(dirname "$0")")/lsan.supp:print_suppressions=0
# DISPLAY (or "-" for unset) | what the one line must say
cases=(
    "-|DISPLAY is not set"
    "|DISPLAY is not set"
    ":97|cannot reach the display ':97' named in DISPLAY"
    ":97 wayland-97|named in WAYLAND_DISPLAY ('wayland-97') or DISPLAY (':97')"
)
for row in "${cases[@]}"; do
    display=${row%%|*}
    expected=${row#*|}
    wayland=
    if [[ $display == *" "* ]]; then
        wayland=${display#* }
        display=${display%% *}
    fi
    if [ "$display" = - ]; then
        said=$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 20 "$valdrin" --mute 2>&1 >/dev/null)
    elif [ -n "$wayland" ]; then
        # libwayland says on its own that there is no runtime folder; only
        # the game's line is counted.
        said=$(env -u SDL_VIDEODRIVER XDG_RUNTIME_DIR=/nonexistent DISPLAY="$display" WAYLAND_DISPLAY="$wayland" \
            timeout 20 "$valdrin" --mute 2>&1 >/dev/null | grep '^valdrin:')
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
