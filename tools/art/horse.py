# SPDX-License-Identifier: GPL-3.0-or-later
"""The running horse and its jockey, drawn side-on facing right from a gallop
phase: legs follow the footfalls of a transverse gallop, the body rises in
the moment of suspension and the head nods with the stride. Used for the
race sprites and, scaled up and tinted, for the menu picture and the icon."""

import math

import cairo

from artlib import rgb, mix, font, text_centered, rounded_rect

GROUND = 54.0

# Footfall order of the gallop: near hind, far hind, near fore, far fore,
# then a moment with all four feet gathered off the ground.
LEGS = {
    # name: (joint x, joint y, upper, lower, footfall phase, hoof reach fwd, back, fore?)
    "far_hind": (37.0, 27.0, 14.5, 15.0, 0.10, 12.0, -14.0, False),
    "near_hind": (35.0, 27.5, 14.5, 15.0, 0.00, 12.0, -14.0, False),
    "far_fore": (71.0, 28.0, 13.5, 14.0, 0.40, 15.0, -9.0, True),
    "near_fore": (69.0, 28.5, 13.5, 14.0, 0.30, 15.0, -9.0, True),
}
DUTY = 0.36


def _smooth(s):
    return s * s * (3 - 2 * s)


def hoof_path(p, front, back, fore):
    """Hoof position relative to the leg's joint for leg phase p (0 = the
    hoof strikes the ground)."""
    if p < DUTY:
        s = p / DUTY
        return front + (back - front) * s, 0.0
    s = (p - DUTY) / (1.0 - DUTY)
    x = back + (front - back) * _smooth(s)
    lift = (13.0 if fore else 10.0) * math.sin(math.pi * s) ** 0.8
    return x, -lift


def ik(jx, jy, hx, hy, l1, l2, bend):
    """Knee position of a two-segment leg from joint to hoof; bend +1 puts
    the knee ahead of the joint-hoof line, -1 behind it."""
    dx, dy = hx - jx, hy - jy
    d = math.hypot(dx, dy)
    d = max(min(d, l1 + l2 - 0.01), abs(l1 - l2) + 0.01)
    a = math.atan2(dy, dx)
    cos_k = (l1 * l1 + d * d - l2 * l2) / (2 * l1 * d)
    k = math.acos(max(-1.0, min(1.0, cos_k)))
    ang = a - bend * k
    kx, ky = jx + l1 * math.cos(ang), jy + l1 * math.sin(ang)
    # the hoof ends where the leg can reach
    fx = kx + l2 * math.cos(math.atan2(hy - ky, hx - kx))
    fy = ky + l2 * math.sin(math.atan2(hy - ky, hx - kx))
    return (kx, ky), (fx, fy)


class Look:
    """Colours of one horse and its rider."""

    def __init__(self, coat, mane, legs=None, socks=(), blaze=False,
                 body=(200, 40, 40), sleeves=None, cap=None, pattern="plain",
                 pattern_color=(255, 255, 255), cloth=None, number=None):
        self.coat, self.mane = coat, mane
        self.legs = legs or coat
        self.socks = socks  # which legs have white socks
        self.blaze = blaze
        self.body, self.sleeves = body, sleeves or body
        self.cap = cap or body
        self.pattern, self.pattern_color = pattern, pattern_color
        self.cloth, self.number = cloth, number


def _outline_of(c):
    return mix(c, (12, 10, 10), 0.62)


