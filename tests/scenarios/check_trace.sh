#!/usr/bin/env bash
# check_trace.sh SCENARIO_TOOL SCRIPT FILES_DIR RECORDED OUT
#
# Plays SCRIPT with SCENARIO_TOOL, writing its trace to OUT, and compares it
# byte for byte with the trace RECORDED earlier; the first line that differs
# is shown. With VALDRIN_RECORD_TRACES=1 in the environment, OUT replaces
# RECORDED instead. A change to the game that alters a trace on purpose
# re-records them all with
#   cmake --build BUILD --target scenario-traces
# and the new files go into the same commit.
set -uo pipefail

tool=$1 script=$2 files=$3 recorded=$4 out=$5

mkdir -p "$(dirname "$out")"
"$tool" "$script" --files "$files" --trace "$out" >/dev/null 2>"$out.stderr"
status=$?
# 1 only says an expectation failed, which the scenario's own test reports;
# the trace is still whole.
if [ "$status" -ne 0 ] && [ "$status" -ne 1 ]; then
    echo "check_trace: $tool $script failed ($status):" >&2
    cat "$out.stderr" >&2
    exit 1
fi

if [ "${VALDRIN_RECORD_TRACES:-}" = 1 ]; then
    mkdir -p "$(dirname "$recorded")"
    cp "$out" "$recorded"
    exit 0
fi

if [ ! -f "$recorded" ]; then
    echo "no recorded trace $recorded; record it with: cmake --build BUILD --target scenario-traces" >&2
    exit 1
fi
if cmp -s "$recorded" "$out"; then
    exit 0
fi

where=$(cmp "$recorded" "$out" 2>&1 | head -n1)
line=$(printf '%s\n' "$where" | sed -n 's/.*line \([0-9]*\).*/\1/p')
echo "the trace of $script differs from $recorded" >&2
case $where in
*"EOF on $recorded"*)
    echo "  it goes on after the recorded line $line: $(sed -n "$((line + 1))p" "$out")" >&2 ;;
*"EOF on $out"*)
    echo "  it ends after line $line; recorded next: $(sed -n "$((line + 1))p" "$recorded")" >&2 ;;
*)
    echo "  line $line recorded: $(sed -n "${line}p" "$recorded")" >&2
    echo "  line $line now:      $(sed -n "${line}p" "$out")" >&2 ;;
esac
echo "  the whole new trace: $out" >&2
echo "  if the change is meant: cmake --build BUILD --target scenario-traces" >&2
exit 1
