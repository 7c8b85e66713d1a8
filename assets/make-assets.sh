#!/bin/bash
# Rebuilds every picture, pointer, sound and piece of music of Valdrin from
# the sources under assets/src, as listed in assets/manifest.tsv:
#   src/pictures/NAME.svg    drawings, rendered at each size the manifest asks for
#                            (icons/WxH/NAME.png: the desktop icon, kept as drawn)
#   src/tools/pack_icon.py   writes .ico and .cur files from rendered images
#   src/sounds/synth.py      synthesises the .wav sound effects
#   src/music/NAME.abc       the music, turned into General MIDI by abc2midi
# Tools (Debian packages): librsvg2-bin, imagemagick, abcmidi, python3, fontconfig,
# fonts-dejavu-core; ../scripts/install-deps.sh --assets installs those missing.
#
# usage: make-assets.sh [--contact SHEET.png] [FILE...]
#   FILE...   rebuild only these manifest entries (e.g. pictures/button_ok.jpg)
#   --contact also draws every picture onto one contact sheet
set -euo pipefail
cd "$(dirname "$0")"

contact=
if [ "${1:-}" = --contact ]; then
  contact=$(realpath -m "$2")
  shift 2
fi
only=("$@")

../scripts/install-deps.sh --assets

for tool in rsvg-convert convert montage abc2midi python3 fc-match; do
  command -v "$tool" >/dev/null || { echo "make-assets: $tool is missing" >&2; exit 1; }
done
# The lettering of the pictures is set in DejaVu Sans (Debian: fonts-dejavu-core).
case $(fc-match -f '%{family}' 'DejaVu Sans:bold' 2>/dev/null) in
  *DejaVu*) ;;
  *) echo "make-assets: the font DejaVu Sans is missing (fonts-dejavu-core)" >&2; exit 1 ;;
esac
for f in "${only[@]}"; do
  cut -f1 manifest.tsv | grep -qxF -- "$f" || { echo "make-assets: $f is not in manifest.tsv" >&2; exit 1; }
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export LC_ALL=C SOURCE_DATE_EPOCH=946684800

wanted() {
  [ ${#only[@]} -eq 0 ] && return 0
  local f
  for f in "${only[@]}"; do [ "$f" = "$1" ] && return 0; done
  return 1
}

# render BASE WIDTH HEIGHT: draws src/pictures/BASE.svg at that size into a PNG
render() {
  local png=$tmp/$1-$2x$3.png
  rsvg-convert -w "$2" -h "$3" "src/pictures/$1.svg" -o "$png"
  echo "$png"
}

opaque=(-background white -alpha remove -alpha off)

while IFS=$'\t' read -r file kind size detail _; do
  case $file in '#'* | '') continue ;; esac
  wanted "$file" || continue
  base=$(basename "${file%.*}")
  w=${size%x*}
  h=${size#*x}
  case $kind in
    bmp)
      convert "$(render "$base" "$w" "$h")" "${opaque[@]}" -type TrueColor BMP3:"$file" ;;
    jpeg)
      convert "$(render "$base" "$w" "$h")" "${opaque[@]}" -strip -quality 92 \
        -sampling-factor 1x1 "$file" ;;
    gif)
      # One colour of the palette is transparent: pixels less than half covered.
      convert "$(render "$base" "$w" "$h")" -channel A -threshold 50% +channel \
        +dither -colors 255 -strip "$file" ;;
    png)
      mkdir -p "$(dirname "$file")"
      cp "$(render "$base" "$w" "$h")" "$file" ;;
    ico | cur)
      hotspot=()
      images=()
      for part in $detail; do
        case $part in
          hotspot=*) hotspot=(--hotspot "${part#hotspot=}") ;;
          images=*)
            IFS=, read -ra list <<<"${part#images=}"
            for image in "${list[@]}"; do
              IFS=x read -r iw ih bpp <<<"$image"
              images+=("$(render "$base" "$iw" "$ih"):$bpp")
            done ;;
        esac
      done
      python3 src/tools/pack_icon.py "${hotspot[@]}" "$file" "${images[@]}" ;;
    wav)
      python3 src/sounds/synth.py "$base" "$file" ;;
    mid)
      abc2midi "src/music/$base.abc" -o "$file" >/dev/null ;;
    *)
      echo "make-assets: $file: unknown kind $kind" >&2
      exit 1 ;;
  esac
  echo "made $file"
done <manifest.tsv

if [ -n "$contact" ]; then
  # Small pictures are enlarged two or three times, pixel for pixel.
  tiles=()
  n=0
  while IFS=$'\t' read -r file kind size detail _; do
    case $kind in bmp | jpeg | gif | ico | cur) ;; *) continue ;; esac
    n=$((n + 1))
    tile=$tmp/tile-$n.png
    case $kind in ico | cur) src="${file}[0]" ;; *) src=$file ;; esac
    if [ "${size%x*}" -le 64 ]; then
      convert "$src" -scale 300% "$tile"
    elif [ "${size%x*}" -le 140 ]; then
      convert "$src" -scale 200% "$tile"
    else
      convert "$src" "$tile"
    fi
    tiles+=(-label "$(basename "$file") $size" "$tile")
  done <manifest.tsv
  montage -font DejaVu-Sans -background '#7f7f7f' -fill white -pointsize 10 "${tiles[@]}" \
    -tile 6x -geometry '340x260>+4+4' "$contact"
  echo "contact sheet $contact"
fi
