#!/usr/bin/env python3
"""The generator's difficulty-curve check refuses what it should and passes what it should."""
import json
import os
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "..", "tools", "levels"))
import levelgen  # noqa: E402

with open(os.path.join(here, "..", "..", "content", "levels", "curve.json")) as f:
    curve = json.load(f)

# (level, waves, the complaints expected, by the words they contain)
cases = [
    (1, [{"z": ["idle 0 1", "idle 0 2", "walk 0 3", "idle 0 4", "idle 0 5"]}], []),
    (1, [{"z": ["idle 0 1", "walk 0 2"]}], ["outside its band"]),                  # too light
    (1, [{"z": ["run 0 1", "idle 0 2", "idle 0 3", "idle 0 4"]}], ["runner before level 2"]),
    (2, [{"z": ["idle 0 1 brute", "idle 0 2"]}], ["brute before level 3"]),
    (4, [{"civilian": [0, 0, 0], "z": ["walk 0 1 civ"] * 12}], []),            # 12 + 2
    (6, [{"z": ["idle 0 1 jump=0,2"] * 13}], ["outside its band"]),            # 19.5 > 19
]
# bounty levels: (waves, the complaints expected)
bounty_cases = [
    ([{"z": ["walk 0 1 brute", "walk 0 2", "walk 0 3", "walk 0 4", "walk 0 5"]}], []),                  # 10
    ([{"z": ["walk 0 1 brute", "walk 0 2 brute", "walk 0 3", "walk 0 4", "walk 0 5", "walk 0 6",
             "walk 0 7", "walk 0 8", "walk 0 9"]}], ["outside the bounty band"]),                     # 12 + 7 > 18
    ([{"z": ["walk 0 1", "walk 0 2"]}], ["outside the bounty band"]),                                 # too light
]
bad = 0
for waves, expected in bounty_cases:
    got = levelgen.check_curve({"T": {"bounty": [{"waves": waves}]}}, curve)
    ok = len(got) == len(expected) and all(any(e in g for g in got) for e in expected)
    if not ok:
        print("bounty %s: expected %s, got %s" % (waves, expected, got))
        bad += 1
for level, waves, expected in cases:
    got = levelgen.check_curve({"T": {"levels": {str(level): {"waves": waves}}}}, curve)
    ok = len(got) == len(expected) and all(any(e in g for g in got) for e in expected)
    if not ok:
        print("level %d %s: expected %s, got %s" % (level, waves, expected, got))
        bad += 1
print("%d case(s), %d wrong" % (len(cases) + len(bounty_cases), bad))
sys.exit(1 if bad else 0)
