#!/usr/bin/env python3
"""Fails when the renderer names a GL function, constant or extension that OpenGL ES 3.0 lacks.

Phones give the game OpenGL ES 3.0 and often nothing more. The list of what ES 3.0 has is its own
header, GLES3/gl3.h (ES 3.1 and 3.2 live in gl31.h and gl32.h, extensions in gl3ext.h and
gl2ext.h): every gl* call and GL_* name in the game's code must be declared there. Extensions are
not used at all: a phone may lack any of them.

  scripts/check-gles3.py [ROOT] [--header /usr/include/GLES3/gl3.h]
"""

import argparse
import os
import re
import sys

from cppsources import cpp_sources

FOLDERS = ["platform", "game", "shell", "frontend", "ui", "remote", "ads", "tools/art"]

CALL = re.compile(r"(?<![\w:.>])(gl[A-Z]\w*)\s*\(")
NAME = re.compile(r"(?<![\w:])(GL_[A-Z0-9_]+)\b")
VENDORS = "ARB|EXT|OES|KHR|NV|AMD|APPLE|MESA|ANGLE|INTEL|IMG|QCOM|ARM"
EXTENSION = re.compile(rf"\b(GL_(?:{VENDORS})_\w+|GL_\w+_(?:{VENDORS})|epoxy_has_gl_extension|SDL_GL_ExtensionSupported|"
                       rf"gl[A-Z]\w*(?:{VENDORS}))\b")


def es30_names(header):
    with open(header, encoding="utf-8") as f:
        text = f.read()
    functions = set(re.findall(r"GL_APIENTRY\s+(gl\w+)\s*\(", text))
    constants = set(re.findall(r"#define\s+(GL_\w+)", text))
    if len(functions) < 200 or len(constants) < 500:
        sys.exit(f"check-gles3: {header} does not look like the OpenGL ES 3.0 header")
    return functions, constants


def code_of(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    text = re.sub(r"/\*.*?\*/", lambda m: "\n" * m.group(0).count("\n"), text, flags=re.S)
    text = re.sub(r'"(?:\\.|[^"\\\n])*"', '""', text)  # a log line may name anything
    return [line.split("//", 1)[0] for line in text.split("\n")]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("root", nargs="?", default=os.path.join(os.path.dirname(__file__), ".."))
    ap.add_argument("--header", default="/usr/include/GLES3/gl3.h")
    args = ap.parse_args()
    root = os.path.abspath(args.root)
    functions, constants = es30_names(args.header)

    faults, used = [], set()
    for path, rel in cpp_sources(root, FOLDERS):
        for number, line in enumerate(code_of(path), 1):
            if line.lstrip().startswith("#include"):
                continue
            for m in EXTENSION.finditer(line):
                faults.append(f"{rel}:{number}: uses the extension {m.group(1)}: phones may lack it")
            for m in CALL.finditer(line):
                used.add(m.group(1))
                if m.group(1) not in functions:
                    faults.append(f"{rel}:{number}: {m.group(1)} is not in OpenGL ES 3.0")
            for m in NAME.finditer(line):
                used.add(m.group(1))
                if m.group(1) not in constants:
                    faults.append(f"{rel}:{number}: {m.group(1)} is not in OpenGL ES 3.0")
    for fault in faults:
        print(fault)
    if faults:
        print(f"check-gles3: {len(faults)} name(s) outside OpenGL ES 3.0")
        return 1
    print(f"check-gles3: the {len(used)} GL names the game uses are all in OpenGL ES 3.0")
    return 0


if __name__ == "__main__":
    sys.exit(main())
