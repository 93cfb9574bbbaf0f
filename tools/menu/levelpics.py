#!/usr/bin/env python3
"""Renders the level selection's picture of every Career level: the level's own play scene seen
from the level's own spot (see picture_spot), before the weapon comes out, without the HUD.

    levelpics.py --game build/graveshift --content content --out build/content/textures/levels

Writes level_N.png (N = 1..20) into --out. Runs the game offscreen through its console.
"""
import argparse
import json
import math
import os
import struct
import subprocess
import sys
import tempfile
import zlib


def plain_picture(path, width, height, shade):
    """A dark night-sky gradient, for a machine that cannot draw offscreen (the build goes on)."""
    rows = []
    for y in range(height):
        t = y / max(1, height - 1)
        r, g, b = int(18 + 30 * t * shade), int(14 + 10 * t), int(24 + 12 * (1 - t))
        rows.append(b"\x00" + bytes((r, g, b)) * width)
    raw = zlib.compress(b"".join(rows), 9)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", raw) + chunk(b"IEND", b""))


def picture_spot(level):
    """Where a level's picture is taken: the farthest spot the level walks the player to (its start
    when it never moves), looking at the zombies met there, so that levels sharing a street still
    show their own corner of it."""
    waves = level["waves"]
    at = 0
    x, z, yaw = level["start"]
    for i, w in enumerate(waves):
        if "spot" in w:
            at = i
            x, z, yaw = w["spot"]
    points = []
    for line in waves[at]["z"]:
        parts = line.split()
        points.append((float(parts[1]), float(parts[2])))
    if points:
        cx = sum(p[0] for p in points) / len(points)
        cz = sum(p[1] for p in points) / len(points)
        if abs(cx - x) + abs(cz - z) > 0.5:
            yaw = math.degrees(math.atan2(cx - x, cz - z))
    return x, z, yaw


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", required=True)
    ap.add_argument("--content", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--width", type=int, default=480)
    ap.add_argument("--height", type=int, default=270)
    a = ap.parse_args()
    os.makedirs(a.out, exist_ok=True)
    levels = {}
    descs = {}
    levels_dir = os.path.join(a.content, "levels")
    for fn in sorted(os.listdir(levels_dir)):
        if not fn.startswith("Theme_") or not fn.endswith(".json"):
            continue
        with open(os.path.join(levels_dir, fn)) as f:
            desc = json.load(f)
        descs[fn[:-5]] = desc
        for n in desc.get("levels", {}):
            levels[int(n)] = fn[:-5]
    lines = []
    for n in sorted(levels):
        png = os.path.join(a.out, "level_%d.png" % n)
        x, z, yaw = picture_spot(descs[levels[n]]["levels"][str(n)])
        # levels that walk to the same corner still face a little differently, each its own way
        yaw += (n * 23) % 31 - 15
        lines += ["pref set SelectedLevelA int %d" % n, "load %s" % levels[n], "frames 3",
                  "set Transform@Player position (%g, 0, %g)" % (x, z),
                  "set Transform@Player eulerAngles (0, %g, 0)" % yaw,
                  "set Canvas@HUD enabled false", "set Minimap enabled false", "frames 3", "screenshot " + png]
    lines.append("quit")
    with tempfile.TemporaryDirectory() as data:
        env = dict(os.environ, GRAVESHIFT_NO_HANDOFF="1", ASAN_OPTIONS="detect_leaks=0")
        r = subprocess.run([a.game, "--offscreen", "--width", str(a.width), "--height", str(a.height), "--data", data,
                            "--script", "-"], input="\n".join(lines) + "\n", text=True, capture_output=True, env=env)
    failed = [l for l in r.stdout.splitlines() if l.startswith("err")]
    missing = [n for n in sorted(levels) if not os.path.exists(os.path.join(a.out, "level_%d.png" % n))]
    if r.returncode != 0 or missing:
        # Without an offscreen GL the pictures cannot be drawn: plain ones keep the menu whole.
        sys.stderr.write("level pictures: the game answered %s; drawing plain pictures for %s\n%s"
                         % (failed, missing, r.stderr[-2000:]))
        for n in missing:
            plain_picture(os.path.join(a.out, "level_%d.png" % n), a.width, a.height, (n % 3 + 1) / 3)
    return 0


if __name__ == "__main__":
    sys.exit(main())
