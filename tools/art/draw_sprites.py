# SPDX-License-Identifier: GPL-3.0-or-later
"""sprites.bmp: the buttons, plates and icons of the menu, betting, options
and race screens, plus sprites4.bmp, the extra controls of the owner and
options screens. Frame 0 is the normal look, frame 1 the highlighted one."""

import math

import cairo

from artlib import (canvas, framed, Frame, flatten, rgb, mix, font, fit_font, text_centered,
                    text_left, text_at, rounded_rect, vgradient, star, button, plate,
                    BUTTON_STYLES, SANS, WHITE, CREAM, PAPER, GOLD, GOLD_LIGHT, RED, NAVY,
                    DEEP_GREEN, TURF, TURF_DARK, ORANGE, INK, SADDLE_CLOTHS)
from catalogue import SPRITES, SPRITES4, SPRITES5, EXTRA_BUTTONS, PACE_BUTTONS
from horse import Look, draw_runner

PLAYER_COLOURS = [(214, 40, 40), (34, 72, 196), (30, 140, 64), (240, 126, 24)]


def _horse_silhouette(ctx, x, y, scale, colour, t=0.55, mirror=False):
    ctx.save()
    ctx.translate(x, y)
    if mirror:
        ctx.scale(-scale, scale)
        ctx.translate(-106, 0)
    else:
        ctx.scale(scale, scale)
    draw_runner(ctx, t, Look(coat=colour, mane=colour), flat=colour)
    ctx.restore()


def draw_title_banner(c, w, h):
    framed(c, 1, 1, w - 2, h - 2, 14,
           vgradient(0, h, [(0, (255, 252, 240)), (1, (246, 232, 196))]),
           GOLD, 2.5)
    rounded_rect(c, 5, 5, w - 10, h - 10, 10)
    c.set_source_rgb(*rgb(DEEP_GREEN))
    c.set_line_width(1)
    c.stroke()
    _horse_silhouette(c, 8, 6, 0.78, DEEP_GREEN, 0.55)
    _horse_silhouette(c, w - 8 - 106 * 0.78, 6, 0.78, DEEP_GREEN, 0.2, mirror=True)
    font(c, 40, bold=True, italic=True)
    text_centered(c, "Stridemark", w / 2.0, h / 2.0 + 1, RED, outline=GOLD, outline_w=3.0)
    font(c, 40, bold=True, italic=True)
    text_centered(c, "Stridemark", w / 2.0, h / 2.0 + 1, RED)


def _people_icon(count):
    def icon(c, x, cy, size, st):
        for k in range(count):
            px = x + k * size * 0.32
            col = PLAYER_COLOURS[k]
            c.arc(px + size * 0.22, cy - size * 0.2, size * 0.15, 0, 2 * math.pi)
            c.set_source_rgb(*rgb(col))
            c.fill_preserve()
            c.set_source_rgb(*rgb(WHITE))
            c.set_line_width(0.8)
            c.stroke()
            c.move_to(px, cy + size * 0.42)
            c.curve_to(px, cy - size * 0.05, px + size * 0.44, cy - size * 0.05, px + size * 0.44,
                       cy + size * 0.42)
            c.close_path()
            c.set_source_rgb(*rgb(col))
            c.fill_preserve()
            c.set_source_rgb(*rgb(WHITE))
            c.stroke()
    return icon


