#!/usr/bin/env python3
"""Runs one level scenario several times at once and requires the same outcome from every run.

A seeded headless run must not depend on how busy the machine is: the copies compete for the
cores, so anything that reads the wall clock or waits on a thread's timing shows up here as
runs that disagree. Each copy prints its outcome line (GS_LEVELS_REPORT=1); they must match.
"""
import argparse
import os
import subprocess
import sys
import tempfile


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--exe", required=True, help="the level scenario test executable")
    ap.add_argument("--filter", required=True, help="the one scenario to run")
    ap.add_argument("--copies", type=int, default=4)
    args = ap.parse_args()

    env = dict(os.environ, GS_LEVELS_REPORT="1")
    runs = []
    with tempfile.TemporaryDirectory(prefix="gs-side-by-side-") as tmp:
        for i in range(args.copies):
            err = open(os.path.join(tmp, f"run{i}.err"), "w+")
            p = subprocess.Popen([args.exe, f"--gtest_filter={args.filter}"], env=env,
                                 stdout=subprocess.DEVNULL, stderr=err)
            runs.append((p, err))
        outcomes = []
        failed = False
        for i, (p, err) in enumerate(runs):
            rc = p.wait()
            err.seek(0)
            lines = [l.strip() for l in err if l.startswith("level ")]
            err.close()
            if rc != 0:
                failed = True
                print(f"run {i}: the scenario failed (exit {rc})", file=sys.stderr)
            if not lines:
                failed = True
                print(f"run {i}: printed no outcome", file=sys.stderr)
            outcomes.append(lines)
        for i, o in enumerate(outcomes):
            print(f"run {i}: {' | '.join(o)}")
        if len({tuple(o) for o in outcomes}) != 1:
            print("the runs disagree: the seeded run depends on the machine's load", file=sys.stderr)
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
