#!/usr/bin/env bash
# web.sh [--test] [--serve [--port N]]: builds the game for the browser with
# Debian's emscripten into build-web/ (installing what is missing, and the
# page's FluidSynth from npm): the page in build-web/page/, and the scenario runner, which plays the game's
# scripts under node.
#   --test       then replays every script of tests/scenarios under node,
#                comparing each trace byte for byte with the recorded one,
#                and plays the page in headless Chromium.
#   --serve      then serves the page on http://127.0.0.1:8066/ until ^C.
#   --port N     serves on port N instead of 8066.
set -euo pipefail
cd "$(dirname "$0")/.."
run_tests=
serve=
port=8066
while [ $# -gt 0 ]; do
    case $1 in
    --test) run_tests=1 ;;
    --serve) serve=1 ;;
    --port) [ $# -ge 2 ] || { echo "$0: --port needs a number" >&2; exit 2; }; port=$2; shift ;;
    -h | --help) sed -n '2,10s/^# \{0,1\}//p' "$0"; exit 0 ;;
    *) echo "usage: $0 [--test] [--serve [--port N]]" >&2; exit 2 ;;
    esac
    shift
done
case $port in '' | *[!0-9]*) echo "$0: --port needs a number" >&2; exit 2 ;; esac
scripts/install-deps.sh --web
# FluidSynth for the browser, from npm at the version web/package-lock.json
# pins, into build-web/npm; fetched again only when the lock changes.
mkdir -p build-web/npm
if ! cmp -s web/package-lock.json build-web/npm/package-lock.json ||
    [ ! -d build-web/npm/node_modules/js-synthesizer ]; then
    cp web/package.json web/package-lock.json build-web/npm/
    (cd build-web/npm && npm ci --no-audit --no-fund --loglevel=error)
fi
# Emscripten's optimizer finds Debian's acorn only here.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release >/dev/null
# The machine is shared: two jobs at most.
cmake --build build-web -j 2
if [ -n "$run_tests" ]; then
    (cd build-web && ctest --output-on-failure -j 2 --timeout 300)
fi
if [ -n "$serve" ]; then
    exec node web/serve.js build-web/page "$port"
fi
