#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it in its windows.
# Options go to the game: scripts/play.sh --scale 2
#
# The game is built in build-play without its tests, so playing needs no
# GoogleTest; scripts/test.sh builds in build/ and build-asan/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build-play -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVALDRIN_BUILD_TESTS=OFF >/dev/null
cmake --build build-play --target valdrin -j "$(nproc)"
exec build-play/src/app/valdrin "$@"
