#!/usr/bin/env bash
# with-window-manager.sh COMMAND [ARGS...]: runs COMMAND with a window
# manager (openbox) on the X server in DISPLAY, for what only a window
# manager grants a program: full screen. Every wait is bounded.
set -euo pipefail
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
trap 'kill "$wm" 2>/dev/null || true' EXIT
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" \
    || { echo "with-window-manager.sh: openbox did not start" >&2; exit 1; }
"$@"
