# SPDX-License-Identifier: GPL-3.0-or-later
"""The full-screen pictures: the menu frame and its pale horse picture, the
results board, the stakes champion screen, the pool-renewed notice and the
four stakes-series notices. Each is laid out for the text the game writes
over it, at the screen positions noted beside each part."""

import math
import random

import cairo

from artlib import (canvas, framed, Frame, flatten, rgb, mix, font, fit_font, text_centered,
                    text_left, text_at, rounded_rect, vgradient, star, SANS,
                    TURF, TURF_LIGHT, TURF_DARK, DEEP_GREEN, WHITE, CREAM, PAPER, GOLD,
                    GOLD_LIGHT, ORANGE, RED, NAVY, SKY, SKY_LIGHT, DIRT, DIRT_LIGHT, INK,
                    SADDLE_CLOTHS)
from catalogue import (MAINMENU, MENU_HORSE, RESULTS, CHAMPION, RESET_NOTICE,
                       STAKES_NOTICES, TODAYS_CHAMPION)
from horse import Look, draw_runner
import draw_horses

SIDEBAR_W = 134
TOPBAR_H = 64


def _fill_outside_frame(px, frame):
    """Pixels of the image outside the frame copy their neighbours, so the
    picture looks whole whichever corner a reader cuts from."""
    fx, fy = frame
    if fx:
        px[:, :fx] = px[:, fx:fx + 1]
    if fy:
        px[:fy, :] = px[fy:fy + 1, :]
    return px


def _rail(c, x0, x1, y, h=4):
    c.rectangle(x0, y, x1 - x0, h)
    c.set_source(vgradient(y, y + h, [(0, WHITE), (1, (200, 200, 194))]))
    c.fill()


def _horseshoe(c, cx, cy, r, colour, nails=CREAM):
    c.save()
    c.set_line_width(r * 0.42)
    c.set_line_cap(cairo.LINE_CAP_ROUND)
    c.new_path()
    c.arc(cx, cy, r, math.radians(-30), math.radians(210))
    c.set_source_rgb(*rgb(colour))
    c.stroke()
    for k in range(6):
        a = math.radians(-20 + k * 44)
        c.arc(cx + r * math.cos(a), cy + r * math.sin(a), r * 0.07, 0, 2 * math.pi)
        c.set_source_rgb(*rgb(nails))
        c.fill()
    c.restore()


def _paragraph(c, text, x, y, max_w, size, colour, line_gap=1.35, bold=False, align="left"):
    font(c, size, bold=bold)
    words, line, lines = text.split(), "", []
    for w in words:
        trial = (line + " " + w).strip()
        if c.text_extents(trial).width > max_w and line:
            lines.append(line)
            line = w
        else:
            line = trial
    if line:
        lines.append(line)
    for k, ln in enumerate(lines):
        yy = y + k * size * line_gap
        if align == "center":
            e = c.text_extents(ln)
            text_at(c, ln, round(x + (max_w - e.width) / 2.0 - e.x_bearing), round(yy), colour)
        else:
            text_at(c, ln, round(x), round(yy), colour)
    return y + len(lines) * size * line_gap


# ------------------------------------------------------------------ menu frame

