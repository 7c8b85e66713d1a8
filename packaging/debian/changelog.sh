#!/usr/bin/env bash
# changelog.sh CHANGELOG.md VERSION DATE MAINTAINER: writes the Debian
# changelog of the package from CHANGELOG.md, one entry a release, newest
# first. Fails unless the newest release there is VERSION of DATE, so that
# no package goes out with a changelog of another release.
set -euo pipefail
changelog=$1 version=$2 date=$3 maintainer=$4

top=$(grep -m1 -E '^## \[[0-9]' "$changelog" || true)
[ "$top" = "## [$version] - $date" ] \
    || { echo "$0: $changelog's newest release is '$top', not '## [$version] - $date'" >&2; exit 1; }

# Headings within a release are left out; each item becomes one "*" item,
# its wrapped lines kept.
awk -v maintainer="$maintainer" '
    function close_entry() {
        if (open) printf "\n -- %s  %s\n", maintainer, stamp
        open = 0
    }
    /^## \[[0-9]/ {
        close_entry()
        v = $2; gsub(/[][]/, "", v)
        cmd = "date -u -R -d " $4; cmd | getline stamp; close(cmd)
        printf "%svaldrin (%s) unstable; urgency=medium\n\n", (entries++ ? "\n" : ""), v
        open = 1
        next
    }
    /^## / { close_entry(); next }
    open && /^- / { print "  * " substr($0, 3); next }
    open && /^  [^ ]/ { print "    " substr($0, 3); next }
    END { close_entry() }
' "$changelog"
