#!/usr/bin/env bash
# replay_bench.sh NATIVE_RUNNER WEB_RUNNER_JS [ROUNDS]: figures, not a test.
# Plays every script of tests/scenarios 20 times over in one process (long
# enough for node to have compiled the game fully), natively and in the
# browser build under node, ROUNDS times each (5 unless given), alternating,
# and prints the median wall time of each and the browser build's speed as
# a share of the native one; also node's own start (the runner asked only
# for --help), which a page pays once, not per script.
set -euo pipefail
native=$1 web=$2 rounds=${3:-5}
root=$(cd "$(dirname "$0")/../.." && pwd)
one=("$root"/tests/scenarios/*.scn)
scripts=()
for ((k = 0; k < 20; ++k)); do scripts+=("${one[@]}"); done
files=$root/assets/files

seconds() {
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1 || { echo "replay_bench: $* failed" >&2; exit 1; }
    end=$(date +%s%N)
    echo "$(( (end - start) / 1000000 ))"
}
median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

n=() w=() s=()
for ((i = 0; i < rounds; ++i)); do
    n+=("$(seconds "$native" "${scripts[@]}" --files "$files")")
    w+=("$(seconds node "$web" "${scripts[@]}" --files "$files")")
    s+=("$(seconds node "$web" --help)")
done
native_ms=$(printf '%s\n' "${n[@]}" | median)
web_ms=$(printf '%s\n' "${w[@]}" | median)
start_ms=$(printf '%s\n' "${s[@]}" | median)
echo "replay of ${#one[@]} scripts 20 times over, median of $rounds rounds:"
echo "  native:           $native_ms ms"
echo "  browser build:    $web_ms ms under node (node's own start: $start_ms ms)"
awk -v n="$native_ms" -v w="$web_ms" -v s="$start_ms" 'BEGIN {
    printf "  speed:            %.2f of native; %.2f with node'"'"'s start left out (goal >= 0.5)\n", n / w, n / (w - s > 0 ? w - s : w) }'