def draw_sbet(c, w, h, frame):
    """The betting heading: a tote ticket reading PLACE YOUR BETS."""
    fill = PAPER if frame == 0 else (255, 236, 170)
    framed(c, 1, 1, w - 2, h - 2, 6,
           vgradient(0, h, [(0, fill), (1, mix(fill, (230, 210, 160), 0.6))]),
           GOLD if frame == 0 else ORANGE, 2)
    # perforation along the left edge
    for y in range(7, h - 4, 6):
        c.arc(10, y, 1.3, 0, 2 * math.pi)
        c.set_source_rgb(*rgb((210, 190, 150)))
        c.fill()
    font(c, 12)
    text_centered(c, "PLACE YOUR", w / 2.0 + 5, 15, DEEP_GREEN)
    font(c, 30, italic=True)
    text_centered(c, "BETS", w / 2.0 + 5, 40, RED, outline=GOLD_LIGHT, outline_w=2)
    text_centered(c, "BETS", w / 2.0 + 5, 40, RED)
    fit_font(c, "WIN \u2022 PLACE \u2022 SHOW", w - 26, 8.5, bold=False)
    text_centered(c, "WIN \u2022 PLACE \u2022 SHOW", w / 2.0 + 5, 56, NAVY)


def draw_money(c, w, h):
    font(c, 28)
    text_centered(c, "$", w / 2.0, h / 2.0, (30, 140, 64), outline=GOLD, outline_w=3)
    font(c, 28)
    text_centered(c, "$", w / 2.0, h / 2.0, (30, 140, 64))


def draw_selection_marker(c, w, h):
    c.move_to(2, 6)
    c.line_to(18, 6)
    c.line_to(18, 1.5)
    c.line_to(w - 1.5, h / 2.0)
    c.line_to(18, h - 1.5)
    c.line_to(18, h - 6)
    c.line_to(2, h - 6)
    c.close_path()
    c.set_source(vgradient(0, h, [(0, GOLD_LIGHT), (1, ORANGE)]))
    c.fill_preserve()
    c.set_source_rgb(*rgb(DEEP_GREEN))
    c.set_line_width(1.5)
    c.stroke()


def draw_horse_button(c, w, h, n, frame):
    cloth, ink = SADDLE_CLOTHS[n - 1]
    rounded_rect(c, 0.5, 0.5, w - 1, h - 1, 3)
    c.set_source(vgradient(0, h, [(0, mix(cloth, (255, 255, 255), 0.2)), (1, cloth)]))
    c.fill_preserve()
    # a white cloth needs a firmer edge on the white page
    edge = (120, 120, 120) if n == 2 else mix(cloth, (0, 0, 0), 0.5)
    c.set_source_rgb(*rgb(edge))
    c.set_line_width(1)
    c.stroke()
    if frame == 1:  # pointer over it: a gold ring inside the edge
        rounded_rect(c, 2, 2, w - 4, h - 4, 2)
        c.set_source_rgb(*rgb(ORANGE if n in (4, 7) else GOLD))
        c.set_line_width(2.2)
        c.stroke()
    s = str(n)
    fit_font(c, s, w - 4, 17)
    text_centered(c, s, w / 2.0, h / 2.0 + 0.5, ink)


PLACE_COLOURS = [((255, 214, 90), (214, 150, 20)), ((236, 236, 240), (170, 172, 182)),
                 ((236, 170, 110), (176, 104, 50)), ((130, 200, 130), (40, 130, 60))]


def draw_camera_button(c, w, h, k):
    top, bottom = PLACE_COLOURS[k]
    framed(c, 1, 1, w - 2, h - 2, 8, vgradient(0, h, [(0, top), (1, bottom)]), DEEP_GREEN, 1.5)
    # a small camera lens on the left says the view follows this place
    c.arc(11, h / 2.0, 6, 0, 2 * math.pi)
    c.set_source_rgb(*rgb(DEEP_GREEN))
    c.fill()
    c.arc(11, h / 2.0, 3, 0, 2 * math.pi)
    c.set_source_rgb(*rgb(WHITE))
    c.fill()
    label = ("1st", "2nd", "3rd", "4th")[k]
    font(c, 17)
    text_centered(c, label, 33, h / 2.0 + 0.5, INK)


