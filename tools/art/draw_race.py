# SPDX-License-Identifier: GPL-3.0-or-later
"""The race screen's scenery: track.bmp (tiles left to right), the four
trees, sprites2.bmp (railing, tote board, mini-map, runner and bets panels)
and sprites3.bmp (the starting gate, closed and open)."""

import math
import random

import cairo

from artlib import (canvas, framed, Frame, flatten, rgb, mix, font, fit_font, text_centered,
                    text_left, rounded_rect, vgradient, star, SANS,
                    TURF, TURF_LIGHT, TURF_DARK, DEEP_GREEN, WHITE, CREAM, PAPER, GOLD,
                    GOLD_LIGHT, RED, NAVY, SKY, SKY_LIGHT, DIRT, DIRT_LIGHT, DIRT_DARK,
                    SADDLE_CLOTHS, INK)
from catalogue import TRACK, TREES, SPRITES2, SPRITES3

W = 800  # the track repeats every 800 pixels

# Where things are on the 800 x 600 race screen, shared with other sheets.
HORIZON = 168
HEDGE_TOP = 176
INNER_RAIL = 306   # top of the far rail; the finish post stands on it
DIRT_TOP = 332
DIRT_BOTTOM = 512
APRON_TOP = 526


def _wrapped(draw_at, x):
    """Calls draw_at(x + k * 800) so shapes crossing an edge tile seamlessly."""
    for dx in (-W, 0, W):
        draw_at(x + dx)


def _ridge(y_base, amp, terms, rng):
    phases = [(k, rng.uniform(0, 2 * math.pi), rng.uniform(0.4, 1.0)) for k in terms]

    def f(x):
        return y_base - amp * sum(a * math.sin(2 * math.pi * k * x / W + p)
                                  for k, p, a in phases) / len(phases)
    return f


