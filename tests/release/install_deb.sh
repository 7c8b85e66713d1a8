#!/usr/bin/env bash
# install_deb.sh DEB: installs the Debian package with apt as a player
# would, plays the installed game to the menu with its music heard on a
# private X server, then removes and purges the package and checks that
# none of its files is left. Needs root (or sudo without a password): a
# machine where neither is at hand skips it, and says so. A valdrin
# installed before is purged first; the package is purged again whatever
# happens.
set -euo pipefail
here=$(realpath "$(dirname "$0")")
deb=$(realpath "$1")

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    if sudo -n true 2>/dev/null; then
        sudo_cmd=(sudo -n)
    else
        echo "install_deb: skipped: installing a package needs root or sudo without a password"
        exit 0
    fi
fi
as_root() { "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive "$@"; }
# apt waits a bounded time for another apt or dpkg to finish.
apt_get() { as_root apt-get -o DPkg::Lock::Timeout=120 -y -q "$@" >>"$work/apt.log" 2>&1; }
installed() { dpkg-query -W -f='${db:Status-Status}' valdrin 2>/dev/null | grep -qvx 'not-installed'; }

work=$(mktemp -d)
cleanup() {
    local status=$?
    if installed; then
        apt_get purge valdrin || true
    fi
    [ $status -eq 0 ] || { echo "--- apt" >&2; tail -n 30 "$work/apt.log" >&2 || true; }
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "install_deb: $*" >&2; exit 1; }

if installed; then
    echo "install_deb: purging the valdrin installed before"
    apt_get purge valdrin || fail "could not purge the valdrin installed before"
fi

# apt, not dpkg: what the package depends on must be satisfiable.
apt_get install --no-install-recommends "$deb" \
    || fail "apt-get install $deb failed"
dpkg-query -L valdrin >"$work/files"
version=$(dpkg-deb -f "$deb" Version)
[ "$(dpkg-query -W -f='${Version}' valdrin)" = "$version" ] || fail "the installed valdrin is not $version"
[ "$(PATH=/usr/bin:/usr/games command -v valdrin)" = /usr/games/valdrin ] || fail "no valdrin on the games' PATH"

# Played as the player who installed it: from an empty folder, with a home
# of its own, sound written to a file.
mkdir -p "$work/home" "$work/elsewhere"
HOME=$work/home "$here/../sdl/with-xvfb.sh" "$here/play_installed.sh" /usr/games/valdrin "$work/elsewhere" \
    || fail "the installed game did not play"
[ -z "$(ls -A "$work/elsewhere")" ] || fail "the game left files in the folder it was started from: $(ls -A "$work/elsewhere")"

# Removed, then purged: every file of the package is gone, and a folder is
# left only when another package owns it too.
check_gone() {
    local path
    while read -r path; do
        [ "$path" != /. ] || continue
        [ -e "$path" ] || [ -L "$path" ] || continue
        if [ -d "$path" ] && [ ! -L "$path" ] && dpkg-query -S "$path" >/dev/null 2>&1; then
            continue
        fi
        fail "$1 left $path behind"
    done <"$work/files"
}
apt_get remove valdrin || fail "apt-get remove valdrin failed"
check_gone "apt-get remove"
# A package without configuration files is forgotten on removal already.
if installed; then
    apt_get purge valdrin || fail "apt-get purge valdrin failed"
fi
installed && fail "valdrin is still known to dpkg after the purge"
check_gone "apt-get purge"
echo "install_deb: valdrin $version installed with apt, played to the menu with music, removed without a trace"