def draw_finish_post(c, w, h):
    cx = w / 2.0
    # post
    c.rectangle(cx - 3, 36, 6, h - 40)
    g = cairo.LinearGradient(cx - 3, 0, cx + 3, 0)
    g.add_color_stop_rgb(0, *rgb(WHITE))
    g.add_color_stop_rgb(1, *rgb((190, 190, 186)))
    c.set_source(g)
    c.fill()
    for y in range(44, h - 8, 16):
        c.rectangle(cx - 3, y, 6, 6)
        c.set_source_rgb(*rgb(RED))
        c.fill()
    c.rectangle(cx - 8, h - 5, 16, 5)
    c.set_source_rgb(*rgb((120, 120, 116)))
    c.fill()
    # the disc
    c.arc(cx, 19, 18.5, 0, 2 * math.pi)
    c.set_source_rgb(*rgb(WHITE))
    c.fill()
    c.arc(cx, 19, 16, 0, 2 * math.pi)
    c.set_source_rgb(*rgb(RED))
    c.fill()
    c.arc(cx, 19, 8, 0, 2 * math.pi)
    c.set_source_rgb(*rgb(WHITE))
    c.fill()
    c.arc(cx, 19, 4, 0, 2 * math.pi)
    c.set_source_rgb(*rgb(RED))
    c.fill()


def draw_options_title(c, w, h):
    framed(c, 1, 1, w - 2, h - 2, 10,
           vgradient(0, h, [(0, (52, 146, 80)), (1, DEEP_GREEN)]),
           GOLD, 2)
    # a little gear on the left
    cx, cy = 26, h / 2.0
    for k in range(8):
        a = k * math.pi / 4
        c.save()
        c.translate(cx, cy)
        c.rotate(a)
        c.rectangle(-3, -15, 6, 6)
        c.restore()
    c.set_source_rgb(*rgb(GOLD_LIGHT))
    c.fill()
    c.arc(cx, cy, 11, 0, 2 * math.pi)
    c.fill()
    c.arc(cx, cy, 4.5, 0, 2 * math.pi)
    c.set_source_rgb(*rgb(DEEP_GREEN))
    c.fill()
    fit_font(c, "Options", w - 58, 30)
    text_centered(c, "Options", 26 + (w - 26) / 2.0 + 6, h / 2.0 + 1, CREAM)


def _speaker(c, x, cy, size, st):
    s = size
    c.move_to(x, cy - s * 0.18)
    c.line_to(x + s * 0.22, cy - s * 0.18)
    c.line_to(x + s * 0.5, cy - s * 0.42)
    c.line_to(x + s * 0.5, cy + s * 0.42)
    c.line_to(x + s * 0.22, cy + s * 0.18)
    c.line_to(x, cy + s * 0.18)
    c.close_path()
    c.set_source_rgb(*rgb(st["text"]))
    c.fill()
    c.set_line_width(1.1)
    for r in (0.25, 0.42):
        c.arc(x + s * 0.5, cy, s * r, -0.9, 0.9)
        c.stroke()


