# SPDX-License-Identifier: GPL-3.0-or-later
"""The window icon: a galloping runner on a green tile with a gold rim,
64 x 64. The corners outside the tile are black, the game's colour key.
The desktop's icons are the same drawing at 48, 64, 128 and 256 pixels with
transparent corners, and as an SVG."""

import math
import os

import cairo

from artlib import canvas, flatten, framed, rgb, rounded_rect, vgradient, GOLD, CREAM, DEEP_GREEN
from horse import draw_runner
import draw_horses

SIZE = 64


DESKTOP_SIZES = (48, 64, 128, 256)


def paint(c):
    """The icon in the 64 x 64 square of `c`, whatever its scale."""
    framed(c, 1, 1, SIZE - 2, SIZE - 2, 12,
           vgradient(0, SIZE, [(0, (56, 156, 84)), (1, DEEP_GREEN)]),
           GOLD, 2.5)
    c.arc(SIZE / 2, SIZE / 2 + 1, 24, 0, 2 * math.pi)
    c.set_source_rgb(*rgb(CREAM))
    c.fill()
    c.save()
    c.translate(5, 16)
    c.scale(0.54, 0.54)
    draw_runner(c, 0.8, draw_horses.look(0))
    c.restore()


def draw_icon():
    surf, c = canvas(SIZE, SIZE)
    paint(c)
    return flatten(surf, matte=(20, 78, 42), threshold=0.5)


def write_desktop_icons(folder):
    """stridemark-N.png for each desktop size and stridemark.svg into `folder`;
    returns their paths."""
    os.makedirs(folder, exist_ok=True)
    paths = []
    for size in DESKTOP_SIZES:
        surf, c = canvas(size, size)
        c.scale(size / SIZE, size / SIZE)
        paint(c)
        path = os.path.join(folder, f"stridemark-{size}.png")
        surf.write_to_png(path)
        paths.append(path)
    path = os.path.join(folder, "stridemark.svg")
    svg = cairo.SVGSurface(path, SIZE, SIZE)
    svg.set_document_unit(cairo.SVGUnit.PX)
    c = cairo.Context(svg)
    c.set_antialias(cairo.ANTIALIAS_GOOD)
    paint(c)
    svg.finish()
    paths.append(path)
    return paths
