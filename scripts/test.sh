#!/usr/bin/env bash
# Installs what is missing, builds the game and its tests twice (plain, and
# with the address and undefined-behaviour sanitizers) and runs every test in
# both builds; then builds the browser build and replays the scenario
# scripts in it under node; then makes the release in dist/ and checks it
# (installing the package, as root).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --tests

scripts/build.sh build -DVALDRIN_BUILD_TESTS=ON
(cd build && ctest --output-on-failure -j 2 --timeout 600)

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
scripts/build.sh build-asan -DVALDRIN_BUILD_TESTS=ON -DVALDRIN_SANITIZE=ON
(cd build-asan && ctest --output-on-failure -j 2 --timeout 900)

scripts/web.sh --test
scripts/release.sh --test
echo "All tests passed."
