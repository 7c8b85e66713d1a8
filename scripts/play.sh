#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh build
if [ -x build/src/app/valdrin ]; then
    exec build/src/app/valdrin "$@"
fi
# Until the windowed game is built, play the start-up in virtual time.
exec build/src/app/valdrin-scenario tests/scenarios/splash.scn --trace /dev/stdout
