#!/usr/bin/env bash
# Installs the Debian 12 packages the game needs to build, play and test,
# skipping those already present. Uses sudo when not run as root.
# With --assets, also the tools that redraw the pictures and remake the
# sounds and music from their sources (assets/make-assets.sh).
set -euo pipefail

packages=(
    cmake g++ make pkg-config
    libgtest-dev
    libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libx11-dev
    libfluidsynth-dev libasound2-dev timgm6mb-soundfont
    fonts-liberation2 fonts-dancingscript
    xvfb xdotool x11-utils imagemagick
)
if [ "${1:-}" = --assets ]; then
    packages+=(librsvg2-bin imagemagick abcmidi python3 fontconfig fonts-dejavu-core)
fi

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
