#!/usr/bin/python3
"""pack_pictures.py OUT FILE...: the page's pictures in one file,
so that the page fetches them in one go rather than one request each: the
length of an index as 4 bytes, little-endian; the index, JSON
[[name, size], ...]; then each file's bytes in the index's order."""
import json
import os
import struct
import sys


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    out, files = sys.argv[1], sys.argv[2:]
    index = json.dumps([[os.path.basename(f), os.path.getsize(f)] for f in files],
                       separators=(",", ":")).encode()
    with open(out + ".part", "wb") as pack:
        pack.write(struct.pack("<I", len(index)))
        pack.write(index)
        for f in files:
            with open(f, "rb") as one:
                pack.write(one.read())
    os.replace(out + ".part", out)


if __name__ == "__main__":
    main()