def draw_track(seed=11):
    rng = random.Random(seed)
    fw, fh = 800, 600
    surf, ctx = canvas(*TRACK.size)
    fx, fy = TRACK.sprites[0].frames[0]
    with Frame(ctx, fx, fy, fw, fh) as c:
        # sky
        c.rectangle(0, 0, fw, HORIZON + 10)
        c.set_source(vgradient(0, HORIZON, [(0, (86, 164, 228)), (0.7, SKY),
                                            (1, SKY_LIGHT)]))
        c.fill()
        # clouds
        for _ in range(7):
            cx, cy = rng.uniform(0, W), rng.uniform(18, 110)
            s = rng.uniform(0.7, 1.4)
            puffs = [(rng.uniform(-34, 34) * s, rng.uniform(-7, 5) * s, rng.uniform(9, 17) * s)
                     for _ in range(7)]

            def cloud(x, cx=cx, cy=cy, puffs=puffs):
                for dx, dy, r in puffs:
                    c.arc(x + dx, cy + dy, r, 0, 2 * math.pi)
                    c.set_source_rgb(*rgb((250, 252, 255)))
                    c.fill()
                for dx, dy, r in puffs:
                    c.arc(x + dx, cy + dy + r * 0.45, r * 0.7, 0, math.pi)
                    c.set_source_rgb(*rgb((226, 236, 248)))
                    c.fill()
            _wrapped(cloud, cx)
        # distant hills, two ridges
        for y_base, amp, col, terms in ((150, 26, (150, 196, 170), (1, 2, 3, 5)),
                                        (166, 16, (112, 170, 116), (2, 3, 4, 7))):
            f = _ridge(y_base, amp, terms, rng)
            c.move_to(0, fh)
            for x in range(0, fw + 1, 4):
                c.line_to(x, f(x))
            c.line_to(fw, fh)
            c.close_path()
            c.set_source_rgb(*rgb(col))
            c.fill()
        # the grandstand across the infield
        def stand(x):
            c.rectangle(x, 132, 250, 44)
            c.set_source_rgb(*rgb((236, 232, 222)))
            c.fill()
            for k in range(10):
                c.rectangle(x + 8 + k * 24, 142, 16, 10)
                c.set_source_rgb(*rgb((160, 176, 196)))
                c.fill()
            c.rectangle(x, 158, 250, 18)
            c.set_source_rgb(*rgb((196, 70, 56)))
            c.fill()
            for k in range(25):
                c.rectangle(x + k * 10, 158, 5, 18)
                c.set_source_rgb(*rgb((220, 96, 76)))
                c.fill()
            c.move_to(x - 8, 134)
            c.line_to(x + 20, 118)
            c.line_to(x + 230, 118)
            c.line_to(x + 258, 134)
            c.close_path()
            c.set_source_rgb(*rgb((34, 116, 70)))
            c.fill()
            for k in range(5):
                px = x + 25 + k * 50
                c.rectangle(px, 100, 1.5, 18)
                c.set_source_rgb(*rgb((90, 90, 90)))
                c.fill()
                c.move_to(px + 1.5, 100)
                c.line_to(px + 12, 104)
                c.line_to(px + 1.5, 108)
                c.close_path()
                c.set_source_rgb(*rgb((GOLD, RED, WHITE, RED, GOLD)[k]))
                c.fill()
        _wrapped(stand, 470)
        # hedge behind the far railing
        f = _ridge(HEDGE_TOP, 3, (8, 13, 21), rng)
        c.move_to(0, 205)
        for x in range(0, fw + 1, 2):
            c.line_to(x, f(x))
        c.line_to(fw, 205)
        c.close_path()
        c.set_source_rgb(*rgb((46, 112, 54)))
        c.fill()
        for _ in range(260):
            x, y = rng.uniform(0, W), rng.uniform(HEDGE_TOP + 2, 200)
            r = rng.uniform(2, 4)
            col = mix((46, 112, 54), (90, 150, 70), rng.uniform(0, 0.7))
            _wrapped(lambda xx, y=y, r=r, col=col: (c.arc(xx, y, r, 0, 2 * math.pi),
                                                     c.set_source_rgb(*rgb(col)), c.fill()), x)
        # infield turf with mown bands
        bands = [(200, 236, TURF_LIGHT), (236, 270, TURF), (270, 306, TURF_LIGHT),
                 (306, DIRT_TOP, TURF)]
        for y0, y1, col in bands:
            c.rectangle(0, y0, fw, y1 - y0)
            c.set_source_rgb(*rgb(col))
            c.fill()
        for _ in range(1400):
            x, y = rng.uniform(0, W), rng.uniform(202, DIRT_TOP)
            col = mix(TURF, TURF_DARK if rng.random() < 0.5 else (150, 206, 110),
                      rng.uniform(0.2, 0.6))
            _wrapped(lambda xx, y=y, col=col: (c.rectangle(xx, y, 1.2, 2.5),
                                                c.set_source_rgb(*rgb(col)), c.fill()), x)
        # a furlong pole on the far rail, so the pace shows as the track runs by
        def pole(x):
            c.rectangle(x - 2, 262, 4, 48)
            c.set_source_rgb(*rgb(WHITE))
            c.fill()
            for k in range(4):
                c.rectangle(x - 2, 264 + k * 12, 4, 6)
                c.set_source_rgb(*rgb(RED))
                c.fill()
            c.arc(x, 258, 7, 0, 2 * math.pi)
            c.set_source_rgb(*rgb(RED))
            c.fill_preserve()
            c.set_source_rgb(*rgb(WHITE))
            c.set_line_width(2)
            c.stroke()
        _wrapped(pole, 120)
        # dirt track
        c.rectangle(0, DIRT_TOP, fw, DIRT_BOTTOM - DIRT_TOP)
        c.set_source(vgradient(DIRT_TOP, DIRT_BOTTOM, [(0, DIRT_DARK), (0.08, DIRT),
                                                       (0.6, DIRT_LIGHT), (1, DIRT)]))
        c.fill()
        # harrow furrows and pebbles, period 800
        for k in range(30):
            y = DIRT_TOP + 8 + k * 6 + rng.uniform(-1, 1)
            amp, ph = rng.uniform(0.3, 1.2), rng.uniform(0, 2 * math.pi)
            freq = rng.choice((1, 2, 3))
            c.move_to(0, y)
            for x in range(0, fw + 1, 8):
                c.line_to(x, y + amp * math.sin(2 * math.pi * freq * x / W + ph))
            c.set_source_rgba(*rgb(DIRT_DARK, 0.35 if k % 2 else 0.2))
            c.set_line_width(1.0)
            c.stroke()
        for _ in range(1500):
            x, y = rng.uniform(0, W), rng.uniform(DIRT_TOP + 3, DIRT_BOTTOM - 2)
            col = mix(DIRT, (232, 196, 150) if rng.random() < 0.5 else (120, 80, 50),
                      rng.uniform(0.3, 0.8))
            sz = rng.uniform(0.8, 1.8)
            _wrapped(lambda xx, y=y, col=col, sz=sz: (c.rectangle(xx, y, sz, sz * 0.7),
                                                       c.set_source_rgb(*rgb(col)), c.fill()), x)
        # hoof prints
        for _ in range(120):
            x, y = rng.uniform(0, W), rng.uniform(DIRT_TOP + 20, DIRT_BOTTOM - 10)

            def printmark(xx, y=y):
                c.save()
                c.translate(xx, y)
                c.scale(1.0, 0.45)
                c.arc(0, 0, 2.6, math.pi * 0.1, math.pi * 1.9)
                c.restore()
                c.set_source_rgba(*rgb((128, 86, 54), 0.55))
                c.set_line_width(1.0)
                c.stroke()
            _wrapped(printmark, x)
        # far (inner) rail: shadow, posts, top rail
        c.rectangle(0, DIRT_TOP, fw, 4)
        c.set_source_rgba(0, 0, 0, 0.12)
        c.fill()
        for x in range(0, W, 40):
            c.rectangle(x + 1, INNER_RAIL + 4, 3, DIRT_TOP - INNER_RAIL - 2)
            c.set_source_rgb(*rgb((236, 236, 230)))
            c.fill()
            c.rectangle(x + 3.5, INNER_RAIL + 5, 1, DIRT_TOP - INNER_RAIL - 4)
            c.set_source_rgb(*rgb((170, 170, 164)))
            c.fill()
        c.rectangle(0, INNER_RAIL, fw, 5)
        c.set_source(vgradient(INNER_RAIL, INNER_RAIL + 5, [(0, WHITE), (1, (200, 200, 194))]))
        c.fill()
        # near rail and the apron in front of the stands
        c.rectangle(0, DIRT_BOTTOM, fw, APRON_TOP - DIRT_BOTTOM)
        c.set_source_rgb(*rgb(TURF))
        c.fill()
        c.rectangle(0, APRON_TOP, fw, fh - APRON_TOP)
        c.set_source(vgradient(APRON_TOP, fh, [(0, (244, 238, 222)), (1, (232, 224, 204))]))
        c.fill()
        for x in range(0, W, 100):
            c.rectangle(x, APRON_TOP, 1, fh - APRON_TOP)
            c.set_source_rgb(*rgb((214, 204, 182)))
            c.fill()
        c.rectangle(0, 563, fw, 1)
        c.set_source_rgb(*rgb((214, 204, 182)))
        c.fill()
        for x in range(20, W, 40):
            c.rectangle(x, DIRT_BOTTOM + 1, 3, APRON_TOP - DIRT_BOTTOM + 4)
            c.set_source_rgb(*rgb((236, 236, 230)))
            c.fill()
        c.rectangle(0, DIRT_BOTTOM + 2, fw, 4)
        c.set_source(vgradient(DIRT_BOTTOM + 2, DIRT_BOTTOM + 6, [(0, WHITE), (1, (206, 206, 200))]))
        c.fill()
        c.rectangle(0, APRON_TOP, fw, 3)
        c.set_source_rgba(0, 0, 0, 0.08)
        c.fill()
        # flower boxes along the bottom edge
        c.rectangle(0, 590, fw, 10)
        c.set_source_rgb(*rgb((60, 130, 60)))
        c.fill()
        for _ in range(160):
            x, y = rng.uniform(0, W), 592 + rng.uniform(-1, 1)
            col = rng.choice(((230, 60, 60), (250, 210, 60), (255, 255, 255), (240, 120, 170)))
            _wrapped(lambda xx, y=y, col=col: (c.arc(xx, y, 1.7, 0, 2 * math.pi),
                                                c.set_source_rgb(*rgb(col)), c.fill()), x)
    px = flatten(surf, dither=True)
    # the frame's first column continues its last one; make the pixels outside
    # the frame copies so a reader cutting at (0, 0) sees the same picture
    px[0, :, :] = px[1, :, :]
    px[:, 0, :] = px[:, 800, :]
    return {TRACK.file: px}


