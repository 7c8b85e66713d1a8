#!/usr/bin/env bash
# versions.sh DIST VERSION DATE CHANGELOG: every place that names the
# release names VERSION of DATE (the top CMakeLists.txt's): the files'
# names and checksums, the package's control, the installed program, its
# AppStream file, manual page and changelog, the page's version.json, and
# CHANGELOG.md's newest release.
set -euo pipefail
dist=$1 version=$2 date=$3 changelog=$4
arch=$(dpkg --print-architecture)
deb=$dist/valdrin_${version}_$arch.deb
zip=$dist/valdrin-web-$version.zip
top=valdrin-web-$version

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "versions: $*" >&2; exit 1; }

for file in "$deb" "$zip" "$dist/SHA256SUMS"; do
    [ -f "$file" ] || fail "no $file"
done
(cd "$dist" && sha256sum --check --quiet --strict SHA256SUMS) || fail "SHA256SUMS does not hold"
[ "$(wc -l <"$dist/SHA256SUMS")" -eq 2 ] || fail "SHA256SUMS names other files than the two"

dpkg-deb -x "$deb" "$work/root"
program=$work/root/usr/games/valdrin
metainfo=$work/root/usr/share/metainfo/org.valdrin.valdrin.metainfo.xml
stamp=$(date -u -R -d "$date")

# Each place: what it says, and the line it must say.
checks=(
    "package control|$(dpkg-deb -f "$deb" Package Version Architecture | tr '\n' ' ')|Package: valdrin Version: $version Architecture: $arch "
    "program|$("$program" --version)|valdrin $version"
    "AppStream release|$(grep -o '<release [^>]*>' "$metainfo")|<release version=\"$version\" date=\"$date\"/>"
    "manual page|$(zcat "$work/root/usr/share/man/man6/valdrin.6.gz" | grep '^\.TH')|.TH VALDRIN 6 \"$date\" \"Valdrin $version\" \"Games\""
    "package changelog|$(zcat "$work/root/usr/share/doc/valdrin/changelog.gz" | head -n1)|valdrin ($version) unstable; urgency=medium"
    "package changelog's day|$(zcat "$work/root/usr/share/doc/valdrin/changelog.gz" | grep -m1 '^ -- ' | sed 's/.*>  //')|$stamp"
    "page's version.json|$(unzip -p "$zip" "$top/version.json")|{\"version\":\"$version\",\"date\":\"$date\"}"
    "CHANGELOG.md's newest release|$(grep -m1 -E '^## \[[0-9]' "$changelog")|## [$version] - $date"
)
for check in "${checks[@]}"; do
    IFS='|' read -r what got want <<<"$check"
    [ "$got" = "$want" ] || fail "the $what says '$got', not '$want'"
done
echo "versions: $version of $date everywhere (${#checks[@]} places)"