def draw_player_icon(c, w, h, k):
    """A standing jockey in the player's colours with the player's number."""
    col = PLAYER_COLOURS[k]
    cx = w / 2.0
    skin = (236, 192, 160)
    out = (40, 32, 30)
    # boots and breeches
    for side in (-1, 1):
        c.move_to(cx + side * 3, 30)
        c.line_to(cx + side * 3.4, 47)
        c.set_line_cap(cairo.LINE_CAP_ROUND)
        c.set_source_rgb(*rgb(out))
        c.set_line_width(5.6)
        c.stroke()
        c.move_to(cx + side * 3, 30)
        c.line_to(cx + side * 3.4, 40)
        c.set_source_rgb(*rgb((250, 250, 246)))
        c.set_line_width(4)
        c.stroke()
        c.move_to(cx + side * 3.4, 41)
        c.line_to(cx + side * 3.5, 48)
        c.set_source_rgb(*rgb((40, 30, 28)))
        c.set_line_width(4)
        c.stroke()
    # arms
    arm_dx = min(w / 2.0 - 2.5, 8.5)
    for side in (-1, 1):
        c.move_to(cx + side * 5, 17)
        c.line_to(cx + side * arm_dx, 29)
        c.set_source_rgb(*rgb(out))
        c.set_line_width(4.6)
        c.stroke()
        c.move_to(cx + side * 5, 17)
        c.line_to(cx + side * arm_dx, 29)
        c.set_source_rgb(*rgb(col))
        c.set_line_width(3)
        c.stroke()
    # torso (silks)
    rounded_rect(c, cx - 6.5, 14, 13, 18, 3)
    c.set_source_rgb(*rgb(col))
    c.fill_preserve()
    c.set_source_rgb(*rgb(out))
    c.set_line_width(1)
    c.stroke()
    # number on the chest
    font(c, 11.5)
    text_centered(c, str(k + 1), cx, 23, WHITE, outline=out, outline_w=2.2)
    # head and cap
    c.arc(cx, 9, 5, 0, 2 * math.pi)
    c.set_source_rgb(*rgb(skin))
    c.fill_preserve()
    c.set_source_rgb(*rgb(out))
    c.set_line_width(0.8)
    c.stroke()
    c.arc(cx, 7.5, 5.4, math.pi, 2 * math.pi)
    c.close_path()
    c.set_source_rgb(*rgb(col))
    c.fill_preserve()
    c.set_source_rgb(*rgb(out))
    c.stroke()
    c.move_to(cx + 3, 7.6)
    c.line_to(cx + 8, 8.4)
    c.set_source_rgb(*rgb(col))
    c.set_line_width(1.6)
    c.stroke()
    c.arc(cx + 1.8, 9.8, 0.7, 0, 2 * math.pi)
    c.set_source_rgb(*rgb(out))
    c.fill()


def draw_track_button(c, w, h, frame):
    button(c, w, h, None, frame, radius=9)
    st = BUTTON_STYLES[frame]
    # a small galloping horse on top, the words below
    c.save()
    c.translate(w / 2.0 - 18, 3)
    c.scale(0.34, 0.34)
    draw_runner(c, 0.5, Look(coat=st["text"], mane=st["text"]), flat=st["text"])
    c.restore()
    font(c, 11.5)
    text_centered(c, "Go to the", w / 2.0, 29, st["text"])
    font(c, 13.5)
    text_centered(c, "track!", w / 2.0, 42, GOLD_LIGHT if frame == 0 else RED)


# The menu column's buttons are 21 to 27 pixels high; their labels share the size of the 21.
MENU_LABEL_SIZE = 13.0


