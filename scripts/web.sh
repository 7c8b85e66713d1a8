#!/usr/bin/env bash
# web.sh [--test]: builds the game's portable parts for the browser with
# Debian's emscripten into build-web/ (installing what is missing): so far
# the scenario runner, which plays the game's scripts under node.
#   --test   then replays every script of tests/scenarios under node and
#            compares each trace, byte for byte, with the recorded one.
set -euo pipefail
cd "$(dirname "$0")/.."
run_tests=
for option in "$@"; do
    case $option in
    --test) run_tests=1 ;;
    -h | --help) sed -n '2,6s/^# \{0,1\}//p' "$0"; exit 0 ;;
    *) echo "usage: $0 [--test]" >&2; exit 2 ;;
    esac
done
scripts/install-deps.sh --web
# Emscripten's optimizer finds Debian's acorn only here.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-web -j "$(nproc)"
if [ -n "$run_tests" ]; then
    (cd build-web && ctest --output-on-failure -j "$(nproc)" --timeout 300)
fi
