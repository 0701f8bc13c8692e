#!/usr/bin/env python3
# Mainline. Copyright the Mainline developers.
# Licensed under the MIT licence; see LICENSE.
"""Runs the autopilot through every level with one policy and checks its per-level lines.

    check_policy.py MAINLINE DATA_DIR cautious WIDTH HEIGHT   every level completes with no crash and no shield
    check_policy.py MAINLINE DATA_DIR held WIDTH HEIGHT       levels 0 and 1 pass; every later level crashes

On a WIDTH x HEIGHT screen, either way, the track 80 units ahead of the engine stays
in view and every crossing's lamps are on screen well before the engine gets there.
"""

import json
import subprocess
import sys

LEVELS = 21
SEEN_BEFORE = 2.5  # seconds: the lamps warn 2 s before a vehicle, and must be seen by then


def main():
    binary, data_dir, policy, width, height = sys.argv[1:6]
    run = subprocess.run([binary, "--headless", "--autoplay", "--scene", "GamePlay", "--levels", str(LEVELS), "--fresh",
                          "--data-dir", data_dir, "--policy", policy, "--width", width, "--height", height],
                         capture_output=True, text=True)
    sys.stderr.write(run.stderr)
    lines = [json.loads(line) for line in run.stdout.splitlines() if line.startswith("{")]
    for line in lines:
        print(json.dumps(line))
    problems = []
    if run.returncode != 0:
        problems.append(f"the autopilot exited with status {run.returncode}")
    if [line["level"] for line in lines] != list(range(LEVELS)):
        problems.append(f"expected one line per level 0 to {LEVELS - 1}, got levels {[line['level'] for line in lines]}")
    for line in lines:
        n, crashes, shields = line["level"], line["crashes"], line["shields"]
        if policy == "cautious" and (crashes or shields):
            problems.append(f"level {n}: the cautious driver crashed {crashes} times and raised {shields} shields")
        if policy == "held" and n < 2 and crashes:
            problems.append(f"level {n}: a held throttle crashed {crashes} times; this level asks for no timing")
        if policy == "held" and n >= 2 and not crashes:
            problems.append(f"level {n}: a held throttle got through without a crash; it asks for no timing")
        seen = line["lightsSeen"]
        if any(s < SEEN_BEFORE for s in seen):
            problems.append(f"level {n}: crossing lamps first on screen only {seen} s before the engine got there")
        if line["aheadHidden"] > 0.1:
            problems.append(f"level {n}: the track 80 units ahead was out of view for {line['aheadHidden']} s")
    for p in problems:
        print(f"check_policy ({policy}): {p}", file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
