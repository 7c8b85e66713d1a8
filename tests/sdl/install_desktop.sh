#!/usr/bin/env bash
# install_desktop.sh CMAKE BUILD: installs the game from BUILD into a
# temporary prefix and plays the installed program, started from a folder
# that holds none of its files, on the X server in DISPLAY (with-xvfb.sh
# gives it a private one). It must reach the menu with every picture and
# sound found, and find them in the prefix, not in the source tree it was
# built from. Then the installed desktop entry, icons and AppStream file
# are checked and validated. Every wait is bounded.
set -euo pipefail

test_name="install.desktop"
source "$(dirname "$0")/x_game.sh"

cmake=$1
build=$2
id=org.valdrin.valdrin
prefix=$work/prefix
elsewhere=$work/elsewhere
mkdir -p "$elsewhere"

"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 \
    || { cat "$work/install.log" >&2; fail "cmake --install failed"; }

# Starts the installed game in the empty folder with sound on (SDL's dummy
# driver), so that its music and sound files are looked for too.
start_installed() {
    : >"$trace"
    (cd "$elsewhere" && LSAN_OPTIONS=suppressions=$x_game_dir/lsan.supp SDL_AUDIODRIVER=dummy \
        exec "$prefix/bin/valdrin" --trace "$trace" 2>"$work/stderr") &
    game_pid=$!
    wait_for '"ev":"show","screen":"Menu"'
    # The menu's music opens before the menu shows; its picture is drawn
    # with the first frame after.
    sleep 0.5
}

stop_game() {
    kill "$game_pid"
    wait_game_end
}

start_installed
wait_for '"ev":"sound","screen":"Menu"' '"command":"Open","file":"Explode.mid"'
stop_game
if grep -E "missing|cannot (show|play|open|use)|not found" "$work/stderr" >&2; then
    fail "the installed game did not find all its files"
fi

# A picture taken out of the prefix is missed, and only the prefix is named.
rm "$prefix/share/valdrin/pictures/studio_logo.bmp"
start_installed
stop_game
grep -qF "cannot show the picture studio_logo.bmp (not found in $prefix/share/valdrin/pictures " "$work/stderr" \
    || fail "the installed game looked for its pictures elsewhere than in $prefix/share/valdrin"
grep -F "$(realpath "$x_game_dir/../../assets")" "$work/stderr" >&2 \
    && fail "the installed game looked in the source tree"

# The desktop entry starts the installed program and names an icon that is
# installed in every size; the AppStream file launches that entry and names
# the program's version.
desktop=$prefix/share/applications/$id.desktop
metainfo=$prefix/share/metainfo/$id.metainfo.xml
[ -f "$desktop" ] || fail "no desktop entry $desktop"
[ -f "$metainfo" ] || fail "no AppStream file $metainfo"
exec_line=$(grep '^Exec=' "$desktop")
[ -x "$prefix/bin/${exec_line#Exec=}" ] || fail "the desktop entry's $exec_line is not the installed program"
grep -qx "Icon=$id" "$desktop" || fail "the desktop entry's icon is not $id"
for size in 16 32 48 64 128 256; do
    icon=$prefix/share/icons/hicolor/${size}x$size/apps/$id.png
    [ -f "$icon" ] || fail "no ${size}x$size icon"
    read -r width height < <(od --endian=big -An -tu4 -j16 -N8 "$icon")
    [ "$width $height" = "$size $size" ] || fail "the ${size}x$size icon is ${width}x$height"
done
grep -qF "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" \
    || fail "the AppStream file does not launch $id.desktop"
version=$("$prefix/bin/valdrin" --version)
grep -qF "<release version=\"${version#valdrin }\"" "$metainfo" \
    || fail "the AppStream file has no release for '$version'"

# The validators: warnings count as failures too.
for tool in desktop-file-validate appstreamcli; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps.sh --tests installs it)"
done
desktop-file-validate "$desktop" >"$work/validate" 2>&1 || true
if [ -s "$work/validate" ]; then
    cat "$work/validate" >&2
    fail "desktop-file-validate finds fault with $id.desktop"
fi
appstreamcli validate --no-net "$metainfo" >"$work/validate" 2>&1 \
    || { cat "$work/validate" >&2; fail "appstreamcli finds fault with $id.metainfo.xml"; }
echo "$test_name: installed, played from $elsewhere, validated"
