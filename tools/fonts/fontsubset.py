#!/usr/bin/env python3
"""Makes the game's fonts: the Noto faces it draws with, cut down to the characters it shows.

The characters are gathered from every text file under content/ (the text tables, scenes,
templates, pages) and from the non-ASCII characters in the game's sources (the language names
the language screen writes in their own scripts), plus printable ASCII, Latin-1 and common
punctuation for names and numbers typed or downloaded at run time. Each face keeps the glyphs of
those characters that it has, with the layout tables needed to shape them (Arabic joining, Thai
marks). HarfBuzz's hb-subset does the cutting.

  fontsubset.py --content content --sources platform game ... --out build/content/fonts
  fontsubset.py --list-inputs ...   prints the files the characters come from (for the build)
"""

import argparse
import os
import subprocess
import sys
import tempfile

NOTO = "/usr/share/fonts/truetype/noto"
NOTO_CJK = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"

# (output file, source file, face index in the source). The collection's regional faces are
# split into one file each: a phone reads one small file per language, not the whole collection.
FACES = [
    ("NotoSans-Regular.ttf", f"{NOTO}/NotoSans-Regular.ttf", 0),
    ("NotoSansArabicUI-Regular.ttf", f"{NOTO}/NotoSansArabicUI-Regular.ttf", 0),
    ("NotoSansThaiUI-Regular.ttf", f"{NOTO}/NotoSansThaiUI-Regular.ttf", 0),
    ("NotoSansCJKjp-Regular.otf", NOTO_CJK, 0),
    ("NotoSansCJKkr-Regular.otf", NOTO_CJK, 1),
    ("NotoSansCJKsc-Regular.otf", NOTO_CJK, 2),
    ("NotoSansCJKtc-Regular.otf", NOTO_CJK, 3),
    ("NotoSansCJKhk-Regular.otf", NOTO_CJK, 4),
]

# Always kept, whatever the texts use today: the alphabets of the game's languages whole (a
# player's name, a downloaded headline, a shaper that decomposes Thai SARA AM into two marks),
# the kana, and common punctuation. Only the ideographs and Hangul syllables, thousands each,
# are cut to the texts.
ALWAYS = [
    (0x20, 0x7E), (0xA0, 0x24F),      # Latin, Latin-1, Latin Extended-A and -B
    (0x300, 0x36F),                   # combining marks
    (0x370, 0x3FF), (0x400, 0x4FF),   # Greek, Cyrillic
    (0x600, 0x6FF),                   # Arabic
    (0xE00, 0xE7F),                   # Thai
    (0x1E00, 0x1EFF),                 # Latin Extended Additional (Vietnamese)
    (0x2000, 0x206F),                 # general punctuation, zero-width space and joiners
    (0x20A0, 0x20BF), (0x2122, 0x2122), (0x25A1, 0x25A1),
    (0x3000, 0x30FF),                 # CJK punctuation, hiragana, katakana
    (0xFF01, 0xFF5E), (0xFFFD, 0xFFFD),  # full-width forms, the replacement character
]

TEXT_SUFFIXES = {".json", ".xml", ".txt", ".md", ".html"}
SOURCE_SUFFIXES = {".cpp", ".h"}


def content_files(content):
    for root, dirs, files in os.walk(content):
        dirs[:] = sorted(d for d in dirs if d != "fonts")
        for name in sorted(files):
            if os.path.splitext(name)[1] in TEXT_SUFFIXES:
                yield os.path.join(root, name)


def source_files(folders):
    for folder in folders:
        for root, dirs, files in os.walk(folder):
            dirs.sort()
            for name in sorted(files):
                if os.path.splitext(name)[1] in SOURCE_SUFFIXES:
                    yield os.path.join(root, name)


def gather(content, sources):
    chars = set()
    for lo, hi in ALWAYS:
        chars.update(range(lo, hi + 1))
    for path in content_files(content):
        with open(path, encoding="utf-8", errors="ignore") as f:
            chars.update(ord(c) for c in f.read())
    for path in source_files(sources):
        with open(path, encoding="utf-8", errors="ignore") as f:
            chars.update(ord(c) for c in f.read() if ord(c) > 0x7E)
    # Controls and the byte-order mark are never drawn.
    return sorted(c for c in chars if c >= 0x20 and c != 0xFEFF and not (0x7F <= c < 0xA0) and not 0xD800 <= c < 0xE000)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--content", required=True)
    ap.add_argument("--sources", nargs="*", default=[])
    ap.add_argument("--out")
    ap.add_argument("--hb-subset", default="hb-subset")
    ap.add_argument("--list-inputs", action="store_true")
    args = ap.parse_args()

    if args.list_inputs:
        for path in list(content_files(args.content)) + list(source_files(args.sources)):
            print(path)
        return 0
    if not args.out:
        ap.error("--out is needed")

    codepoints = gather(args.content, args.sources)
    os.makedirs(args.out, exist_ok=True)
    with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as f:
        f.write(",".join(f"{c:X}" for c in codepoints))
        unicodes = f.name
    try:
        for out, source, index in FACES:
            if not os.path.exists(source):
                print(f"fontsubset: {source} is missing (scripts/setup.sh installs the Noto fonts)", file=sys.stderr)
                return 1
            target = os.path.join(args.out, out)
            # Every shaping feature stays: the subset must shape exactly as the whole face does.
            cmd = [args.hb_subset, f"--face-index={index}", f"--unicodes-file={unicodes}", "--layout-features=*",
                   "--name-IDs=*", "--name-languages=*", "--notdef-outline", f"--output-file={target}.part", source]
            r = subprocess.run(cmd, capture_output=True, text=True)
            if r.returncode != 0:
                print(f"fontsubset: {' '.join(cmd)} failed:\n{r.stderr}", file=sys.stderr)
                return 1
            os.replace(f"{target}.part", target)
    finally:
        os.unlink(unicodes)
    return 0


if __name__ == "__main__":
    sys.exit(main())
