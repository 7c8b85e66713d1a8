#!/usr/bin/python3
"""fonts_test.py PAGE_FONTS_DIR FULL_FONT...: the page's cut fonts keep
every letter of the game's sources (its texts, English and Czech) that the
full fonts they come from have, and their kerning."""
import os
import sys

from fontTools.ttLib import TTFont

root = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..')
letters = set()
for folder in ('src', 'web'):
    for where, _, files in os.walk(os.path.join(root, folder)):
        for name in files:
            if name.endswith(('.cpp', '.h', '.html', '.js')):
                with open(os.path.join(where, name), encoding='utf-8') as f:
                    letters.update(f.read())
letters = {c for c in letters if c.isprintable()}

failed = False
for full in sys.argv[2:]:
    name = os.path.splitext(os.path.basename(full))[0]
    cut = TTFont(os.path.join(sys.argv[1], name + '.woff2'))
    whole = TTFont(full)
    had = {c for c in letters if ord(c) in whole.getBestCmap()}
    lost = sorted(c for c in had if ord(c) not in cut.getBestCmap())
    kerning = 'GPOS' not in whole or 'GPOS' in cut
    print(f'{name}: {len(had) - len(lost)} of the {len(had)} letters it has kept'
          + (f', lost: {"".join(lost)}' if lost else '') + ('' if kerning else ', its kerning lost'))
    failed |= bool(lost) or not kerning
sys.exit(1 if failed else 0)
