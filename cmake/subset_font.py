#!/usr/bin/env python3
"""Writes the font the game ships: only the glyphs its texts can use.

The set is printable ASCII, Latin-1 (the accents of Portuguese and Spanish), the replacement
character (what a malformed byte decodes to) and every other character the game's sources spell,
as UTF-8 or as a \\u escape: a new text with a new letter brings its glyph along by itself.
Hinting is dropped: the rasterizer reads only the outlines.

usage: subset_font.py FONT OUT SOURCE_DIR
"""
import os
import re
import sys

from fontTools import subset

BASE = set(range(0x20, 0x7F)) | set(range(0xA0, 0x100)) | {0xFFFD}
ESCAPE = re.compile(r"\\u([0-9A-Fa-f]{4})|\\U([0-9A-Fa-f]{8})")


def used_code_points(source_dir):
    points = set()
    for folder, _, files in sorted(os.walk(source_dir)):
        for name in sorted(files):
            if not name.endswith((".cpp", ".hpp")):
                continue
            with open(os.path.join(folder, name), encoding="utf-8") as f:
                text = f.read()
            points.update(ord(c) for c in text if ord(c) > 0x7F)
            for short, long in ESCAPE.findall(text):
                points.add(int(short or long, 16))
    return points


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    font_path, out_path, source_dir = sys.argv[1:]
    options = subset.Options()
    options.hinting = False
    options.drop_tables += ["FFTM"]
    font = subset.load_font(font_path, options)
    sub = subset.Subsetter(options)
    sub.populate(unicodes=sorted(BASE | used_code_points(source_dir)))
    sub.subset(font)
    tmp = out_path + ".tmp"
    subset.save_font(font, tmp, options)
    # Rewritten only when it changed, so a source edit that brings no new letter rebuilds nothing.
    with open(tmp, "rb") as f:
        new = f.read()
    try:
        with open(out_path, "rb") as f:
            same = f.read() == new
    except OSError:
        same = False
    if same:
        os.remove(tmp)
    else:
        os.replace(tmp, out_path)


if __name__ == "__main__":
    main()