# ------------------------------------------------------------------ trees

TREE_KINDS = [
    # crown colour, lighter, darker, trunk, kind
    ((70, 150, 60), (128, 196, 90), (36, 102, 46), (120, 82, 50), "round"),
    ((54, 132, 64), (110, 180, 90), (28, 88, 44), (110, 76, 48), "poplar"),
    ((80, 152, 56), (140, 200, 86), (40, 104, 40), (112, 76, 46), "oak"),
    ((60, 140, 70), (120, 190, 100), (30, 94, 50), (104, 70, 44), "broad"),
]


def draw_tree(c, w, h, kind, rng):
    crown, light, dark, trunk, shape = kind
    cx = w / 2.0
    base = h - 4
    # shadow on the grass
    c.save()
    c.translate(cx, base)
    c.scale(w * 0.42, 3.2)
    c.arc(0, 0, 1, 0, 2 * math.pi)
    c.restore()
    c.set_source_rgb(*rgb((44, 110, 48)))
    c.fill()
    # trunk with two boughs
    tw = max(4.0, w * 0.09)
    top = h * (0.45 if shape != "poplar" else 0.6)
    c.move_to(cx - tw, base)
    c.curve_to(cx - tw * 0.6, base - h * 0.2, cx - tw * 0.5, top + 10, cx - tw * 0.3, top)
    c.line_to(cx + tw * 0.3, top)
    c.curve_to(cx + tw * 0.5, top + 10, cx + tw * 0.6, base - h * 0.2, cx + tw, base)
    c.close_path()
    c.set_source(vgradient(top, base, [(0, mix(trunk, (0, 0, 0), 0.2)), (1, trunk)]))
    c.fill()
    c.set_line_width(tw * 0.5)
    c.set_line_cap(cairo.LINE_CAP_ROUND)
    c.set_source_rgb(*rgb(mix(trunk, (0, 0, 0), 0.15)))
    for side in (-1, 1):
        c.move_to(cx, top + h * 0.12)
        c.line_to(cx + side * w * 0.2, top - h * 0.05)
        c.stroke()
    # crown of overlapping leaf clumps, lit from the upper left
    if shape == "poplar":
        blobs = [(cx + rng.uniform(-0.22, 0.22) * w, rng.uniform(0.06, 0.66) * h,
                  rng.uniform(0.13, 0.2) * w) for _ in range(26)]
    elif shape == "round":
        blobs = [(cx + rng.uniform(-0.3, 0.3) * w, rng.uniform(0.2, 0.55) * h,
                  rng.uniform(0.12, 0.2) * w) for _ in range(26)]
    elif shape == "oak":
        blobs = [(cx + rng.uniform(-0.36, 0.36) * w, rng.uniform(0.16, 0.5) * h,
                  rng.uniform(0.1, 0.16) * w) for _ in range(36)]
    else:
        blobs = [(cx + rng.uniform(-0.36, 0.36) * w, rng.uniform(0.14, 0.52) * h,
                  rng.uniform(0.1, 0.15) * w) for _ in range(40)]
    for (bx, by, r) in blobs:
        c.arc(bx, by + r * 0.25, r, 0, 2 * math.pi)
        c.set_source_rgb(*rgb(dark))
        c.fill()
    for (bx, by, r) in blobs:
        g = cairo.RadialGradient(bx - r * 0.35, by - r * 0.4, r * 0.1, bx, by, r)
        g.add_color_stop_rgb(0, *rgb(light))
        g.add_color_stop_rgb(0.6, *rgb(crown))
        g.add_color_stop_rgb(1, *rgb(mix(crown, dark, 0.5)))
        c.arc(bx, by, r * 0.86, 0, 2 * math.pi)
        c.set_source(g)
        c.fill()
    for _ in range(40):
        bx, by, r = rng.choice(blobs)
        c.arc(bx + rng.uniform(-r, r) * 0.5, by + rng.uniform(-r, r) * 0.5, 1.2, 0, 2 * math.pi)
        c.set_source_rgb(*rgb(mix(light, (255, 255, 220), 0.3)))
        c.fill()


