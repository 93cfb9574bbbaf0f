"""The C++ sources the checks in this folder read, in a fixed order."""

import os


def cpp_sources(root, folders):
    """Yields (path, path relative to root) of every .cpp and .h under the folders, sorted."""
    for folder in folders:
        for dirpath, dirs, files in os.walk(os.path.join(root, folder)):
            dirs.sort()
            for name in sorted(files):
                if name.endswith((".cpp", ".h")):
                    path = os.path.join(dirpath, name)
                    yield path, os.path.relpath(path, root)