def draw_sprites():
    surf, ctx = canvas(*SPRITES.size)
    labels = {"sGame": "New Game", "settingsButton": "Settings", "creditsButton": "Credits",
              "exitButton": "Exit"}
    for s in SPRITES.sprites:
        for k, (x, y) in enumerate(s.frames):
            with Frame(ctx, x, y, s.w, s.h) as c:
                n = s.name
                if n == "titleBanner":
                    draw_title_banner(c, s.w, s.h)
                elif n in labels:
                    # One size for the whole menu column, whatever the button's height.
                    button(c, s.w, s.h, labels[n], k, size=MENU_LABEL_SIZE)
                elif n == "sBet":
                    draw_sbet(c, s.w, s.h, k)
                elif n == "sPostTimeText":
                    plate(c, s.w, s.h, "POST TIME", fill=(40, 128, 66), border=GOLD,
                          color=CREAM, size=13)
                elif n == "raceNumberPlate":
                    plate(c, s.w, s.h, "RACE #", fill=(40, 128, 66), border=GOLD,
                          color=CREAM, size=12)
                elif n == "moneyIcon":
                    draw_money(c, s.w, s.h)
                elif n == "selectionMarker":
                    draw_selection_marker(c, s.w, s.h)
                elif n.startswith("playerCountButtons"):
                    p = int(n[-2])
                    label = "1 Player" if p == 1 else f"{p} Players"
                    button(c, s.w, s.h, label, k, size=19, radius=10, icon=_people_icon(p),
                           icon_w=s.h * 0.7 * (0.44 + 0.32 * (p - 1)) + 5)
                elif n == "okButton":
                    button(c, s.w, s.h, "OK", 0, size=18)
                elif n == "trackButton":
                    draw_track_button(c, s.w, s.h, 0)
                elif n.startswith("horseButton"):
                    draw_horse_button(c, s.w, s.h, int(n[n.index("[") + 1:-1]), k)
                elif n.startswith("cameraButtons"):
                    draw_camera_button(c, s.w, s.h, int(n[-2]) - 1)
                elif n == "finishLineSprite":
                    draw_finish_post(c, s.w, s.h)
                elif n == "optionsTitle":
                    draw_options_title(c, s.w, s.h)
                elif n == "announcerButton":
                    button(c, s.w, s.h, "Announcer", 0, size=14, icon=_speaker)
                elif n.startswith("playerIcon"):
                    draw_player_icon(c, s.w, s.h, int(n[-2]) - 1)
                else:
                    raise KeyError(n)
    # most of these sit on the white menu page
    return {SPRITES.file: flatten(surf, matte=(250, 250, 246), threshold=0.5)}


def _minus(c, x, cy, size, st):
    pass


def draw_sprites4():
    surf, ctx = canvas(*SPRITES4.size)
    labels = {name: label for name, label, _w, _h in EXTRA_BUTTONS}
    icons = {"simModeButton": None, "treesButton": None, "oddsButton": None}
    for s in SPRITES4.sprites:
        for k, (x, y) in enumerate(s.frames):
            with Frame(ctx, x, y, s.w, s.h) as c:
                label = labels[s.name]
                if s.name in ("postTimeMinus", "postTimePlus"):
                    button(c, s.w, s.h, None, k, radius=6)
                    st = BUTTON_STYLES[k]
                    c.set_source_rgb(*rgb(st["text"]))
                    c.rectangle(6, s.h / 2.0 - 1.5, s.w - 12, 3)
                    if s.name == "postTimePlus":
                        c.rectangle(s.w / 2.0 - 1.5, 6, 3, s.h - 12)
                    c.fill()
                else:
                    button(c, s.w, s.h, label, k, size=15 if s.h < 28 else 16,
                           icon=icons.get(s.name))
    return {SPRITES4.file: flatten(surf, matte=(250, 250, 246), threshold=0.5)}


def _skip_to_end(c, x, cy, size, st):
    """Two arrowheads against a bar: to the end at once."""
    s = size * 0.8
    top, bottom = cy - s * 0.36, cy + s * 0.36
    for k in range(2):
        left = x + k * s * 0.34
        c.move_to(left, top)
        c.line_to(left + s * 0.36, cy)
        c.line_to(left, bottom)
        c.close_path()
    c.rectangle(x + s * 0.72, top, s * 0.12, bottom - top)
    c.set_source_rgb(*rgb(st["text"]))
    c.fill()


def draw_sprites5():
    surf, ctx = canvas(*SPRITES5.size)
    labels = {name: label for name, label, _w, _h in PACE_BUTTONS}
    for s in SPRITES5.sprites:
        for k, (x, y) in enumerate(s.frames):
            with Frame(ctx, x, y, s.w, s.h) as c:
                if s.name in ("continueButton", "howToPlayButton"):
                    # In the menu column, in its look and its label size.
                    button(c, s.w, s.h, labels[s.name], k, size=MENU_LABEL_SIZE)
                else:
                    button(c, s.w, s.h, labels[s.name], k, size=13, icon=_skip_to_end)
    return {SPRITES5.file: flatten(surf, matte=(250, 250, 246), threshold=0.5)}