def draw_runner(ctx, t, look, with_rider=True, flat=None, detail_lines=False):
    """Draws one frame of the gallop at phase t (0..1) into a 106 x 56 box
    at the current origin. `flat` paints everything in one colour (for
    silhouettes)."""
    bob = -1.6 * math.cos(2 * math.pi * (t - 0.85))
    nod = 5.0 * math.sin(2 * math.pi * (t - 0.15))
    coat, mane = look.coat, look.mane
    out = _outline_of(coat)
    far = mix(look.legs, (20, 16, 14), 0.35)
    if flat is not None:
        coat = mane = out = far = flat

    def legs(names, fill, outline, widths=(5.2, 3.6)):
        for name in names:
            jx, jy, l1, l2, phase, front, back, fore = LEGS[name]
            jy += bob
            p = (t - phase) % 1.0
            hx, hy = hoof_path(p, front, back, fore)
            hx, hy = jx + hx, GROUND + hy
            knee, hoof = ik(jx, jy, hx, hy, l1, l2, +1 if fore else -1)
            for lw, col in ((widths[0] + 2.0, outline), (widths[0], fill)):
                ctx.set_line_cap(cairo.LINE_CAP_ROUND)
                ctx.set_line_join(cairo.LINE_JOIN_ROUND)
                ctx.set_source_rgb(*rgb(col))
                ctx.set_line_width(lw)
                ctx.move_to(jx, jy - 2)
                ctx.line_to(knee[0], knee[1])
                ctx.stroke()
                ctx.set_line_width(lw - (widths[0] - widths[1]))
                ctx.move_to(knee[0], knee[1])
                ctx.line_to(hoof[0], hoof[1])
                ctx.stroke()
            if flat is None and name in look.socks:
                sx = knee[0] + (hoof[0] - knee[0]) * 0.55
                sy = knee[1] + (hoof[1] - knee[1]) * 0.55
                ctx.set_source_rgb(*rgb((246, 244, 236)))
                ctx.set_line_width(widths[1])
                ctx.move_to(sx, sy)
                ctx.line_to(hoof[0], hoof[1])
                ctx.stroke()
            # hoof
            ang = math.atan2(hoof[1] - knee[1], hoof[0] - knee[0])
            ctx.save()
            ctx.translate(hoof[0], hoof[1])
            ctx.rotate(ang - math.pi / 2)
            ctx.rectangle(-2.2, -1.0, 4.4, 2.6)
            ctx.set_source_rgb(*rgb(flat if flat is not None else (44, 36, 32)))
            ctx.fill()
            ctx.restore()

    # far legs first, darker, behind the body
    legs(("far_hind", "far_fore"), far, mix(far, (10, 8, 8), 0.5))

    # tail
    sway = 2.5 * math.sin(2 * math.pi * (t + 0.3))
    ctx.move_to(31, 19 + bob)
    ctx.curve_to(22, 15 + bob, 14, 20 + bob + sway * 0.5, 4, 22 + sway)
    ctx.curve_to(10, 27 + sway, 18, 28 + bob, 29, 24 + bob)
    ctx.close_path()
    ctx.set_source_rgb(*rgb(mix(mane, (0, 0, 0), 0.1)))
    ctx.fill_preserve()
    ctx.set_source_rgb(*rgb(_outline_of(mane) if flat is None else flat))
    ctx.set_line_width(1.0)
    ctx.stroke()

    def body_path():
        b = bob
        ctx.move_to(30, 18 + b)
        ctx.curve_to(40, 15 + b, 52, 19 + b, 62, 17 + b)  # back
        ctx.curve_to(66, 16 + b, 70, 14 + b, 73, 15 + b)  # withers
        ctx.line_to(82, 22 + b)
        ctx.curve_to(84, 28 + b, 80, 33 + b, 72, 33 + b)  # chest
        ctx.curve_to(62, 35 + b, 48, 35 + b, 40, 33 + b)  # belly
        ctx.curve_to(30, 33 + b, 25, 28 + b, 26, 23 + b)  # rump
        ctx.curve_to(26, 20 + b, 28, 18.5 + b, 30, 18 + b)
        ctx.close_path()

    def neck_head_path():
        ctx.save()
        ctx.translate(76, 21 + bob)
        ctx.rotate(math.radians(nod))
        ctx.translate(-76, -(21 + bob))
        b = bob
        ctx.move_to(68, 16 + b)
        ctx.curve_to(76, 11 + b, 84, 6 + b, 90, 6 + b)  # crest
        ctx.line_to(95, 6.5 + b)  # poll
        ctx.curve_to(99, 8 + b, 102, 12 + b, 104, 15 + b)  # face
        ctx.curve_to(105, 17 + b, 104, 19.5 + b, 101, 19.5 + b)  # muzzle
        ctx.curve_to(97, 19.5 + b, 94, 17 + b, 91, 17 + b)  # jaw
        ctx.curve_to(87, 19 + b, 84, 25 + b, 80, 30 + b)  # throat
        ctx.line_to(72, 28 + b)
        ctx.close_path()
        ctx.restore()

    # outline pass then fill pass, so only the outer edge is drawn; the near
    # legs go between the two, so the body covers their tops
    for path in (body_path, neck_head_path):
        path()
        ctx.set_source_rgb(*rgb(out))
        ctx.set_line_width(2.0)
        ctx.stroke()
    legs(("near_hind", "near_fore"), look.legs if flat is None else flat, out, (6.0, 3.8))
    if flat is None:
        body_fill = cairo.LinearGradient(0, 14 + bob, 0, 35 + bob)
        body_fill.add_color_stop_rgb(0, *rgb(mix(coat, (255, 255, 255), 0.22)))
        body_fill.add_color_stop_rgb(0.55, *rgb(coat))
        body_fill.add_color_stop_rgb(1, *rgb(mix(coat, (0, 0, 0), 0.25)))
    for path in (body_path, neck_head_path):
        path()
        if flat is None:
            ctx.set_source(body_fill)
        else:
            ctx.set_source_rgb(*rgb(flat))
        ctx.fill()

    if flat is None:
        if detail_lines:  # the line of the hindquarter and of the shoulder
            ctx.new_path()
            ctx.set_source_rgba(0, 0, 0, 0.22)
            ctx.set_line_width(1.0)
            ctx.arc(36, 25 + bob, 7.5, math.radians(-80), math.radians(60))
            ctx.stroke()
            ctx.arc(73, 24 + bob, 6, math.radians(110), math.radians(250))
            ctx.stroke()
        # mane along the crest, eye, nostril, bridle, ear
        ctx.save()
        ctx.translate(76, 21 + bob)
        ctx.rotate(math.radians(nod))
        ctx.translate(-76, -(21 + bob))
        b = bob
        ctx.move_to(69, 15 + b)
        ctx.curve_to(76, 10 + b, 83, 5 + b, 91, 5.5 + b)
        ctx.curve_to(84, 8 + b, 78, 13 + b, 71, 18 + b)
        ctx.close_path()
        ctx.set_source_rgb(*rgb(mane))
        ctx.fill()
        ctx.move_to(92, 6.5 + b)  # ear
        ctx.line_to(91, 1.5 + b)
        ctx.line_to(95, 5.5 + b)
        ctx.close_path()
        ctx.set_source_rgb(*rgb(mix(coat, (0, 0, 0), 0.2)))
        ctx.fill_preserve()
        ctx.set_source_rgb(*rgb(out))
        ctx.set_line_width(0.8)
        ctx.stroke()
        if look.blaze:
            ctx.move_to(96, 7.5 + b)
            ctx.curve_to(99, 10 + b, 101, 13 + b, 103, 16 + b)
            ctx.set_source_rgb(*rgb((246, 244, 236)))
            ctx.set_line_width(1.6)
            ctx.stroke()
        ctx.arc(96.2, 10.2 + b, 1.25, 0, 2 * math.pi)  # eye
        ctx.set_source_rgb(*rgb((16, 12, 12)))
        ctx.fill()
        ctx.arc(102.3, 16.8 + b, 0.8, 0, 2 * math.pi)  # nostril
        ctx.fill()
        ctx.set_source_rgb(*rgb((70, 40, 28)))  # bridle
        ctx.set_line_width(0.9)
        ctx.move_to(94, 7 + b)
        ctx.line_to(98.5, 18.5 + b)
        ctx.move_to(97, 14 + b)
        ctx.line_to(103, 15.5 + b)
        ctx.stroke()
        ctx.restore()
        rein_end = (100 + math.cos(math.radians(nod)) * 0 - 1.5 * math.sin(math.radians(nod)),
                    17.5 + bob + 2.2 * math.sin(math.radians(nod)))
    else:
        rein_end = (100, 17.5 + bob)

    if look.cloth is not None and flat is None:
        draw_saddle_cloth(ctx, 46, 17.5 + bob, look)
    if with_rider:
        draw_jockey(ctx, t, bob, look, rein_end, flat)


