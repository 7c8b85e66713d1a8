#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it in its windows.
# Options go to the game: scripts/play.sh --scale 2
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh build
exec build/src/app/valdrin "$@"