def draw_trees(seed=23):
    out = {}
    for i, sheet in enumerate(TREES):
        rng = random.Random(seed + i)
        surf, ctx = canvas(*sheet.size)
        s = sheet.sprites[0]
        x, y = s.frames[0]
        with Frame(ctx, x, y, s.w, s.h) as c:
            draw_tree(c, s.w, s.h, TREE_KINDS[i], rng)
        out[sheet.file] = flatten(surf, matte=(96, 160, 88), threshold=0.5)
    return out


# ------------------------------------------------------------------ sprites2

def _sprite(sheet, name):
    for s in sheet.sprites:
        if s.name == name:
            return s
    raise KeyError(name)


def draw_railing(c, w, h):
    """A white post-and-rail fence that repeats every 25 pixels."""
    for x in range(0, w, 25):
        c.rectangle(x + 11, 1, 3, h - 1)
        c.set_source(vgradient(0, h, [(0, WHITE), (1, (196, 196, 190))]))
        c.fill()
        c.rectangle(x + 13, 2, 1, h - 2)
        c.set_source_rgb(*rgb((170, 170, 164)))
        c.fill()
    for y0, th in ((2, 4), (10, 3)):
        c.rectangle(0, y0, w, th)
        c.set_source(vgradient(y0, y0 + th, [(0, WHITE), (1, (210, 210, 204))]))
        c.fill()