def draw_saddle_cloth(ctx, x, y, look):
    cloth, ink = look.cloth
    w, h = 15.0, 12.0
    rounded_rect(ctx, x, y, w, h, 1.6)
    ctx.set_source_rgb(*rgb(cloth))
    ctx.fill_preserve()
    ctx.set_source_rgb(*rgb(mix(cloth, (0, 0, 0), 0.45)))
    ctx.set_line_width(0.9)
    ctx.stroke()
    if look.number is not None:
        s = str(look.number)
        font(ctx, 10.5 if len(s) == 1 else 9.0, bold=True)
        text_centered(ctx, s, x + w / 2 - 0.2, y + h / 2 + 0.3, ink)


def _silk_pattern(ctx, look):
    """Fills the current clip (the torso) with the silks' pattern."""
    pc = rgb(look.pattern_color)
    p = look.pattern
    ctx.set_source_rgb(*pc)
    if p == "hoops":
        for yy in (4.5, 8.5):
            ctx.rectangle(40, yy, 60, 1.8)
        ctx.fill()
    elif p == "stripes":
        for xx in range(54, 76, 4):
            ctx.rectangle(xx, -5, 1.8, 30)
        ctx.fill()
    elif p == "sash":
        ctx.move_to(58, -2)
        ctx.line_to(62, -2)
        ctx.line_to(72, 16)
        ctx.line_to(68, 16)
        ctx.close_path()
        ctx.fill()
    elif p == "halves":
        ctx.rectangle(64, -5, 20, 30)
        ctx.fill()
    elif p == "diamond":
        ctx.move_to(64, 2)
        ctx.line_to(67.5, 6.5)
        ctx.line_to(64, 11)
        ctx.line_to(60.5, 6.5)
        ctx.close_path()
        ctx.fill()
    elif p == "chevron":
        ctx.move_to(56, 3)
        ctx.line_to(63, 8)
        ctx.line_to(70, 3)
        ctx.line_to(70, 6)
        ctx.line_to(63, 11)
        ctx.line_to(56, 6)
        ctx.close_path()
        ctx.fill()
    elif p == "spots":
        for (sx, sy) in ((59, 5), (65, 8), (69, 4), (61, 10)):
            ctx.arc(sx, sy, 1.3, 0, 2 * math.pi)
            ctx.fill()
    elif p == "cross":
        ctx.rectangle(62, -5, 2.2, 30)
        ctx.rectangle(50, 6, 30, 2.2)
        ctx.fill()
    elif p == "star":
        from artlib import star
        star(ctx, 64, 7, 3.6, 1.6)
        ctx.fill()


