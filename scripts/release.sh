#!/usr/bin/env bash
# release.sh [--test]: makes what a player installs, in dist/ (installing
# what is missing):
#   valdrin_VERSION_ARCH.deb    the game for Debian 12: sudo apt install ./dist/valdrin_...deb
#   valdrin-web-VERSION.zip     the page, in one folder, for any static web host
#   SHA256SUMS                  the two files' checksums
# The version and its day are the top CMakeLists.txt's; CHANGELOG.md gives
# the package's changelog.
#   --test   then checks them (tests/release/run.sh): the versions agree,
#            lintian finds nothing, the package installs, plays and
#            removes cleanly (as root), the bundle plays from a plain
#            static server in headless Chromium.
#
# The package is made with dpkg's own tools (dpkg-shlibdeps,
# dpkg-gencontrol, dpkg-deb) on the tree `cmake --install` makes, the
# install rules the desktop's test checks: no debian/rules build to keep
# apart from the CMake one, and every file in the package is one of ours.
set -euo pipefail
cd "$(dirname "$0")/.."
run_tests=
case ${1:-} in
'') ;;
--test) run_tests=1 ;;
-h | --help) sed -n '2,12s/^# \{0,1\}//p' "$0"; exit 0 ;;
*) echo "usage: $0 [--test]" >&2; exit 2 ;;
esac
scripts/install-deps.sh --release

# The page, made afresh: a file an earlier build left there would go out too.
rm -rf build-web/page
scripts/web.sh

# The program as Debian builds its own: hardened, no tests, under /usr with
# the game in /usr/games and its files in /usr/share/games, and no path
# of this machine's in the program.
build=build-release
buildflags() { DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"; }
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVALDRIN_BUILD_TESTS=OFF \
    -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games -DVALDRIN_DATA_DIR=share/games/valdrin \
    -DVALDRIN_SOURCE_ASSETS=OFF \
    -DCMAKE_CXX_FLAGS="$(buildflags CPPFLAGS) $(buildflags CXXFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(buildflags LDFLAGS)" >/dev/null
# The machine is shared: two jobs at most.
cmake --build "$build" --target valdrin -j 2
# shellcheck source=/dev/null
source "$build/version.env"
version=$VALDRIN_VERSION
arch=$(dpkg --print-architecture)
# Every file the release makes bears the release's day.
SOURCE_DATE_EPOCH=$(date -u -d "$VALDRIN_RELEASE_DATE" +%s)
export SOURCE_DATE_EPOCH

dist=dist
mkdir -p "$dist"
deb=$dist/valdrin_${version}_$arch.deb
zip=$dist/valdrin-web-$version.zip
rm -f "$dist"/valdrin_*.deb "$dist"/valdrin-web-*.zip "$dist/SHA256SUMS"

# --- The Debian package -------------------------------------------------------
# Laid out as dpkg's tools expect: debian/control, debian/changelog, and the
# package's tree in debian/valdrin.
work=$build/package
root=$work/debian/valdrin
rm -rf "$work"
mkdir -p "$work/debian"
cp packaging/debian/control "$work/debian/control"
packaging/debian/changelog.sh CHANGELOG.md "$version" "$VALDRIN_RELEASE_DATE" \
    "$(sed -n 's/^Maintainer: //p' packaging/debian/control)" >"$work/debian/changelog"

DESTDIR=$(realpath "$work")/debian/valdrin cmake --install "$build" >/dev/null
# Stripped as dh_strip strips, of the notes and comments as well.
strip --remove-section=.comment --remove-section=.note "$root/usr/games/valdrin"
doc=$root/usr/share/doc/valdrin
install -d "$doc"
install -m 644 packaging/debian/copyright "$doc/copyright"
# The package is the game's own: its changelog is changelog.gz.
gzip -9n <"$work/debian/changelog" >"$doc/changelog.gz"
gzip -9n "$root/usr/share/man/man6/valdrin.6"
find "$root" -type d -exec chmod 755 {} +
find "$root" -type f -exec chmod 644 {} +
chmod 755 "$root/usr/games/valdrin"

mkdir -m 755 "$root/DEBIAN"
(cd "$work" && dpkg-shlibdeps -Tdebian/valdrin.substvars debian/valdrin/usr/games/valdrin \
    && dpkg-gencontrol -pvaldrin -Pdebian/valdrin -Tdebian/valdrin.substvars)
(cd "$root" && find usr -type f | LC_ALL=C sort | xargs md5sum >DEBIAN/md5sums)
chmod 644 "$root/DEBIAN/control" "$root/DEBIAN/md5sums"
find "$root" -newermt "@$SOURCE_DATE_EPOCH" -exec touch --no-dereference --date="@$SOURCE_DATE_EPOCH" {} +
dpkg-deb --root-owner-group -Zxz --build "$root" "$deb" >/dev/null

# --- The web bundle -------------------------------------------------------------
# The page's folder as the page build left it, under one top folder, in a
# fixed order with the release's day on every file.
top=valdrin-web-$version
bundle=$build/bundle
rm -rf "$bundle"
mkdir -p "$bundle"
cp -r build-web/page "$bundle/$top"
find "$bundle" -type d -exec chmod 755 {} +
find "$bundle" -type f -exec chmod 644 {} +
find "$bundle" -exec touch --no-dereference --date="@$SOURCE_DATE_EPOCH" {} +
(cd "$bundle" && find "$top" -type f | LC_ALL=C sort | TZ=UTC zip -X -D -q -9 "$OLDPWD/$zip" -@)

(cd "$dist" && sha256sum "${deb##*/}" "${zip##*/}" >SHA256SUMS)
ls -l "$deb" "$zip"

if [ -n "$run_tests" ]; then
    tests/release/run.sh "$dist" "$build"
fi
