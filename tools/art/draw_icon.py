"""The window icon: a galloping runner on a green tile with a gold rim,
64 x 64. The corners outside the tile are black, the game's colour key."""

import math

from artlib import canvas, flatten, framed, rgb, rounded_rect, vgradient, GOLD, CREAM, DEEP_GREEN
from horse import draw_runner
import draw_horses

SIZE = 64


def draw_icon():
    surf, c = canvas(SIZE, SIZE)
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
    return flatten(surf, matte=(20, 78, 42), threshold=0.5)