def draw_jockey(ctx, t, bob, look, rein_end, flat=None):
    """The rider crouched over the withers: boot in the stirrup, knee on
    the horse's shoulder, back flat, hands forward on the reins."""
    rise = 0.8 * math.sin(2 * math.pi * (t + 0.1))  # the rider rides the stride
    b = bob * 0.6 + rise
    pants = (248, 248, 244) if flat is None else flat
    boot = (38, 30, 28) if flat is None else flat
    skin = (236, 192, 160) if flat is None else flat
    outline = (40, 32, 30) if flat is None else flat

    def stroke_limb(pts, width, col):
        for lw, c in ((width + 1.6, outline), (width, col)):
            ctx.set_source_rgb(*rgb(c))
            ctx.set_line_width(lw)
            ctx.set_line_cap(cairo.LINE_CAP_ROUND)
            ctx.set_line_join(cairo.LINE_JOIN_ROUND)
            ctx.move_to(*pts[0])
            for pt in pts[1:]:
                ctx.line_to(*pt)
            ctx.stroke()

    hip = (57.0, 9.5 + b)
    knee = (67.0, 15.5 + bob)
    ankle = (62.5, 23.0 + bob)
    # leg: thigh forward-down to the knee, shin back to the stirrup
    stroke_limb([hip, knee, ankle], 3.6, pants)
    stroke_limb([ankle, (65.5, 23.8 + bob)], 2.8, boot)
    # reins from the hands to the bit
    hands = (80.0, 12.0 + b * 0.5 + bob * 0.4)
    ctx.set_source_rgb(*rgb((70, 40, 28) if flat is None else flat))
    ctx.set_line_width(0.8)
    ctx.move_to(*hands)
    ctx.line_to(*rein_end)
    ctx.stroke()

    # torso: a rounded wedge from the seat to the shoulders
    def torso():
        ctx.move_to(54.5, 8.5 + b)
        ctx.curve_to(57, 4 + b, 64, 2 + b, 71, 2.5 + b)
        ctx.curve_to(74, 3 + b, 75, 6 + b, 73, 8 + b)
        ctx.curve_to(68, 10 + b, 61, 12 + b, 56, 12 + b)
        ctx.curve_to(54, 11.5 + b, 53.8, 10 + b, 54.5, 8.5 + b)
        ctx.close_path()

    torso()
    ctx.set_source_rgb(*rgb(outline))
    ctx.set_line_width(1.6)
    ctx.stroke()
    torso()
    ctx.set_source_rgb(*rgb(look.body if flat is None else flat))
    ctx.fill()
    if flat is None and look.pattern != "plain":
        ctx.save()
        ctx.translate(0, b)
        ctx.save()
        ctx.translate(0, -b)
        torso()
        ctx.restore()
        ctx.clip()
        _silk_pattern(ctx, look)
        ctx.restore()
    # arm: shoulder to hands
    stroke_limb([(70.0, 5.0 + b), (76.0, 10.0 + b), hands], 2.6,
                look.sleeves if flat is None else flat)
    # head with cap and peak
    hx, hy = 76.5, 2.8 + b
    ctx.arc(hx, hy + 1.0, 2.6, 0, 2 * math.pi)
    ctx.set_source_rgb(*rgb(skin))
    ctx.fill()
    ctx.arc(hx - 0.4, hy, 3.3, math.pi * 0.95, math.pi * 2.1)
    ctx.close_path()
    ctx.set_source_rgb(*rgb(look.cap if flat is None else flat))
    ctx.fill_preserve()
    ctx.set_source_rgb(*rgb(outline))
    ctx.set_line_width(0.8)
    ctx.stroke()
    ctx.move_to(hx + 2.0, hy + 0.2)
    ctx.line_to(hx + 5.0, hy + 0.9)
    ctx.set_source_rgb(*rgb(look.cap if flat is None else flat))
    ctx.set_line_width(1.2)
    ctx.stroke()