def draw_tote(c, w, h):
    framed(c, 0.5, 0.5, w - 1, h - 1, 8,
           vgradient(0, h, [(0, (32, 92, 52)), (1, (16, 62, 34))]),
           GOLD, 2)
    rounded_rect(c, 4, 4, w - 8, h - 8, 6)
    c.set_source_rgb(*rgb((12, 44, 24)))
    c.set_line_width(1)
    c.stroke()
    font(c, 17)
    text_centered(c, "ODDS", 36, 29, GOLD_LIGHT)
    font(c, 9)
    text_centered(c, "TO WIN", 36, 45, CREAM)
    for s in range(10):
        x0 = 70 + 42 * s - 4
        cloth, ink = SADDLE_CLOTHS[s]
        rounded_rect(c, x0 + 9, 7, 22, 20, 3)
        c.set_source_rgb(*rgb(cloth))
        c.fill_preserve()
        c.set_source_rgb(*rgb(mix(cloth, (0, 0, 0), 0.5)))
        c.set_line_width(1)
        c.stroke()
        font(c, 13)
        text_centered(c, str(s + 1), x0 + 20, 17.5, ink)
        rounded_rect(c, x0, 30, 40, 25, 3)
        c.set_source_rgb(*rgb((14, 30, 20)))
        c.fill_preserve()
        c.set_source_rgb(*rgb((70, 120, 80)))
        c.set_line_width(1)
        c.stroke()
    # a row of bulbs along the bottom
    for x in range(14, w - 10, 16):
        c.arc(x, h - 11, 2.2, 0, 2 * math.pi)
        c.set_source_rgb(*rgb(GOLD_LIGHT))
        c.fill()


# Centre and radii of the oval on the mini-map; the marker's screen
# positions (its top-left + (11, 9)) all fall on this ellipse.
OVAL = (140.0, 64.0, 121.0, 56.0)


def draw_minimap(c, w, h):
    framed(c, 0.5, 0.5, w - 1, h - 1, 10,
           vgradient(0, h, [(0, (250, 246, 230)), (1, (236, 228, 204))]),
           GOLD, 1.5)
    cx, cy, rx, ry = OVAL

    def ellipse(dr):
        c.save()
        c.translate(cx, cy)
        c.scale(rx + dr, ry + dr)
        c.arc(0, 0, 1, 0, 2 * math.pi)
        c.restore()

    ellipse(7)
    c.set_source_rgb(*rgb((240, 240, 234)))  # outer rail
    c.fill()
    ellipse(6)
    c.set_source_rgb(*rgb(DIRT))
    c.fill()
    ellipse(-6)
    c.set_source_rgb(*rgb((240, 240, 234)))  # inner rail
    c.fill()
    ellipse(-7)
    c.set_source(vgradient(cy - ry, cy + ry, [(0, TURF_LIGHT), (1, TURF)]))
    c.fill()
    # a pond and the tote in the infield
    c.save()
    c.translate(cx - 40, cy - 6)
    c.scale(28, 11)
    c.arc(0, 0, 1, 0, 2 * math.pi)
    c.restore()
    c.set_source_rgb(*rgb((120, 190, 230)))
    c.fill()
    rounded_rect(c, cx + 18, cy - 14, 46, 14, 2)
    c.set_source_rgb(*rgb((22, 70, 40)))
    c.fill()
    for k in range(5):
        c.rectangle(cx + 22 + k * 8, cy - 10, 5, 6)
        c.set_source_rgb(*rgb(GOLD_LIGHT))
        c.fill()
    # finish line at the bottom of the oval, where the race starts and ends
    for k in range(4):
        for j in range(2):
            c.rectangle(cx - 3 + j * 3, cy + ry - 6 + k * 3, 3, 3)
            c.set_source_rgb(*rgb(INK if (k + j) % 2 else WHITE))
            c.fill()
    font(c, 10)
    text_centered(c, "FINISH", cx, cy + ry - 14, DEEP_GREEN)


