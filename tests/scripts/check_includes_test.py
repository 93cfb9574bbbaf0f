#!/usr/bin/env python3
"""The include check on small made-up trees: what it must reject, and what it must let through."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
import check_includes  # noqa: E402

TABLE = """# Notes

| Folder | May include (besides itself) |
|---|---|
| `platform/` | nothing above it |
| `shell/` | `platform` |
| `game/` | `platform`, `shell` |

After the table.
"""


class CheckIncludesTest(unittest.TestCase):
    def tree(self, files, table=TABLE):
        root = tempfile.mkdtemp()
        files = dict(files)
        files["docs/architecture.md"] = table
        for path, text in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as f:
                f.write(text)
        return root

    def test_cases(self):
        cases = [
            # (what, files, the expected error's text or None)
            ("down the table", {"game/play/A.cpp": '#include "shell/S.h"\n#include "platform/core/C.h"\n'}, None),
            ("own folder and libraries", {"game/play/A.cpp": '#include "game/state/B.h"\n#include <SDL.h>\n#include "Near.h"\n'}, None),
            ("up the table", {"shell/S.cpp": '#include <x>\n  #  include "game/play/A.h"\n'},
             'shell/S.cpp:2: includes "game/play/A.h": shell/ may not include game/'),
            ("platform reaching a game folder", {"platform/core/C.cpp": '#include "shell/S.h"\n'},
             "platform/ may not include shell/"),
            ("a circle inside platform", {"platform/core/C.cpp": '#include "platform/render/R.h"\n',
                                          "platform/render/R.cpp": '#include "platform/io/I.h"\n',
                                          "platform/io/I.cpp": '#include "platform/core/C.h"\n'},
             "platform's folders include each other in a circle: platform/core -> platform/render"),
            ("platform one way", {"platform/render/R.cpp": '#include "platform/core/C.h"\n',
                                  "platform/ui/U.cpp": '#include "platform/render/R.h"\n'}, None),
            ("a library made in tools", {"tools/art/CMakeLists.txt": "gs_add_library(art SOURCES a.cpp)\n"},
             "tools/art/CMakeLists.txt:1: tools/ runs at build time only"),
        ]
        for what, files, expected in cases:
            with self.subTest(what):
                errors = check_includes.check(self.tree(files))
                if expected is None:
                    self.assertEqual(errors, [])
                else:
                    self.assertTrue(any(expected in e for e in errors), errors)

    def test_the_table_itself_may_not_run_in_a_circle(self):
        table = TABLE.replace("| `shell/` | `platform` |", "| `shell/` | `platform`, `game` |")
        errors = check_includes.check(self.tree({}, table))
        self.assertTrue(any("the table runs in a circle" in e for e in errors), errors)

    def test_a_missing_table_is_an_error_not_a_pass(self):
        with self.assertRaises(SystemExit):
            check_includes.check(self.tree({}, "# no table here\n"))


if __name__ == "__main__":
    unittest.main()
