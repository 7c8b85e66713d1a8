#!/usr/bin/env bash
# check_display_lists.sh TOOL RECORDED_DIR OUT_DIR
#
# Writes the display list of every screen with TOOL into OUT_DIR and
# compares each, byte for byte, with the one recorded in RECORDED_DIR; the
# first line that differs is shown. With VALDRIN_RECORD_TRACES=1 in the
# environment, OUT_DIR's lists replace the recorded ones instead. A change
# of look made on purpose records them anew with
#   cmake --build BUILD --target display-lists
# and the new files go into the same commit.
set -uo pipefail

tool=$1 recorded=$2 out=$3

rm -rf "$out"
mkdir -p "$out"
if ! "$tool" "$out"; then
    echo "check_display_lists: $tool failed" >&2
    exit 1
fi

if [ "${VALDRIN_RECORD_TRACES:-}" = 1 ]; then
    mkdir -p "$recorded"
    rm -f "$recorded"/*.txt
    cp "$out"/*.txt "$recorded"/
    exit 0
fi

status=0
for file in "$out"/*.txt; do
    name=$(basename "$file")
    if [ ! -f "$recorded/$name" ]; then
        echo "no recorded display list $recorded/$name" >&2
        status=1
        continue
    fi
    if ! cmp -s "$recorded/$name" "$file"; then
        line=$(cmp "$recorded/$name" "$file" 2>&1 | head -n1 | sed -n 's/.*line \([0-9]*\).*/\1/p')
        echo "the display list $name differs from $recorded/$name" >&2
        echo "  line ${line:-?} recorded: $(sed -n "${line:-1}p" "$recorded/$name")" >&2
        echo "  line ${line:-?} now:      $(sed -n "${line:-1}p" "$file")" >&2
        status=1
    fi
done
for file in "$recorded"/*.txt; do
    [ -f "$out/$(basename "$file")" ] || { echo "recorded $file belongs to no screen" >&2; status=1; }
done
if [ "$status" -ne 0 ]; then
    echo "  the new lists: $out" >&2
    echo "  if the change is meant: cmake --build BUILD --target display-lists" >&2
fi
exit $status
