#!/usr/bin/env python3
"""Packs rendered PNG images into a Windows icon (.ico) or cursor (.cur) file.

Every image is stored as a classic BITMAPINFOHEADER entry (never PNG), with
its colour bitmap (4, 8 or 32 bits per pixel) followed by the 1-bit AND mask,
so that any icon reader, old or new, can show it.

usage: pack_icon.py [--hotspot X,Y] OUT IMAGE.png:BPP [IMAGE.png:BPP ...]

With --hotspot the file becomes a cursor and every directory entry carries
the hot spot in place of planes and bit count.  ImageMagick's convert reads
the PNGs and reduces 4- and 8-bit images to 16 or 256 colours.
"""
import struct
import subprocess
import sys


def magick(*args):
    return subprocess.run(["convert", *args], check=True, stdout=subprocess.PIPE).stdout


def size_of(png):
    w, h = magick(png, "-format", "%w %h", "info:").split()
    return int(w), int(h)


def rows_up(pixels, w, h):
    """Bitmap rows run from the bottom of the picture to the top."""
    return [pixels[y * w:(y + 1) * w] for y in range(h - 1, -1, -1)]


def pad4(data):
    return data + b"\0" * (-len(data) % 4)


def and_mask(alpha, w, h):
    out = b""
    for row in rows_up(alpha, w, h):
        bits = bytearray((w + 7) // 8)
        for x, a in enumerate(row):
            if a < 128:
                bits[x // 8] |= 0x80 >> (x % 8)
        out += pad4(bytes(bits))
    return out


def indexed(png, bpp):
    """Palette and pixel indices; transparent pixels use pure black."""
    ncolours = 1 << bpp
    rgb = magick(png, "-background", "black", "-alpha", "remove", "-alpha", "off",
                 "+dither", "-colors", str(ncolours), "-depth", "8", "rgb:-")
    colours = [rgb[i:i + 3] for i in range(0, len(rgb), 3)]
    palette = sorted(set(colours))
    if len(palette) > ncolours:
        sys.exit(f"{png}: {len(palette)} colours do not fit {bpp} bits")
    # The darkest colour becomes pure black, the colour of transparent pixels.
    darkest = min(palette, key=sum)
    black = b"\0\0\0"
    palette = [black if c == darkest else c for c in palette]
    index = {c: i for i, c in enumerate(palette)}
    index[darkest] = index[black]
    return palette, [index[c] for c in colours]


def entry(png, bpp):
    w, h = size_of(png)
    rgba = magick(png, "-depth", "8", "rgba:-")
    alpha = [rgba[i + 3] for i in range(0, len(rgba), 4)]
    if bpp == 32:
        palette = []
        px = [bytes((0, 0, 0, 0)) if a == 0 else bytes((rgba[i + 2], rgba[i + 1], rgba[i], a))
              for a, i in zip(alpha, range(0, len(rgba), 4))]
        xor = b"".join(b"".join(row) for row in rows_up(px, w, h))
    elif bpp in (4, 8):
        palette, idx = indexed(png, bpp)
        black = palette.index(b"\0\0\0")
        idx = [black if a < 128 else i for a, i in zip(alpha, idx)]
        xor = b""
        for row in rows_up(idx, w, h):
            if bpp == 8:
                xor += pad4(bytes(row))
            else:
                row = row + [0] * (len(row) % 2)
                xor += pad4(bytes((row[i] << 4) | row[i + 1] for i in range(0, len(row), 2)))
        palette = palette + [b"\0\0\0"] * ((1 << bpp) - len(palette))
    else:
        sys.exit(f"unsupported bit count {bpp}")
    pal = b"".join(bytes((c[2], c[1], c[0], 0)) for c in palette)
    mask = and_mask(alpha, w, h)
    header = struct.pack("<IiiHHIIiiII", 40, w, 2 * h, 1, bpp, 0, len(xor) + len(mask), 0, 0, 0, 0)
    return w, h, bpp, header + pal + xor + mask


def main(argv):
    hotspot = None
    if argv[0] == "--hotspot":
        hotspot = tuple(int(v) for v in argv[1].split(","))
        argv = argv[2:]
    out, images = argv[0], argv[1:]
    entries = []
    for image in images:
        png, bpp = image.rsplit(":", 1)
        entries.append(entry(png, int(bpp)))
    offset = 6 + 16 * len(entries)
    head = struct.pack("<HHH", 0, 2 if hotspot else 1, len(entries))
    body = b""
    for w, h, bpp, data in entries:
        colours = 16 if bpp == 4 else 0
        if hotspot:
            a, b = hotspot
        else:
            a, b = 1, bpp
        head += struct.pack("<BBBBHHII", w % 256, h % 256, colours, 0, a, b, len(data), offset + len(body))
        body += data
    with open(out, "wb") as f:
        f.write(head + body)


if __name__ == "__main__":
    main(sys.argv[1:])
