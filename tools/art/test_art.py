#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks of the art tool's own rules: the colour-key flattening, the BMP
writer against its reader, and that the committed track and railing tile.

    /usr/bin/python3 -m unittest discover -s tools/art -p 'test_*.py'
"""

import os
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import numpy as np  # noqa: E402

from artlib import canvas, flatten, write_bmp, read_bmp  # noqa: E402
from catalogue import ALL_SHEETS, SPRITES2, TRACK  # noqa: E402

IMAGES = os.path.join(HERE, "..", "..", "assets", "images")


class FlattenTest(unittest.TestCase):
    def test_colour_key_rules(self):
        surf, c = canvas(4, 1)
        for x, (r, g, b, a) in enumerate(((7, 7, 7, 1.0), (8, 8, 8, 1.0),
                                          (200, 10, 10, 0.2), (0, 0, 0, 1.0))):
            c.rectangle(x, 0, 1, 1)
            c.set_source_rgba(r / 255, g / 255, b / 255, a)
            c.fill()
        px = flatten(surf)
        # opaque near-black is lifted so it does not vanish; clear is pure black
        self.assertEqual(px[0, 0].tolist(), [8, 8, 8])
        self.assertEqual(px[0, 1].tolist(), [8, 8, 8])
        self.assertEqual(px[0, 2].tolist(), [0, 0, 0])
        self.assertEqual(px[0, 3].tolist(), [8, 8, 8])

    def test_dither_stays_on_the_games_levels(self):
        surf, c = canvas(16, 16)
        c.set_source_rgb(0.5, 0.3, 0.9)
        c.paint()
        px = flatten(surf, dither=True).astype(int)
        # each channel is a 5-bit level expanded as q * 8 + q / 4
        q = px >> 3
        self.assertTrue((px == q * 8 + q // 4).all())


class BmpTest(unittest.TestCase):
    def test_round_trip_with_row_padding(self):
        rng = np.random.default_rng(1)
        for w in (1, 2, 3, 5):
            px = rng.integers(0, 256, (3, w, 3), dtype=np.uint8)
            with tempfile.TemporaryDirectory() as d:
                path = os.path.join(d, "t.bmp")
                write_bmp(path, px)
                with open(path, "rb") as f:
                    data = f.read()
                self.assertEqual(data[:2], b"BM")
                self.assertEqual(len(data), 54 + 3 * ((w * 3 + 3) & ~3))
                self.assertTrue((read_bmp(path) == px).all())

    def test_reader_refuses_damaged_files(self):
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "t.bmp")
            write_bmp(path, np.zeros((4, 4, 3), np.uint8))
            with open(path, "rb") as f:
                data = f.read()
            for bad in (b"XY" + data[2:], data[:60]):
                with open(path, "wb") as f:
                    f.write(bad)
                with self.assertRaises(ValueError):
                    read_bmp(path)


@unittest.skipUnless(os.path.exists(os.path.join(IMAGES, "track.bmp")), "images not generated")
class CommittedImagesTest(unittest.TestCase):
    def test_every_sheet_holds_its_frames(self):
        for sheet in ALL_SHEETS:
            px = read_bmp(os.path.join(IMAGES, sheet.file))
            for s in sheet.sprites:
                for x, y in s.frames:
                    self.assertLessEqual(x + s.w, px.shape[1], f"{sheet.file} {s.name}")
                    self.assertLessEqual(y + s.h, px.shape[0], f"{sheet.file} {s.name}")

    def test_track_tiles_left_to_right(self):
        """Row by row, the step from the last column back to the first is no
        bigger than the steps beside it: nothing is cut off at the edge."""
        px = read_bmp(os.path.join(IMAGES, TRACK.file))
        x, y = TRACK.sprites[0].frames[0]
        f = px[y:y + 600, x:x + 800].astype(int)
        seam = np.abs(f[:, 0] - f[:, -1]).sum(axis=1)
        beside = np.maximum(np.abs(f[:, 1] - f[:, 0]).sum(axis=1),
                            np.abs(f[:, -1] - f[:, -2]).sum(axis=1))
        torn = np.flatnonzero(seam > beside + 40)
        self.assertLess(len(torn), 6, f"rows torn at the seam: {torn[:20]}")

    def test_railing_repeats(self):
        px = read_bmp(os.path.join(IMAGES, SPRITES2.file))
        s = next(s for s in SPRITES2.sprites if s.name == "railingSprites")
        x, y = s.frames[0]
        rail = px[y:y + s.h, x:x + s.w]
        self.assertTrue((rail[:, :775] == rail[:, 25:]).all())


if __name__ == "__main__":
    unittest.main()