def draw_mainmenu(seed=5):
    """Frames every menu screen: a top bar for the sliding title banner, a
    sidebar for New Game / Settings / Credits / Exit (x 10, y 200..372) with a
    dark inset for the yellow and green TOP PLAYERS list (y 85..150) and a
    light plate under "Version" (26, 570). The content area is black, so the
    white page shows through and the credits scroll there."""
    rng = random.Random(seed)
    surf, ctx = canvas(*MAINMENU.size)
    fx, fy = MAINMENU.sprites[0].frames[0]
    with Frame(ctx, fx, fy, 800, 600) as c:
        c.rectangle(0, 0, 800, 600)
        c.set_source(vgradient(0, 600, [(0, (30, 104, 56)), (1, (18, 74, 40))]))
        c.fill()
        # mown stripes down the sidebar
        for x in range(0, SIDEBAR_W, 22):
            c.rectangle(x, TOPBAR_H, 11, 600)
            c.set_source_rgba(1, 1, 1, 0.035)
            c.fill()
        # top bar: a brighter band with a white rail under it
        c.rectangle(0, 0, 800, TOPBAR_H)
        c.set_source(vgradient(0, TOPBAR_H, [(0, (52, 146, 80)), (1, (26, 96, 52))]))
        c.fill()
        # bunting along the very top
        for k in range(0, 820, 20):
            c.move_to(k, 0)
            c.line_to(k + 20, 0)
            c.line_to(k + 10, 9)
            c.close_path()
            c.set_source_rgb(*rgb((RED, GOLD, WHITE, (34, 72, 196))[(k // 20) % 4]))
            c.fill()
        _rail(c, 0, 800, TOPBAR_H - 6, 4)
        c.rectangle(0, TOPBAR_H - 2, 800, 2)
        c.set_source_rgb(*rgb(GOLD))
        c.fill()
        # emblem in the corner: a horseshoe over the year of the track
        _horseshoe(c, 66, 24, 13, GOLD_LIGHT)
        font(c, 9)
        text_centered(c, "EST. 2002", 66, 48, CREAM)
        # white rail down the sidebar's edge
        c.rectangle(SIDEBAR_W - 6, TOPBAR_H, 4, 600)
        c.set_source(cairo.LinearGradient(SIDEBAR_W - 6, 0, SIDEBAR_W - 2, 0))
        g = cairo.LinearGradient(SIDEBAR_W - 6, 0, SIDEBAR_W - 2, 0)
        g.add_color_stop_rgb(0, *rgb(WHITE))
        g.add_color_stop_rgb(1, *rgb((200, 200, 194)))
        c.set_source(g)
        c.fill()
        c.rectangle(SIDEBAR_W - 2, TOPBAR_H, 2, 600)
        c.set_source_rgb(*rgb(GOLD))
        c.fill()
        # dark inset for the TOP PLAYERS list
        rounded_rect(c, 0, 80, SIDEBAR_W - 8, 74, 6)
        c.set_source_rgb(*rgb((12, 50, 28)))
        c.fill()
        # menu label over the buttons
        font(c, 10)
        text_centered(c, "MENU", 58, 184, GOLD_LIGHT)
        c.rectangle(12, 191, 94, 1)
        c.set_source_rgb(*rgb(GOLD))
        c.fill()
        # a small galloping horse low in the sidebar
        c.save()
        c.translate(8, 470)
        c.scale(1.05, 1.05)
        draw_runner(c, 0.45, Look(coat=(52, 132, 74), mane=(52, 132, 74)), flat=(44, 124, 68))
        c.restore()
        for k in range(4):
            _horseshoe(c, 22 + k * 26, 420, 7, (44, 124, 68), (44, 124, 68))
        # light plate for the version line
        rounded_rect(c, 18, 566, 102, 24, 6)
        c.set_source_rgb(*rgb(CREAM))
        c.fill_preserve()
        c.set_source_rgb(*rgb(GOLD))
        c.set_line_width(1.2)
        c.stroke()
        # cut the content area out: black, transparent once loaded
        c.set_operator(cairo.OPERATOR_CLEAR)
        rounded_rect(c, SIDEBAR_W, TOPBAR_H, 800 - SIDEBAR_W - 4, 620 - TOPBAR_H, 12)
        c.fill()
        c.set_operator(cairo.OPERATOR_OVER)
    px = flatten(surf, matte=(255, 255, 255), threshold=0.5)
    return {MAINMENU.file: _fill_outside_frame(px, (fx, fy))}


def draw_menu_horse(seed=7):
    """A pale, sunny picture for behind the betting card and the stable list
    (drawn at 156, 177): washed out so dark text reads over any part of it,
    fading into the white page at its edges."""
    w, h = 537, 424
    surf, ctx = canvas(*MENU_HORSE.size)
    fx, fy = MENU_HORSE.sprites[0].frames[0]
    with Frame(ctx, fx, fy, w, h) as c:
        c.rectangle(0, 0, w, h)
        c.set_source(vgradient(0, h, [(0, SKY), (0.42, SKY_LIGHT), (0.43, TURF_LIGHT),
                                      (1, TURF)]))
        c.fill()
        # far rail and a distant stand
        rounded_rect(c, 300, 120, 200, 48, 3)
        c.set_source_rgb(*rgb((236, 232, 222)))
        c.fill()
        c.move_to(292, 124)
        c.line_to(312, 106)
        c.line_to(488, 106)
        c.line_to(508, 124)
        c.close_path()
        c.set_source_rgb(*rgb((40, 130, 80)))
        c.fill()
        c.rectangle(0, 172, w, 6)
        c.set_source_rgb(*rgb(WHITE))
        c.fill()
        for x in range(6, w, 36):
            c.rectangle(x, 172, 4, 20)
            c.fill()
        # dirt of the track under the horse
        c.rectangle(0, 300, w, 90)
        c.set_source(vgradient(300, 390, [(0, DIRT), (1, DIRT_LIGHT)]))
        c.fill()
        # the horse, large
        c.save()
        c.translate(40, 84)
        c.scale(4.3, 4.3)
        lk = draw_horses.look(0)
        lk.cloth = None
        draw_runner(c, 0.6, lk, detail_lines=False)
        c.restore()
        # wash it out and fade the edges into white
        c.rectangle(0, 0, w, h)
        c.set_source_rgba(1, 1, 1, 0.80)
        c.fill()
        for (x0, y0, x1, y1, rx, ry, rw, rh) in (
                (0, 0, 60, 0, 0, 0, 60, h), (w, 0, w - 60, 0, w - 60, 0, 60, h),
                (0, 0, 0, 50, 0, 0, w, 50), (0, h, 0, h - 60, 0, h - 60, w, 60)):
            g = cairo.LinearGradient(x0, y0, x1, y1)
            g.add_color_stop_rgba(0, 1, 1, 1, 1)
            g.add_color_stop_rgba(1, 1, 1, 1, 0)
            c.rectangle(rx, ry, rw, rh)
            c.set_source(g)
            c.fill()
    px = flatten(surf, dither=True)
    return {MENU_HORSE.file: _fill_outside_frame(px, (fx, fy))}


# ------------------------------------------------------------------ results

PLACE_BADGES = [((255, 214, 90), (200, 140, 20), "1st"), ((240, 240, 244), (160, 162, 172), "2nd"),
                ((240, 178, 120), (170, 100, 46), "3rd")]


def _rosette(c, cx, cy, r, top, bottom, label, size=None):
    for k in range(14):
        a = k * 2 * math.pi / 14
        c.arc(cx + r * 0.78 * math.cos(a), cy + r * 0.78 * math.sin(a), r * 0.32, 0, 2 * math.pi)
        c.set_source_rgb(*rgb(bottom))
        c.fill()
    c.arc(cx, cy, r * 0.8, 0, 2 * math.pi)
    c.set_source(vgradient(cy - r, cy + r, [(0, top), (1, bottom)]))
    c.fill_preserve()
    c.set_source_rgb(*rgb(WHITE))
    c.set_line_width(1.2)
    c.stroke()
    font(c, size or r * 0.75)
    text_centered(c, label, cx, cy + 0.5, INK)


def _trophy(c, cx, top, s):
    """A gold cup, s = scale (1 = 60 pixels tall)."""
    c.save()
    c.translate(cx, top)
    c.scale(s, s)
    gold = cairo.LinearGradient(-20, 0, 20, 0)
    gold.add_color_stop_rgb(0, *rgb((250, 220, 110)))
    gold.add_color_stop_rgb(0.45, *rgb((255, 244, 190)))
    gold.add_color_stop_rgb(1, *rgb((206, 146, 30)))
    c.set_line_width(3.5)
    for side in (-1, 1):
        c.new_path()
        c.arc(side * 17, 12, 7, 0, 2 * math.pi)
        c.set_source_rgb(*rgb((214, 160, 40)))
        c.stroke()
    c.move_to(-18, 0)
    c.line_to(18, 0)
    c.curve_to(18, 24, 8, 30, 4, 32)
    c.line_to(4, 42)
    c.line_to(12, 48)
    c.line_to(-12, 48)
    c.line_to(-4, 42)
    c.line_to(-4, 32)
    c.curve_to(-8, 30, -18, 24, -18, 0)
    c.close_path()
    c.set_source(gold)
    c.fill()
    c.rectangle(-16, 48, 32, 10)
    c.set_source_rgb(*rgb((120, 70, 40)))
    c.fill()
    c.rectangle(-9, 50.5, 18, 5)
    c.set_source_rgb(*rgb(GOLD_LIGHT))
    c.fill()
    star(c, 0, 14, 6, 2.6)
    c.set_source_rgb(*rgb(WHITE))
    c.fill()
    c.restore()


def _laurel(c, cx, cy, side):
    """A laurel branch curving up beside a plate; side -1 left, +1 right."""
    c.set_line_width(2.5)
    c.set_source_rgb(*rgb((200, 150, 40)))
    c.new_path()
    c.arc(cx - side * 30, cy, 42, math.radians(-50), math.radians(50)) if side > 0 else \
        c.arc(cx - side * 30, cy, 42, math.radians(130), math.radians(230))
    c.stroke()
    for k in range(8):
        a = math.radians((-45 + k * 13) if side > 0 else (225 - k * 13))
        x, y = cx - side * 30 + 42 * math.cos(a), cy + 42 * math.sin(a)
        for lean in (-1, 1):
            c.save()
            c.translate(x, y)
            c.rotate(a + lean * 0.9 * side + (math.pi / 2 if side > 0 else -math.pi / 2) * 0)
            c.scale(7, 3)
            c.arc(1, 0, 1, 0, 2 * math.pi)
            c.restore()
            c.set_source_rgb(*rgb((240, 196, 70) if lean > 0 else (214, 160, 40)))
            c.fill()


def _confetti(c, rng, x0, y0, x1, y1, n):
    for _ in range(n):
        x, y = rng.uniform(x0, x1), rng.uniform(y0, y1)
        c.save()
        c.translate(x, y)
        c.rotate(rng.uniform(0, math.pi))
        c.rectangle(-2.5, -1, 5, 2)
        c.set_source_rgb(*rgb(rng.choice((RED, GOLD, WHITE, (34, 72, 196), (30, 170, 90)))))
        c.fill()
        c.restore()


def draw_results(seed=3):
    """Results board, drawn at (1, 1) so image pixels are screen pixels.
    The game writes: the bet panel at about (343..477, 10..145); the next
    post time at (300, 155); places 1..3 at (150, 217/247/277) with the $2
    win/place/show figures at x 365, 418, 475; "--Based on a $2 bet." at
    (375, 300); places 4..10 in yellow at (150, 328 + 39 k); players' names
    at (542, 213 + 32 p), their payouts at 610..615 and purses at 665; the OK
    button at (375, 525) and the race number at (635, 525)."""
    rng = random.Random(seed)
    surf, ctx = canvas(*RESULTS.size)
    with Frame(ctx, 1, 1, 800, 600) as c0:
        c0.translate(-1, -1)  # draw in screen coordinates
        c = c0
        # lawn and sky
        c.rectangle(0, 0, 801, 601)
        c.set_source(vgradient(0, 601, [(0, (120, 194, 236)), (0.24, SKY_LIGHT), (0.25, TURF_LIGHT),
                                        (1, TURF)]))
        c.fill()
        for x in range(0, 801, 40):
            c.rectangle(x, 150, 20, 451)
            c.set_source_rgba(1, 1, 1, 0.05)
            c.fill()
        _rail(c, 0, 801, 146, 5)
        for x in range(10, 801, 40):
            c.rectangle(x, 146, 4, 16)
            c.set_source_rgb(*rgb((236, 236, 230)))
            c.fill()
        # title on the left of the header
        framed(c, 12, 14, 318, 118, 14,
               vgradient(14, 132, [(0, (46, 138, 76)), (1, DEEP_GREEN)]),
               GOLD, 2.5)
        font(c, 50, italic=True)
        text_centered(c, "RESULTS", 171, 62, GOLD_LIGHT, outline=(12, 50, 28), outline_w=4)
        font(c, 50, italic=True)
        text_centered(c, "RESULTS", 171, 62, GOLD_LIGHT)
        font(c, 15)
        text_centered(c, "Official order of finish", 171, 106, CREAM)
        # right of the header: the cup between two rosettes
        _trophy(c, 640, 18, 1.75)
        _rosette(c, 540, 72, 26, (255, 214, 90), (200, 140, 20), "WIN", 12)
        _rosette(c, 740, 72, 26, (120, 170, 240), (34, 72, 196), "$2", 14)
        # next post time plate; the countdown is written at (300, 155)
        rounded_rect(c, 140, 150, 286, 36, 8)
        c.set_source_rgb(*rgb(DEEP_GREEN))
        c.fill_preserve()
        c.set_source_rgb(*rgb(GOLD))
        c.set_line_width(1.5)
        c.stroke()
        font(c, 15)
        text_left(c, "NEXT POST IN", 154, 168, CREAM)
        # winners' board: places 1..3 and the $2 figures
        framed(c, 92, 192, 440, 130, 10,
               vgradient(192, 322, [(0, PAPER), (1, (244, 234, 206))]),
               DEEP_GREEN, 2)
        c.save()
        rounded_rect(c, 93, 193, 438, 128, 9)
        c.clip()
        c.rectangle(92, 192, 440, 22)
        c.set_source(vgradient(192, 214, [(0, (46, 138, 76)), (1, DEEP_GREEN)]))
        c.fill()
        c.restore()
        font(c, 12)
        text_left(c, "HORSE", 150, 203.5, CREAM)
        for label, x in (("WIN", 365), ("PLACE", 418), ("SHOW", 475)):
            text_left(c, label, x, 203.5, GOLD_LIGHT)
        for k in range(3):
            y = 216 + 29 * k
            if k == 1:
                c.rectangle(94, y, 436, 29)
                c.set_source_rgb(*rgb((246, 238, 214)))
                c.fill()
            top, bottom, label = PLACE_BADGES[k]
            _rosette(c, 120, y + 14, 13, top, bottom, label, 9.5)
        for x in (360, 413, 470):
            c.rectangle(x, 214, 1, 84)
            c.set_source_rgb(*rgb((220, 206, 172)))
            c.fill()
        # players' board
        framed(c, 536, 184, 258, 156, 10,
               vgradient(184, 340, [(0, PAPER), (1, (244, 234, 206))]),
               DEEP_GREEN, 2)
        c.save()
        rounded_rect(c, 537, 185, 256, 154, 9)
        c.clip()
        c.rectangle(536, 184, 258, 22)
        c.set_source(vgradient(184, 206, [(0, (46, 138, 76)), (1, DEEP_GREEN)]))
        c.fill()
        for p in range(4):
            y = 208 + 32 * p
            if p % 2:
                c.rectangle(537, y, 256, 32)
                c.set_source_rgb(*rgb((246, 238, 214)))
                c.fill()
            c.rectangle(537, y + 4, 3, 24)
            c.set_source_rgb(*rgb(((214, 40, 40), (34, 72, 196), (30, 140, 64), (240, 126, 24))[p]))
            c.fill()
        c.restore()
        font(c, 12)
        for label, x in (("PLAYER", 544), ("WON", 612), ("PURSE", 666)):
            text_left(c, label, x, 195.5, CREAM if label == "PLAYER" else GOLD_LIGHT)
        # the also-rans: places 4..10 in yellow on a dark board
        rounded_rect(c, 92, 322, 276, 270, 10)
        c.set_source_rgb(*rgb((16, 64, 34)))
        c.fill_preserve()
        c.set_source_rgb(*rgb(GOLD))
        c.set_line_width(2)
        c.stroke()
        for k in range(7):
            y = 325 + 39 * k
            if k % 2 == 0:
                rounded_rect(c, 96, y, 268, 34, 5)
                c.set_source_rgb(*rgb((24, 82, 46)))
                c.fill()
            font(c, 13)
            text_left(c, f"{k + 4}th", 102, y + 15, CREAM)
        # the winner's circle picture, lower right
        rounded_rect(c, 388, 352, 404, 150, 12)
        c.set_source(vgradient(352, 502, [(0, SKY_LIGHT), (0.45, (236, 246, 252)), (0.46, TURF_LIGHT),
                                          (1, TURF)]))
        c.fill_preserve()
        c.set_source_rgb(*rgb(WHITE))
        c.set_line_width(3)
        c.stroke()
        c.save()
        rounded_rect(c, 390, 354, 400, 146, 11)
        c.clip()
        for x in range(390, 800, 30):
            c.rectangle(x, 412, 3, 16)
            c.set_source_rgb(*rgb(WHITE))
            c.fill()
        _rail(c, 390, 800, 412, 4)
        c.save()
        c.translate(468, 362)
        c.scale(2.4, 2.4)
        # Whichever horse won stands here, so its saddle cloth carries no number.
        winner = draw_horses.look(2)
        winner.number = None
        draw_runner(c, 0.15, winner, detail_lines=False)
        c.restore()
        _confetti(c, rng, 392, 356, 790, 440, 60)
        c.restore()
        # race number plate; the number is written at (635, 525)
        rounded_rect(c, 530, 516, 180, 46, 10)
        c.set_source_rgb(*rgb(DEEP_GREEN))
        c.fill_preserve()
        c.set_source_rgb(*rgb(GOLD))
        c.set_line_width(2)
        c.stroke()
        font(c, 18)
        text_left(c, "RACE", 546, 540, CREAM)
    px = flatten(surf, dither=True)
    return {RESULTS.file: _fill_outside_frame(px, (1, 1))}


# ------------------------------------------------------------------ champion

def draw_champion(seed=9):
    """The stakes champion, drawn at (1, 1): the winner's name is written in
    white at (150, 265) in a 50-pixel font, on the dark plate."""
    rng = random.Random(seed)
    surf, ctx = canvas(*CHAMPION.size)
    with Frame(ctx, 1, 1, 800, 600) as c:
        c.translate(-1, -1)
        g = cairo.RadialGradient(400, 240, 40, 400, 300, 520)
        g.add_color_stop_rgb(0, *rgb((60, 160, 90)))
        g.add_color_stop_rgb(1, *rgb((14, 62, 32)))
        c.rectangle(0, 0, 801, 601)
        c.set_source(g)
        c.fill()
        # sun rays
        for k in range(24):
            a0 = k * 2 * math.pi / 24
            c.move_to(400, 120)
            c.line_to(400 + 900 * math.cos(a0), 120 + 900 * math.sin(a0))
            c.line_to(400 + 900 * math.cos(a0 + 0.11), 120 + 900 * math.sin(a0 + 0.11))
            c.close_path()
            c.set_source_rgba(1, 1, 0.8, 0.06)
            c.fill()
        _confetti(c, rng, 0, 0, 801, 601, 260)
        _trophy(c, 400, 16, 2.1)
        font(c, 44, italic=True)
        text_centered(c, "STAKES CHAMPION", 400, 180, GOLD_LIGHT, outline=(12, 50, 28), outline_w=5)
        font(c, 44, italic=True)
        text_centered(c, "STAKES CHAMPION", 400, 180, GOLD_LIGHT)
        font(c, 17)
        text_centered(c, "Winner of the final of the Stridemark Stakes", 400, 225, CREAM)
        # the name plate
        framed(c, 120, 250, 560, 86, 14,
               vgradient(250, 336, [(0, (26, 40, 84)), (1, (14, 22, 52))]),
               GOLD, 3)
        for side in (-1, 1):
            _laurel(c, 400 + side * 306, 293, side)
        # the champion in the garland: whichever horse won, so no number on its cloth
        champion = draw_horses.look(4)
        champion.number = None
        c.save()
        c.translate(225, 350)
        c.scale(3.3, 3.3)
        draw_runner(c, 0.8, champion, detail_lines=False)
        c.restore()
        for k in range(11):
            a = math.radians(190 + k * 16)
            x, y = 225 + 3.3 * 72 + 32 * math.cos(a), 350 + 3.3 * 22 + 24 * math.sin(a) + 30
            c.arc(x, y, 5.5, 0, 2 * math.pi)
            c.set_source_rgb(*rgb((220, 40, 60)))
            c.fill()
        rounded_rect(c, 200, 546, 400, 38, 10)
        c.set_source_rgba(1, 1, 1, 0.85)
        c.fill()
        font(c, 17)
        text_centered(c, "Congratulations to the connections!", 400, 565, DEEP_GREEN)
    px = flatten(surf, dither=True)
    return {CHAMPION.file: _fill_outside_frame(px, (1, 1))}


# ------------------------------------------------------------------ notices

def _key_cap(c, cx, cy, letter, size=30):
    framed(c, cx - size / 2, cy - size / 2, size, size, 5,
           vgradient(cy - size / 2, cy + size / 2, [(0, WHITE), (1, (214, 214, 206))]),
           DEEP_GREEN, 1.6)
    font(c, size * 0.6)
    text_centered(c, letter, cx, cy, DEEP_GREEN)


def _press_line(c, cx, cy, letter):
    font(c, 20)
    before, after = "Press", "to continue"
    wb = c.text_extents(before + " ").x_advance
    wa = c.text_extents(" " + after).x_advance
    total = wb + 38 + wa
    x0 = cx - total / 2.0
    text_left(c, before, x0, cy, DEEP_GREEN)
    _key_cap(c, x0 + wb + 17, cy, letter)
    text_left(c, after, x0 + wb + 40, cy, DEEP_GREEN)


def draw_reset_notice(seed=13):
    rng = random.Random(seed)
    surf, ctx = canvas(*RESET_NOTICE.size)
    with Frame(ctx, 0, 0, 800, 600) as c:
        c.rectangle(0, 0, 800, 600)
        c.set_source(vgradient(0, 600, [(0, (120, 194, 236)), (0.42, SKY_LIGHT), (0.43, TURF_LIGHT),
                                        (1, TURF)]))
        c.fill()
        _rail(c, 0, 800, 252, 5)
        for x in range(10, 800, 40):
            c.rectangle(x, 252, 4, 18)
            c.set_source_rgb(*rgb((236, 236, 230)))
            c.fill()
        # three young horses out at play
        for k, (x, y, sc, t) in enumerate(((40, 300, 2.2, 0.1), (290, 330, 2.0, 0.45),
                                           (540, 296, 2.2, 0.75))):
            c.save()
            c.translate(x, y)
            c.scale(sc, sc)
            lk = draw_horses.look((k * 3 + 1) % 10)
            lk.cloth = None
            draw_runner(c, t, lk, with_rider=False, detail_lines=False)
            c.restore()
        rounded_rect(c, 90, 40, 620, 210, 16)
        c.set_source_rgba(1, 0.99, 0.95, 0.94)
        c.fill_preserve()
        c.set_source_rgb(*rgb(GOLD))
        c.set_line_width(3)
        c.stroke()
        font(c, 38, italic=True)
        text_centered(c, "A New Season", 400, 82, RED)
        _paragraph(c, "The stakes series is over. The horse pool has been renewed: every "
                      "horse has new attributes and a clean record.", 130, 130, 540, 19,
                   INK, align="center")
        _paragraph(c, "The next stakes series is ten race days away.", 130, 200, 540, 17,
                   DEEP_GREEN, align="center")
        rounded_rect(c, 230, 520, 340, 52, 12)
        c.set_source_rgba(1, 0.99, 0.95, 0.95)
        c.fill_preserve()
        c.set_source_rgb(*rgb(GOLD))
        c.set_line_width(2.5)
        c.stroke()
        _press_line(c, 400, 546, "C")
    return {RESET_NOTICE.file: flatten(surf, dither=True)}


def draw_todays_champion():
    """The day's leader: a plate over the last results frame, its name written by the game in
    the cream below the heading, 30 pixels in and 43 down."""
    w, h = TODAYS_CHAMPION.size
    surf, ctx = canvas(w, h)
    with Frame(ctx, 0, 0, w, h) as c:
        framed(c, 1.5, 1.5, w - 3, h - 3, 12, vgradient(0, h, [(0, PAPER), (1, (244, 234, 206))]),
               GOLD, 3)
        c.save()
        rounded_rect(c, 3, 3, w - 6, h - 6, 10)
        c.clip()
        c.rectangle(0, 0, w, 36)
        c.set_source(vgradient(0, 36, [(0, (52, 146, 80)), (1, DEEP_GREEN)]))
        c.fill()
        c.rectangle(0, 36, w, 2)
        c.set_source_rgb(*rgb(GOLD))
        c.fill()
        c.restore()
        _trophy(c, 26, 6, 0.42)
        _trophy(c, w - 26, 6, 0.42)
        font(c, 17, italic=True)
        text_centered(c, "TODAY'S CHAMPION", w / 2.0, 19, GOLD_LIGHT)
    return {TODAYS_CHAMPION.file: flatten(surf, dither=True)}


STAKES_TEXT = [
    ("The Stakes Series", "Round 1 of 4",
     ["The 100 best horses of the pool meet in a four-round knock-out.",
      "Round 1 is ten races; the first four home in each race go through.",
      "On stakes days there is no upper limit on bets."],
     "Purse $250,000 a race"),
    ("Stakes Series: Round 2", "Round 2 of 4",
     ["Forty horses are left. They run in four races.",
      "The first five home in each race go through to round 3."],
     "Purse $500,000 a race"),
    ("Stakes Series: Round 3", "Round 3 of 4",
     ["Twenty horses are left. They run in two races.",
      "The first five home in each race go through to the final."],
     "Purse $750,000 a race"),
    ("The Stakes Final", "Round 4 of 4",
     ["The ten survivors race once for the title of Stakes Champion.",
      "The final has a post time of four minutes: study the card."],
     "Purse $1,000,000"),
]


def draw_stakes_notice(k, seed=17):
    sheet = STAKES_NOTICES[k]
    title, round_label, lines, purse = STAKES_TEXT[k]
    w, h = 670, 329
    rng = random.Random(seed + k)
    surf, ctx = canvas(*sheet.size)
    with Frame(ctx, 0, 0, w, h) as c:
        c.rectangle(0, 0, w, h)
        c.set_source_rgb(*rgb(DEEP_GREEN))
        c.fill()
        framed(c, 4, 4, w - 8, h - 8, 14,
               vgradient(0, h, [(0, PAPER), (1, (244, 234, 206))]),
               GOLD, 3)
        # header band
        c.save()
        rounded_rect(c, 5.5, 5.5, w - 11, h - 11, 13)
        c.clip()
        c.rectangle(0, 0, w, 70)
        c.set_source(vgradient(0, 70, [(0, (52, 146, 80)), (1, DEEP_GREEN)]))
        c.fill()
        c.rectangle(0, 70, w, 3)
        c.set_source_rgb(*rgb(GOLD))
        c.fill()
        c.restore()
        _trophy(c, 48, 12, 0.82)
        _trophy(c, w - 48, 12, 0.82)
        font(c, 34, italic=True)
        text_centered(c, title, w / 2.0, 32, GOLD_LIGHT)
        font(c, 13)
        text_centered(c, round_label.upper(), w / 2.0, 59, CREAM)
        # round ladder: four steps, the current one lit
        for r in range(4):
            x = 200 + r * 90
            lit = r == k
            rounded_rect(c, x - 38, 86, 76, 24, 6)
            c.set_source_rgb(*rgb(GOLD if lit else (226, 216, 190)))
            c.fill()
            font(c, 12)
            text_centered(c, ("ROUND 1", "ROUND 2", "ROUND 3", "FINAL")[r], x, 98,
                          DEEP_GREEN if lit else (120, 112, 96))
            if r < 3:
                c.move_to(x + 40, 98)
                c.line_to(x + 50, 98)
                c.set_source_rgb(*rgb((190, 176, 140)))
                c.set_line_width(2)
                c.stroke()
        y = 138
        for ln in lines:
            c.arc(50, y - 6, 3.5, 0, 2 * math.pi)
            c.set_source_rgb(*rgb(RED))
            c.fill()
            y = _paragraph(c, ln, 62, y, w - 110, 18, INK) + 4
        rounded_rect(c, 40, 232, 250, 34, 8)
        c.set_source_rgb(*rgb(DEEP_GREEN))
        c.fill()
        font(c, 17)
        text_centered(c, purse, 165, 249, GOLD_LIGHT)
        _press_line(c, 490, 290, "S")
    return {sheet.file: flatten(surf, dither=True)}


def draw_all_screens():
    out = {}
    for fn in (draw_mainmenu, draw_menu_horse, draw_results, draw_champion, draw_reset_notice,
               draw_todays_champion):
        out.update(fn())
    for k in range(4):
        out.update(draw_stakes_notice(k))
    return out
