#!/usr/bin/env bash
# with-xvfb.sh COMMAND...: runs COMMAND against a private X server.
#
# Starts Xvfb on a display number it finds free itself (-displayfd), so
# that several of these can run at once, exports DISPLAY, runs COMMAND and
# stops the server again, whatever happens. Every wait is bounded.
# XVFB_SCREEN gives the screen's size and depth (1280x1024x24 unless set).
# The game's settings, saved game and screenshots go to a folder of the
# run's own, so a tester's own files neither change a test nor are changed.
set -euo pipefail

work=$(mktemp -d)
xvfb_pid=
cleanup() {
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        for _ in $(seq 50); do kill -0 "$xvfb_pid" 2>/dev/null || break; sleep 0.1; done
        kill -9 "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1280x1024x24}" -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
    if grep -q '^[0-9]' "$work/display" 2>/dev/null && [ "$(tail -c1 "$work/display" | od -An -c | tr -d ' ')" = '\n' ]; then
        break
    fi
    kill -0 "$xvfb_pid" 2>/dev/null || { echo "with-xvfb: Xvfb did not start:" >&2; cat "$work/xvfb.log" >&2; exit 1; }
    sleep 0.1
done
display=$(head -n1 "$work/display")
if [ -z "$display" ]; then
    echo "with-xvfb: Xvfb gave no display number within 10 s" >&2
    exit 1
fi
export DISPLAY=":$display"
export XDG_CONFIG_HOME="$work/config" XDG_STATE_HOME="$work/state" XDG_PICTURES_DIR="$work/pictures"
unset WAYLAND_DISPLAY
"$@"
