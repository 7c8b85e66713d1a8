#!/usr/bin/env bash
# Fuzzes one reader of the game's files with libFuzzer.
#
#   tests/fuzz/run.sh TARGET SECONDS      fuzz TARGET that long (long runs: 600, 3600, ...)
#   tests/fuzz/run.sh --list              the targets
#   tests/fuzz/run.sh --build             only build them
#   tests/fuzz/run.sh [--build-dir DIR] [--no-build] TARGET SECONDS
#
# The targets are built by clang in DIR (default: build/fuzz), apart from the
# game's own build. Seeds are the game's own files, copied afresh to
# DIR/seeds/TARGET on every run; what the fuzzer learns grows in
# DIR/corpus/TARGET, and an input that breaks a reader is kept in
# DIR/crashes/TARGET/. Replay one with: DIR/fuzz_TARGET FILE
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build_dir=$root/build/fuzz
build=yes
build_only=no
target=
seconds=

usage() { sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2; }
targets() { (cd "$here" && ls -- *_fuzz.cpp | sed 's/_fuzz\.cpp$//'); }

while [ $# -gt 0 ]; do
    case $1 in
    --build-dir) build_dir=$2; shift 2 ;;
    --no-build) build=no; shift ;;
    --build) build_only=yes; shift ;;
    --list) targets; exit 0 ;;
    -h|--help) usage ;;
    -*) usage ;;
    *) if [ -z "$target" ]; then target=$1; elif [ -z "$seconds" ]; then seconds=$1; else usage; fi; shift ;;
    esac
done
if [ $build_only = no ]; then
    [ -n "$target" ] && [ -n "$seconds" ] || usage
    [ -f "$here/${target}_fuzz.cpp" ] || { echo "run.sh: no target '$target'; there are: $(targets | tr '\n' ' ')" >&2; exit 2; }
    [[ $seconds =~ ^[0-9]+$ ]] && [ "$seconds" -gt 0 ] || { echo "run.sh: SECONDS must be a whole number above 0" >&2; exit 2; }
fi

if [ $build = yes ]; then
    clang=${VALDRIN_FUZZ_CLANG:-$(command -v clang++ || command -v clang++-14 || true)}
    if [ -z "$clang" ]; then
        echo "run.sh: no clang++; install clang and libclang-rt-14-dev (scripts/install-deps.sh --tests)" >&2
        exit 1
    fi
    launcher=()
    command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    if [ ! -f "$build_dir/CMakeCache.txt" ]; then
        cmake -S "$here/clang" -B "$build_dir" -DCMAKE_CXX_COMPILER="$clang" "${launcher[@]}" >/dev/null
    fi
    if [ $build_only = yes ]; then
        cmake --build "$build_dir" -j2
        exit 0
    fi
    cmake --build "$build_dir" --target "fuzz_$target" -j2 | grep -v '^\[' || true
fi
program=$build_dir/fuzz_$target
[ -x "$program" ] || { echo "run.sh: $program is not built" >&2; exit 1; }

# The seeds: the game's files of the target's kind.
seeds=$build_dir/seeds/$target
rm -rf "$seeds"
mkdir -p "$seeds" "$build_dir/corpus/$target" "$build_dir/crashes/$target"
game_files() {
    local pattern
    for pattern in "$@"; do
        find "$root/assets" "$root/tests/sdl/fixtures" "$root/tests/sound/fixtures" -type f -iname "$pattern"
    done
}
copy_seeds() { game_files "$@" | while read -r f; do cp "$f" "$seeds/"; done; }
# The game has no PNG files of its own: its BMPs as PNG, when ImageMagick is there.
png_seeds() {
    command -v convert >/dev/null || return 0
    game_files '*.bmp' | while read -r f; do
        convert "$f" "$seeds/$(basename "${f%.*}").png" 2>/dev/null || true
    done
}
# An icon whose one image is PNG-compressed, which the icon reader handles
# apart from the others.
le16() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $(($1 >> 8 & 255)))"; }
le32() { le16 $(($1 & 65535)); le16 $(($1 >> 16)); }
png_icon() {
    local png=$1 size
    size=$(stat -c %s "$png")
    { le16 0; le16 1; le16 1; printf '\x00\x00\x00\x00'; le16 1; le16 32; le32 "$size"; le32 22; cat "$png"; } \
        >"$seeds/$(basename "${png%.*}")_png.ico"
}
max_len=()
case $target in
icon)
    copy_seeds '*.ico' '*.cur'
    png_seeds
    for png in "$seeds"/*.png; do [ -f "$png" ] && png_icon "$png" && rm "$png"; done
    ;;
gif) copy_seeds '*.gif' ;;
bmp) copy_seeds '*.bmp' ;;
jpeg) copy_seeds '*.jpg' '*.jpeg' ;;
png) png_seeds ;;
picture) copy_seeds '*.bmp' '*.gif' '*.jpg' '*.ico' '*.cur' '*.svg'; png_seeds ;;
wave) copy_seeds '*.wav'; max_len=(-max_len=16384) ;;
midi) copy_seeds '*.mid' '*.midi' ;;
esac

echo "fuzzing $target for $seconds s from $(ls "$seeds" | wc -l) seeds"
status=0
# SDL_image, libpng, libjpeg and SDL's WAV reader are not instrumented: to
# the fuzzer every well-formed file looks alike. So the seeds stay in the
# corpus whole, and every input is as likely to be crossed with another.
"$program" -max_total_time="$seconds" -timeout=20 -print_final_stats=1 "${max_len[@]}" \
    -keep_seed=1 -cross_over_uniform_dist=1 \
    -artifact_prefix="$build_dir/crashes/$target/" "$build_dir/corpus/$target" "$seeds" || status=$?
if [ $status -ne 0 ]; then
    echo "run.sh: $target found a fault; replay it with: $program $build_dir/crashes/$target/FILE" >&2
fi
exit $status
