#!/usr/bin/env bash
# run.sh DIST BUILD: checks the release scripts/release.sh made in DIST from
# the build in BUILD: the versions agree, lintian finds no error and no
# warning in the package, the package installs, plays and goes (as root),
# and the web bundle plays from a plain static server.
set -euo pipefail
here=$(realpath "$(dirname "$0")")
dist=$(realpath "$1")
build=$2
# shellcheck source=/dev/null
source "$build/version.env"
version=$VALDRIN_VERSION
deb=$dist/valdrin_${version}_$(dpkg --print-architecture).deb

# step NAME COMMAND...: runs one check, timed.
step() {
    local name=$1 start=$SECONDS
    shift
    "$@"
    echo "release test: $name passed in $(( SECONDS - start )) s"
}

# Informational tags are shown too; errors and warnings fail. lintian warns
# when run as root, which CI is: that line is not about the package.
lintian_check() {
    local status=0 out
    out=$(lintian --fail-on error,warning --display-info "$deb" 2>&1) || status=$?
    grep -v '^running with root privileges is not recommended!$' <<<"$out" || true
    return $status
}
step versions "$here/versions.sh" "$dist" "$version" "$VALDRIN_RELEASE_DATE" "$here/../../CHANGELOG.md"
step lintian lintian_check
step "package installed" "$here/install_deb.sh" "$deb"
step "web bundle" /usr/bin/python3 "$here/web_bundle.py" "$dist/valdrin-web-$version.zip" "$version"
echo "release test: all passed"
