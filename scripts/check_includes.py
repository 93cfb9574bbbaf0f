#!/usr/bin/env python3
"""Checks that the source folders include each other one way only.

The allowed direction is the table of docs/architecture.md ("Which folder may include which"):
a folder may include itself and the folders its row names, nothing else. The platform's own
folders may include each other as long as no two of them end up in a circle. tools/ holds
build-time programs only, so none of its CMake lists may make a library the game links whole.

Prints every include that runs against the table (file:line) and exits 1; exits 0 when there
is none. Usage: check_includes.py [--root DIR]
"""
import argparse
import os
import re
import sys

TABLE_HEADER = re.compile(r"^\|\s*Folder\s*\|\s*May include")
ROW = re.compile(r"^\|\s*`([a-z]+)/`\s*\|(.*)\|\s*$")
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^">]+)[">]')
SOURCE_EXTENSIONS = (".h", ".hpp", ".cpp", ".cc", ".inl")


def read_table(doc_path):
    """The folder table: {folder: set of folders it may include}."""
    with open(doc_path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    table = {}
    inside = False
    for line in lines:
        if TABLE_HEADER.match(line):
            inside = True
            continue
        if not inside:
            continue
        if not line.startswith("|"):
            break
        m = ROW.match(line)
        if m:
            table[m.group(1)] = set(re.findall(r"`([a-z]+)`", m.group(2)))
    if not table:
        raise SystemExit(f"{doc_path}: no folder table (a line starting '| Folder | May include')")
    return table


def find_circle(graph):
    """One circle of a {node: set of nodes} graph as a list of nodes, or None."""
    state = {}
    path = []

    def visit(node):
        state[node] = "open"
        path.append(node)
        for nxt in sorted(graph.get(node, ())):
            if state.get(nxt) == "open":
                return path[path.index(nxt):] + [nxt]
            if nxt not in state:
                found = visit(nxt)
                if found:
                    return found
        path.pop()
        state[node] = "done"
        return None

    for node in sorted(graph):
        if node not in state:
            found = visit(node)
            if found:
                return found
    return None


def includes_of(root, folder):
    """(file, line number, included path) for every include of the files under a folder."""
    for dirpath, dirnames, filenames in os.walk(os.path.join(root, folder)):
        dirnames.sort()
        for name in sorted(filenames):
            if not name.endswith(SOURCE_EXTENSIONS):
                continue
            path = os.path.join(dirpath, name)
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if m:
                        yield os.path.relpath(path, root), number, m.group(1)


def check(root):
    errors = []
    table = read_table(os.path.join(root, "docs", "architecture.md"))
    for folder, allowed in table.items():
        for other in sorted(allowed - table.keys()):
            errors.append(f"docs/architecture.md: the row of {folder}/ names {other}/, which has no row")
    circle = find_circle(table)
    if circle:
        errors.append("docs/architecture.md: the table runs in a circle: " + " -> ".join(circle))

    platform_edges = {}  # (from, to) -> first include that makes it
    for folder in sorted(table):
        for path, number, included in includes_of(root, folder):
            target = included.split("/")[0]
            if target not in table or target == folder:
                if target == "platform" == folder:
                    parts = path.split(os.sep)
                    inner = included.split("/")
                    if len(parts) > 2 and len(inner) > 2 and parts[1] != inner[1]:
                        platform_edges.setdefault((parts[1], inner[1]), f"{path}:{number}")
                continue
            if target not in table[folder]:
                errors.append(f"{path}:{number}: includes \"{included}\": {folder}/ may not include "
                              f"{target}/ (docs/architecture.md)")

    graph = {}
    for a, b in platform_edges:
        graph.setdefault(a, set()).add(b)
    circle = find_circle(graph)
    if circle:
        steps = [f"platform/{a} -> platform/{b} ({platform_edges[(a, b)]})" for a, b in zip(circle, circle[1:])]
        errors.append("platform's folders include each other in a circle: " + "; ".join(steps))

    for dirpath, dirnames, filenames in os.walk(os.path.join(root, "tools")):
        dirnames.sort()
        if "CMakeLists.txt" in filenames:
            path = os.path.join(dirpath, "CMakeLists.txt")
            with open(path, encoding="utf-8") as f:
                for number, line in enumerate(f, 1):
                    if re.match(r"^\s*gs_add_library\s*\(", line):
                        errors.append(f"{os.path.relpath(path, root)}:{number}: tools/ runs at build time "
                                      "only; gs_add_library links a library into the game")
    return errors


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    args = parser.parse_args()
    errors = check(os.path.abspath(args.root))
    for e in errors:
        print(e)
    if errors:
        print(f"{len(errors)} include(s) against the folder direction")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