def draw_marker(c, w, h):
    cx, cy = w / 2.0, h / 2.0
    c.arc(cx, cy, 8.6, 0, 2 * math.pi)
    c.set_source_rgb(*rgb(WHITE))
    c.fill()
    c.arc(cx, cy, 7.0, 0, 2 * math.pi)
    c.set_source_rgb(*rgb(RED))
    c.fill()
    star(c, cx, cy + 0.5, 5.2, 2.2)
    c.set_source_rgb(*rgb(GOLD_LIGHT))
    c.fill()


def _panel_frame(c, w, h, title_h):
    framed(c, 0.5, 0.5, w - 1, h - 1, 8,
           vgradient(0, h, [(0, PAPER), (1, (246, 238, 214))]),
           DEEP_GREEN, 2)
    c.save()
    rounded_rect(c, 1.5, 1.5, w - 3, h - 3, 7)
    c.clip()
    c.rectangle(0, 0, w, title_h)
    c.set_source(vgradient(0, title_h, [(0, (44, 130, 66)), (1, DEEP_GREEN)]))
    c.fill()
    c.rectangle(0, title_h, w, 2)
    c.set_source_rgb(*rgb(GOLD))
    c.fill()
    c.restore()


def draw_race_panel(c, w, h):
    """Backing of the runner list: rows start 37 pixels down, 9 apart, with
    the number at 30, the name at 60, the position at 205, the odds at 265."""
    _panel_frame(c, w, h, 30)
    font(c, 13)
    for label, x in (("#", 30), ("HORSE", 60), ("POS", 203), ("ODDS", 263)):
        text_left(c, label, x, 16, CREAM)
    for x in (55, 198, 258):
        c.rectangle(x, 34, 1, h - 40)
        c.set_source_rgb(*rgb((222, 210, 180)))
        c.fill()
    # saddle-cloth tabs beside the numbers
    for i in range(10):
        cloth, _ = SADDLE_CLOTHS[i]
        c.rectangle(12, 39 + 9 * i, 12, 7)
        c.set_source_rgb(*rgb(cloth))
        c.fill_preserve()
        c.set_source_rgb(*rgb(mix(cloth, (0, 0, 0), 0.45)))
        c.set_line_width(0.8)
        c.stroke()


def draw_bet_panel(c, w, h):
    """Backing of the players' bets: a heading, then four 26-pixel blocks
    whose two lines are written 29/40, 55/66, 81/92 and 107/118 down."""
    _panel_frame(c, w, h, 24)
    font(c, 13)
    text_centered(c, "BETS", w / 2.0, 12.5, CREAM)
    for k in range(4):
        y0 = 27 + 26 * k
        if k % 2 == 1:
            c.rectangle(3, y0, w - 6, 26)
            c.set_source_rgb(*rgb((242, 232, 204)))
            c.fill()
        if k:
            c.rectangle(6, y0, w - 12, 1)
            c.set_source_rgb(*rgb((214, 200, 166)))
            c.fill()
        c.rectangle(3, y0 + 3, 3, 20)
        c.set_source_rgb(*rgb((RED, (34, 72, 196), (30, 140, 64), (246, 128, 30))[k]))
        c.fill()


def draw_sprites2():
    surf, ctx = canvas(*SPRITES2.size)
    jobs = {"railingSprites": (draw_railing, None), "toteBoardSprite": (draw_tote, None),
            "miniMapSprite": (draw_minimap, None), "miniMapMarker": (draw_marker, None),
            "racePanel": (draw_race_panel, None), "betPanel": (draw_bet_panel, None)}
    for s in SPRITES2.sprites:
        fn, _ = jobs[s.name]
        x, y = s.frames[0]
        with Frame(ctx, x, y, s.w, s.h) as c:
            fn(c, s.w, s.h)
    return {SPRITES2.file: flatten(surf, matte=(120, 170, 110), threshold=0.5)}


# ------------------------------------------------------------------ gate

