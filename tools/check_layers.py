#!/usr/bin/env python3
# Mainline. Copyright the Mainline developers.
# Licensed under the MIT licence; see LICENSE.
"""Checks that the source folders include one another only downwards.

    python3 tools/check_layers.py     exit 1, naming each offending include

A folder may include its own files and those of the folders listed below it;
`platform/` is the engine and includes no game folder. Standard library only.
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent

# Each folder and the folders it may include, besides itself.
ALLOWED = {
    "platform": set(),
    "util": {"platform"},
    "ui": {"platform"},
    "loot": {"platform", "util"},
    "core": {"platform", "util", "loot"},
    "world": {"platform", "util", "loot", "core"},
    "settings": {"platform", "util", "core"},
    "frontend": {"platform", "util", "core"},
    "game": {"platform", "util", "ui", "loot", "core", "world", "settings", "frontend"},
    "app": {"platform", "util", "ui", "loot", "core", "world", "settings", "frontend", "game"},
}

# The web program's entry point lives with its backend but is the program itself.
PROGRAM_FILES = {"platform/backend/web/web_main.cpp"}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([A-Za-z_]+)/', re.M)


def main():
    problems = []
    for folder, allowed in ALLOWED.items():
        for path in sorted((ROOT / folder).rglob("*")):
            if path.suffix not in (".h", ".cpp"):
                continue
            if str(path.relative_to(ROOT)) in PROGRAM_FILES:
                allowed_here = ALLOWED["app"] | {"app"}
            else:
                allowed_here = allowed
            for target in INCLUDE.findall(path.read_text(encoding="utf-8", errors="replace")):
                if target != folder and target in ALLOWED and target not in allowed_here:
                    problems.append(f"{path.relative_to(ROOT)}: includes {target}/, above {folder}/")
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
