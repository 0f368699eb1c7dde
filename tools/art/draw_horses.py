# SPDX-License-Identifier: GPL-3.0-or-later
"""horses.bmp: the ten runners, each in its own silks and saddle cloth,
through the eleven frames of one gallop stride."""

from artlib import canvas, Frame, flatten, SADDLE_CLOTHS, DIRT
from catalogue import HORSES, HORSE_FRAMES
from horse import Look, draw_runner

# coat, mane/tail, lower legs, white socks, blaze; silks body, sleeves, cap, pattern, pattern colour
RUNNERS = [
    dict(coat=(146, 84, 44), mane=(40, 28, 24), legs=(60, 40, 30), socks=("near_hind",),
         body=(214, 36, 36), sleeves=(255, 255, 255), cap=(214, 36, 36), pattern="hoops",
         pattern_color=(255, 255, 255)),
    dict(coat=(182, 98, 46), mane=(150, 74, 34), socks=("near_fore", "far_fore"), blaze=True,
         body=(30, 84, 200), sleeves=(250, 214, 40), cap=(250, 214, 40), pattern="diamond",
         pattern_color=(250, 214, 40)),
    dict(coat=(196, 196, 200), mane=(132, 132, 140), legs=(150, 150, 156),
         body=(30, 140, 64), sleeves=(30, 140, 64), cap=(255, 255, 255), pattern="sash",
         pattern_color=(255, 255, 255)),
    dict(coat=(94, 60, 40), mane=(34, 24, 20), legs=(48, 34, 28), blaze=True,
         body=(250, 214, 40), sleeves=(20, 40, 110), cap=(20, 40, 110), pattern="stripes",
         pattern_color=(20, 40, 110)),
    dict(coat=(56, 46, 44), mane=(26, 22, 22), socks=("near_hind", "far_hind"),
         body=(246, 128, 30), sleeves=(255, 255, 255), cap=(246, 128, 30), pattern="star",
         pattern_color=(255, 255, 255)),
    dict(coat=(222, 180, 102), mane=(250, 240, 214), legs=(210, 168, 96), blaze=True,
         body=(128, 50, 168), sleeves=(128, 50, 168), cap=(250, 214, 40), pattern="chevron",
         pattern_color=(250, 214, 40)),
    dict(coat=(160, 96, 52), mane=(44, 30, 24), legs=(66, 44, 32),
         body=(255, 255, 255), sleeves=(214, 36, 36), cap=(214, 36, 36), pattern="cross",
         pattern_color=(214, 36, 36)),
    dict(coat=(172, 172, 180), mane=(96, 96, 104), legs=(120, 120, 128), socks=("near_fore",),
         body=(240, 110, 170), sleeves=(30, 30, 36), cap=(240, 110, 170), pattern="halves",
         pattern_color=(30, 30, 36)),
    dict(coat=(198, 112, 58), mane=(170, 90, 44), socks=("near_hind",), blaze=True,
         body=(40, 186, 196), sleeves=(255, 255, 255), cap=(40, 186, 196), pattern="spots",
         pattern_color=(255, 255, 255)),
    dict(coat=(120, 70, 40), mane=(36, 26, 22), legs=(56, 38, 28),
         body=(20, 40, 110), sleeves=(246, 128, 30), cap=(246, 128, 30), pattern="hoops",
         pattern_color=(246, 128, 30)),
]


def look(i):
    r = dict(RUNNERS[i])
    return Look(cloth=SADDLE_CLOTHS[i], number=i + 1, **r)


def draw():
    W, H = HORSES.size
    surf, ctx = canvas(W, H)
    for i, sprite in enumerate(HORSES.sprites):
        lk = look(i)
        for k, (x, y) in enumerate(sprite.frames):
            with Frame(ctx, x, y, sprite.w, sprite.h) as c:
                draw_runner(c, k / float(HORSE_FRAMES), lk)
    # the horses gallop over the dirt: blend their edges into it
    return {HORSES.file: flatten(surf, matte=DIRT, threshold=0.35)}
