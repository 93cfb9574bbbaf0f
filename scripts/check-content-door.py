#!/usr/bin/env python3
"""Fails when the game's code opens a file other than through ContentFile.

On a phone the content (content/ here) lives inside the installed package, where only SDL's
file streams reach it: a plain open, stream or directory walk works on the desktop and fails on
the phone. So every file opening in the game's code is either ContentFile itself or one of the
modules below, which handle the player's private files (Paths::dataDir()) or files a developer
names, each allowed only the ways of opening it is listed with.

  scripts/check-content-door.py [ROOT]
"""

import os
import re
import sys

from cppsources import cpp_sources

# The folders whose code the game is made of.
GAME_FOLDERS = ["platform", "game", "shell", "frontend", "ui", "remote", "ads", "tools/art"]

DOOR = "platform/core/ContentFile.cpp"

# Modules that open files other than content: why each may, and the ways it may.
PRIVATE = {
    "platform/io/FileRead.h": ("reads private files whole", r"readWholeFile"),
    "platform/io/FileRead.cpp": ("reads private files whole", r"::open|readWholeFile"),
    "platform/io/PrivateFiles.cpp": ("the private files folder", r"::open|readWholeFile|exists|is_regular_file"),
    "platform/io/XmlDocument.cpp": ("parses downloaded XML kept in the private folder", r"readWholeFile|loadFile"),
    "platform/store/Prefs.cpp": ("the settings store in the private folder", r"fstream|exists|file_size|sqlite3_open"),
    "platform/services/LocalNotifications.cpp": ("pending notifications in the private folder", r"readWholeFile"),
    "platform/app/Application.cpp": ("the console script named by --script", r"ifstream"),
    "remote/ZAROMoreGames.cpp": ("the downloaded cross-promotion file", r"XmlDocument::loadFile"),
    "tools/art/artdump.cpp": ("the developer's dump of the generated art, written to a folder they name",
                              r"fstream"),
}

# Ways of opening, reading or walking files other than ContentFile.
OPENERS = re.compile(
    r"\b(?:std::)?[io]?fstream\b|\bfopen\s*\(|(?<![\w.>])::open\s*\(|\bSDL_RWFromFile\b|\bSDL_LoadFile\b|"
    r"\bSDL_LoadWAV\b|\bhb_blob_create_from_file|\bFT_New_Face\b|\bstbi_load(?:_from_file)?\s*\(|"
    r"\bstbi_info\s*\(|\bdirectory_iterator\b|\bfilesystem::exists\b|\bfs::exists\b|\bis_regular_file\b|"
    r"\bfile_size\s*\(|\breadWholeFile\s*\(|\bXmlDocument::loadFile\b|\bsqlite3_open")


def strip_comments(text):
    # Comments may describe other ways of opening files; only code counts.
    text = re.sub(r"/\*.*?\*/", lambda m: "\n" * m.group(0).count("\n"), text, flags=re.S)
    return "\n".join(line.split("//", 1)[0] if '"' not in line.split("//", 1)[0] else line for line in text.split("\n"))


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    root = os.path.abspath(root)
    faults = []
    for path, rel in cpp_sources(root, GAME_FOLDERS):
        if rel == DOOR:
            continue
        with open(path, encoding="utf-8", errors="replace") as f:
            lines = strip_comments(f.read()).split("\n")
        allowed = PRIVATE.get(rel, (None, None))[1]
        for number, line in enumerate(lines, 1):
            if line.lstrip().startswith("#include"):
                continue
            for m in OPENERS.finditer(line):
                if allowed and re.search(allowed, m.group(0)):
                    continue
                faults.append(f"{rel}:{number}: opens a file with '{m.group(0).strip()}': read content "
                              "through ContentFile (platform/core/ContentFile.h)")
    for fault in faults:
        print(fault)
    if faults:
        print(f"content door: {len(faults)} other way(s) of opening files; a module that handles only private "
              "files goes in PRIVATE in scripts/check-content-door.py with its reason")
        return 1
    print("content door: every content read goes through ContentFile")
    return 0


if __name__ == "__main__":
    sys.exit(main())
