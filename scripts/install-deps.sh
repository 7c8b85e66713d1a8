#!/usr/bin/env bash
# install-deps.sh [--tests] [--assets] [--web] [--release]: installs the Debian 12 packages the
# game needs to build and play, skipping those already present. Uses sudo
# when not run as root.
#   --tests   also GoogleTest, the X tools the tests drive the game with,
#             the validators of the installed desktop files, and clang with
#             libFuzzer for the fuzz tests;
#   --assets  also the tools that redraw the pictures and remake the sounds
#             and music from their sources (assets/make-assets.sh);
#   --web     also Debian's emscripten, node and npm, for the browser build,
#             fontTools to cut the page's fonts, and Chromium with selenium
#             and FluidSynth for the page's tests (scripts/web.sh);
#   --release also the tools that make and check the Debian package and the
#             web bundle (scripts/release.sh), and Xvfb to play the
#             installed package.
set -euo pipefail

packages=(
    cmake g++ make pkg-config
    libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libx11-dev
    libfluidsynth-dev libasound2-dev timgm6mb-soundfont nlohmann-json3-dev
    fonts-liberation2 fonts-dancingscript
)
for option in "$@"; do
    case $option in
    --tests) packages+=(libgtest-dev xvfb xdotool x11-utils imagemagick openbox desktop-file-utils appstream clang libclang-rt-14-dev) ;;
    --assets) packages+=(librsvg2-bin imagemagick abcmidi python3 fontconfig fonts-dejavu-core) ;;
    --web)
        packages+=(emscripten node-acorn nodejs timgm6mb-soundfont cmake make python3 python3-fonttools python3-brotli
            chromium chromium-driver python3-selenium fluidsynth)
        # npm fetches the page's FluidSynth; some builds of nodejs carry it already.
        command -v npm >/dev/null || packages+=(npm) ;;
    --release) packages+=(dpkg-dev lintian zip unzip python3 xvfb) ;;
    *) echo "usage: $0 [--tests] [--assets] [--web] [--release]" >&2; exit 2 ;;
    esac
done

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