def draw_gate(c, w, h, open_):
    """The starting gate over the ten lanes. A horse in lane i stands with
    its top-left at (30, 135 + 15 i) of the gate and its nose at x 136."""
    frame_col = (236, 238, 232)
    shade = (170, 174, 168)
    green = (34, 120, 66)
    # back bars behind the horses' quarters
    for i in range(10):
        y = 150 + 15 * i
        c.rectangle(14, y, 12, 3)
        c.set_source_rgb(*rgb(shade))
        c.fill()
    # columns
    for x0 in (10, 148):
        c.rectangle(x0, 36, 12, 270)
        c.set_source(cairo.LinearGradient(x0, 0, x0 + 12, 0))
        g = cairo.LinearGradient(x0, 0, x0 + 12, 0)
        g.add_color_stop_rgb(0, *rgb(frame_col))
        g.add_color_stop_rgb(1, *rgb(shade))
        c.set_source(g)
        c.fill()
    # headboard
    framed(c, 1, 10, w - 2, 40, 6, vgradient(10, 50, [(0, (52, 150, 84)), (1, green)]), WHITE, 2)
    font(c, 15)
    text_centered(c, "STRIDEMARK", w / 2.0, 23, WHITE)
    font(c, 10)
    text_centered(c, "STARTING GATE", w / 2.0, 39, GOLD_LIGHT)
    # roof
    c.move_to(0, 11)
    c.line_to(10, 2)
    c.line_to(w - 10, 2)
    c.line_to(w, 11)
    c.close_path()
    c.set_source_rgb(*rgb((200, 56, 44)))
    c.fill()
    # light: red while closed, green when open
    c.arc(w - 14, 30, 5, 0, 2 * math.pi)
    c.set_source_rgb(*rgb((60, 230, 90) if open_ else (240, 50, 40)))
    c.fill_preserve()
    c.set_source_rgb(*rgb(WHITE))
    c.set_line_width(1.2)
    c.stroke()
    c.arc(14, 30, 5, 0, 2 * math.pi)
    c.set_source_rgb(*rgb((60, 230, 90) if open_ else (240, 50, 40)))
    c.fill_preserve()
    c.set_source_rgb(*rgb(WHITE))
    c.stroke()
    # top rail over the stalls
    c.rectangle(10, 50, 150, 8)
    c.set_source(vgradient(50, 58, [(0, frame_col), (1, shade)]))
    c.fill()
    # front doors, one per lane; a nearer lane's door covers the one behind
    for i in range(10):
        y = 146 + 15 * i
        cloth, ink = SADDLE_CLOTHS[i]
        if not open_:
            framed(c, 136, y, 20, 34, 3,
                   vgradient(y, y + 34, [(0, (54, 150, 86)), (1, green)]),
                   WHITE, 1.2)
            rounded_rect(c, 139, y + 2, 14, 11, 2)
            c.set_source_rgb(*rgb(cloth))
            c.fill()
            font(c, 9.5 if i < 9 else 8.5)
            text_centered(c, str(i + 1), 146, y + 7.8, ink)
        else:
            # swung open: thin leaves standing forward of the front column
            c.move_to(160, y + 2)
            c.line_to(171, y - 3)
            c.line_to(171, y + 24)
            c.line_to(160, y + 30)
            c.close_path()
            c.set_source(vgradient(y, y + 30, [(0, (54, 150, 86)), (1, green)]))
            c.fill_preserve()
            c.set_source_rgb(*rgb(WHITE))
            c.set_line_width(1.0)
            c.stroke()
            c.rectangle(162, y + 2, 6, 5)
            c.set_source_rgb(*rgb(cloth))
            c.fill()
    # wheels
    for x0 in (30, 148):
        c.arc(x0, h - 13, 11, 0, 2 * math.pi)
        c.set_source_rgb(*rgb((50, 50, 54)))
        c.fill()
        c.arc(x0, h - 13, 5, 0, 2 * math.pi)
        c.set_source_rgb(*rgb((200, 200, 196)))
        c.fill()


def draw_sprites3():
    surf, ctx = canvas(*SPRITES3.size)
    s = SPRITES3.sprites[0]
    for k, (x, y) in enumerate(s.frames):
        with Frame(ctx, x, y, s.w, s.h) as c:
            draw_gate(c, s.w, s.h, open_=(k == 1))
    return {SPRITES3.file: flatten(surf, matte=DIRT, threshold=0.5)}
