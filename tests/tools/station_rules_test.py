# Mainline. Copyright the Mainline developers.
# Licensed under the MIT licence; see LICENSE.
"""The station generator's rules: name boards that read, and boarding walks that work."""

import sys
import unittest
from pathlib import Path

sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tools"))

from gameplay.data import DataError, Reader  # noqa: E402
from gameplay.halts import check_halt, contrast  # noqa: E402
from gameplay.rules import BOARDING_RIDERS, RIDER_WALK, STOPPER_HOLD, TRIGGER_DEPTH  # noqa: E402
from gameplay.stations import STOP_Z, boarding_paths, path_length  # noqa: E402


class NameBoardContrast(unittest.TestCase):
    def test_ratios_of_known_pairs(self):
        for a, b, ratio in [("#ffffff", "#000000", 21.0), ("#000000", "#000000", 1.0),
                            ("#ffffff", "#777777", 4.48), ("#1d3557", "#ffffff", 12.36)]:
            self.assertAlmostEqual(contrast(a, b), ratio, places=2, msg=f"{a} on {b}")
            self.assertAlmostEqual(contrast(b, a), ratio, places=2, msg="the order does not matter")

    def test_a_board_below_four_and_a_half_is_refused_naming_the_lettering(self):
        where = Reader("assets/levels/levels.json", {}, "/chapters/town/halt")
        check_halt({"style": "town", "board": "#1d3557", "lettering": "#ffffff"}, where)
        with self.assertRaises(DataError) as e:
            check_halt({"style": "town", "board": "#777777", "lettering": "#ffffff"}, where)
        self.assertIn("/chapters/town/halt/lettering", str(e.exception))
        self.assertIn("4.5:1", str(e.exception))


class BoardingWalks(unittest.TestCase):
    def test_every_rider_boards_inside_the_hold(self):
        self.assertEqual(len(boarding_paths()), BOARDING_RIDERS)
        for start, pts in boarding_paths():
            # The walk starts a little before the train halts: a second of the hold is kept in hand.
            self.assertLess(path_length(pts) / RIDER_WALK, STOPPER_HOLD - 1.0, start)
            end = pts[-1]
            self.assertLess(abs(start[0] + end[0]), 1.5, "the walk ends inside the train's side")

    def test_no_waiting_rider_stands_in_the_passenger_stops_trigger(self):
        # The stop fires on anything entering it; the trigger is 7 wide, TRIGGER_DEPTH deep at STOP_Z.
        for (x, _, z), _ in boarding_paths():
            inside = abs(x) < 3.5 + 0.35 and abs(z - STOP_Z) < TRIGGER_DEPTH / 2 + 0.35
            self.assertFalse(inside, (x, z))


if __name__ == "__main__":
    unittest.main()
