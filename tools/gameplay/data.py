# Mainline. Copyright the Mainline developers.
# Licensed under the MIT licence; see LICENSE.
"""Checked reading of the JSON descriptions: every error names the file and the JSON path."""

import json
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent.parent
ASSETS = ROOT / "assets"
SCENARIOS = ROOT / "tests" / "scenarios"


class DataError(Exception):
    pass


# ---- reading the descriptions -------------------------------------------------------

class Reader:
    """A JSON value with the file and JSON path it came from, for checked reads."""

    def __init__(self, file, value, path=""):
        self.file, self.value, self.path = file, value, path

    def fail(self, message, key=None):
        where = self.path + ("/" + str(key) if key is not None else "")
        raise DataError(f"{self.file}: {where or '/'}: {message}")

    def keys(self, allowed):
        if not isinstance(self.value, dict):
            self.fail("expected an object")
        for k in self.value:
            if k not in allowed and k != "comment":
                self.fail(f"unknown key (expected one of {', '.join(sorted(allowed))})", k)

    def has(self, key):
        return isinstance(self.value, dict) and key in self.value

    def at(self, key):
        if not self.has(key):
            self.fail("missing", key)
        return Reader(self.file, self.value[key], f"{self.path}/{key}")

    def num(self, key, default=None, lo=None, hi=None, integer=False):
        if not self.has(key):
            if default is None:
                self.fail("missing (a number)", key)
            return default
        v = self.value[key]
        if isinstance(v, bool) or not isinstance(v, (int, float)) or (integer and not isinstance(v, int)):
            self.fail("expected " + ("a whole number" if integer else "a number"), key)
        if (lo is not None and v < lo) or (hi is not None and v > hi):
            self.fail(f"expected {lo} to {hi}, found {v}", key)
        return v

    def text(self, key, default=None, choices=None):
        if not self.has(key):
            if default is None:
                self.fail("missing (a string)", key)
            return default
        v = self.value[key]
        if not isinstance(v, str) or (choices and v not in choices):
            self.fail("expected " + (" or ".join(f'"{c}"' for c in choices) if choices else "a string"), key)
        return v

    def flag(self, key, default):
        if not self.has(key):
            return default
        if not isinstance(self.value[key], bool):
            self.fail("expected true or false", key)
        return self.value[key]

    def color(self, key, default=None):
        v = self.text(key, default)
        if not (len(v) in (7, 9) and v[0] == "#" and all(c in "0123456789abcdefABCDEF" for c in v[1:])):
            self.fail('expected a colour "#rrggbb"', key)
        return v

    def vec(self, key, n, default=None):
        if not self.has(key):
            if default is None:
                self.fail(f"missing (an array of {n} numbers)", key)
            return default
        v = self.value[key]
        if not (isinstance(v, list) and len(v) == n and all(isinstance(x, (int, float)) for x in v)):
            self.fail(f"expected an array of {n} numbers", key)
        return list(v)

    def items(self, key, default=None):
        if not self.has(key):
            if default is None:
                self.fail("missing (an array)", key)
            return [Reader(self.file, x, f"{self.path}/{key}/{i}") for i, x in enumerate(default)]
        v = self.value[key]
        if not isinstance(v, list):
            self.fail("expected an array", key)
        return [Reader(self.file, x, f"{self.path}/{key}/{i}") for i, x in enumerate(v)]

    def entries(self, key):
        v = self.at(key)
        if not isinstance(v.value, dict):
            v.fail("expected an object")
        return [(k, Reader(self.file, x, f"{v.path}/{k}")) for k, x in v.value.items()]


def load_json(relative):
    path = ROOT / relative
    try:
        return Reader(relative, json.loads(path.read_text(encoding="utf-8")))
    except OSError as e:
        raise DataError(f"{relative}: cannot be read ({e.strerror})")
    except json.JSONDecodeError as e:
        raise DataError(f"{relative}: line {e.lineno} column {e.colno}: {e.msg}")
