# SPDX-License-Identifier: GPL-3.0-or-later
"""Drawing helpers shared by the art generators: cairo canvases, the house
palette and button look, and the 24-bit BMP writer and reader.

Black is the colour key once the game loads an image, so every canvas is
drawn with an alpha channel and flattened here: clear pixels become pure
black, opaque pixels are kept at (8, 8, 8) or brighter."""

import math
import struct

import cairo
import numpy as np

SANS = "Liberation Sans"
COMIC = "Comic Neue"

# The house palette: a sunny track. Values are 0..255 RGB.
TURF = (78, 158, 62)
TURF_LIGHT = (112, 186, 82)
TURF_DARK = (34, 104, 52)
DEEP_GREEN = (20, 78, 42)
WHITE = (252, 252, 248)
CREAM = (250, 243, 222)
PAPER = (255, 251, 238)
GOLD = (246, 178, 40)
GOLD_LIGHT = (255, 214, 110)
ORANGE = (238, 124, 30)
RED = (206, 46, 38)
NAVY = (26, 42, 86)
SKY = (128, 196, 240)
SKY_LIGHT = (214, 238, 252)
DIRT = (186, 132, 84)
DIRT_LIGHT = (204, 154, 104)
DIRT_DARK = (150, 100, 62)
INK = (24, 30, 28)

# Saddle-cloth colours by horse number (1..10), with the number's colour.
SADDLE_CLOTHS = [
    ((214, 36, 36), WHITE),
    (WHITE, INK),
    ((34, 72, 196), WHITE),
    ((250, 214, 40), INK),
    ((30, 140, 64), WHITE),
    ((36, 36, 40), (250, 214, 40)),
    ((246, 128, 30), INK),
    ((246, 140, 186), INK),
    ((40, 196, 200), INK),
    ((128, 50, 168), WHITE),
]


def rgb(c, a=None):
    """Cairo colour tuple from 0..255 components."""
    if a is None:
        return (c[0] / 255.0, c[1] / 255.0, c[2] / 255.0)
    return (c[0] / 255.0, c[1] / 255.0, c[2] / 255.0, a)


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def canvas(w, h):
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    ctx = cairo.Context(surf)
    ctx.set_antialias(cairo.ANTIALIAS_GOOD)
    fo = cairo.FontOptions()
    fo.set_antialias(cairo.ANTIALIAS_GRAY)
    fo.set_hint_style(cairo.HINT_STYLE_SLIGHT)
    fo.set_hint_metrics(cairo.HINT_METRICS_OFF)
    ctx.set_font_options(fo)
    return surf, ctx


class Frame:
    """Draws into one frame rectangle of a sheet: translated and clipped so
    nothing spills into the neighbouring frame."""

    def __init__(self, ctx, x, y, w, h):
        self.ctx, self.x, self.y, self.w, self.h = ctx, x, y, w, h

    def __enter__(self):
        c = self.ctx
        c.save()
        c.rectangle(self.x, self.y, self.w, self.h)
        c.clip()
        c.translate(self.x, self.y)
        return c

    def __exit__(self, *exc):
        self.ctx.restore()
        return False


def rounded_rect(ctx, x, y, w, h, r):
    r = min(r, w / 2.0, h / 2.0)
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 1.5 * math.pi)
    ctx.close_path()


def vgradient(y0, y1, stops):
    g = cairo.LinearGradient(0, y0, 0, y1)
    for t, c in stops:
        g.add_color_stop_rgb(t, *rgb(c))
    return g


def framed(ctx, x, y, w, h, r, fill, outline, line_width):
    """A rounded plate: filled with `fill` (a cairo source), outlined in `outline`."""
    rounded_rect(ctx, x, y, w, h, r)
    ctx.set_source(fill)
    ctx.fill_preserve()
    ctx.set_source_rgb(*rgb(outline))
    ctx.set_line_width(line_width)
    ctx.stroke()


def font(ctx, size, bold=True, italic=False, face=SANS):
    ctx.select_font_face(face,
                         cairo.FONT_SLANT_ITALIC if italic else cairo.FONT_SLANT_NORMAL,
                         cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
    ctx.set_font_size(size)


def text_size(ctx, s):
    e = ctx.text_extents(s)
    return e.width, e.height, e.x_bearing, e.y_bearing, e.x_advance


def fit_font(ctx, s, max_w, size, bold=True, italic=False, face=SANS, min_size=6):
    """Largest size up to `size` at which `s` fits in max_w pixels."""
    while size > min_size:
        font(ctx, size, bold, italic, face)
        if ctx.text_extents(s).width <= max_w:
            break
        size -= 0.5
    return size


def text_centered(ctx, s, cx, cy, color, outline=None, outline_w=2.0):
    """Draws s with its ink box centred on (cx, cy), rounded to whole pixels
    so small labels stay crisp."""
    w, h, xb, yb, _ = text_size(ctx, s)
    x = round(cx - w / 2.0 - xb)
    y = round(cy - h / 2.0 - yb)
    text_at(ctx, s, x, y, color, outline, outline_w)


def text_at(ctx, s, x, y, color, outline=None, outline_w=2.0):
    ctx.move_to(x, y)
    if outline is not None:
        ctx.text_path(s)
        ctx.set_source_rgb(*rgb(outline))
        ctx.set_line_width(outline_w)
        ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        ctx.stroke_preserve()
        ctx.set_source_rgb(*rgb(color))
        ctx.fill()
        ctx.new_path()
    else:
        ctx.set_source_rgb(*rgb(color))
        ctx.show_text(s)


def text_left(ctx, s, x, cy, color, outline=None, outline_w=2.0):
    """Draws s from x with its ink vertically centred on cy."""
    w, h, xb, yb, _ = text_size(ctx, s)
    text_at(ctx, s, round(x - xb), round(cy - h / 2.0 - yb), color, outline, outline_w)


# The button look: frame 0 a deep-green plate with a cream label, frame 1
# (pointer over it) a warm gold plate with a dark label, so the highlight
# reads at a glance on the white menu page and on the turf alike.
BUTTON_STYLES = {
    0: dict(top=(48, 140, 70), bottom=(18, 86, 44), border=GOLD, text=CREAM,
            shade=(10, 52, 26)),
    1: dict(top=(255, 222, 120), bottom=(244, 160, 30), border=WHITE,
            text=DEEP_GREEN, shade=(170, 96, 12)),
}


def button(ctx, w, h, label, frame, size=None, radius=None, face=SANS, italic=False,
           icon=None, icon_w=None):
    """A labelled button filling a w x h frame. `icon` is a callable drawing
    a small picture left of the label: icon(ctx, x, cy, size, style)."""
    st = BUTTON_STYLES[frame]
    r = radius if radius is not None else min(7, h / 2.5)
    rounded_rect(ctx, 0.5, 0.5, w - 1, h - 1, r)
    ctx.set_source(vgradient(0, h, [(0, st["top"]), (1, st["bottom"])]))
    ctx.fill_preserve()
    ctx.set_source_rgb(*rgb(st["border"]))
    ctx.set_line_width(1.0 if h < 30 else 1.5)
    ctx.stroke()
    # a soft top highlight
    rounded_rect(ctx, 2, 1.5, w - 4, max(2.0, h * 0.38), max(1, r - 2))
    ctx.set_source_rgba(1, 1, 1, 0.18 if frame == 0 else 0.35)
    ctx.fill()
    if label is None:
        return
    pad = 4 if w < 40 else 7
    if icon is None:
        icon_w = 0
    elif icon_w is None:
        icon_w = h * 0.7 + 3
    size = size if size is not None else h * 0.62
    size = fit_font(ctx, label, w - 2 * pad - icon_w, size, True, italic, face)
    w_text = ctx.text_extents(label).width
    cx = (w + icon_w) / 2.0
    if icon is not None:
        icon(ctx, cx - w_text / 2.0 - icon_w + 1, h / 2.0, h * 0.7, st)
    text_centered(ctx, label, cx, h / 2.0 + 0.5, st["text"])


def plate(ctx, w, h, label, size=None, fill=CREAM, border=GOLD, color=DEEP_GREEN,
          radius=5, align="center", pad=6):
    """A flat label plate (post time, race number and the like)."""
    framed(ctx, 0.5, 0.5, w - 1, h - 1, radius,
           vgradient(0, h, [(0, fill), (1, mix(fill, (200, 190, 160), 0.25))]), border, 1.2)
    if label:
        size = size if size is not None else h * 0.62
        fit_font(ctx, label, w - 2 * pad, size)
        if align == "center":
            text_centered(ctx, label, w / 2.0, h / 2.0 + 0.5, color)
        else:
            text_left(ctx, label, pad, h / 2.0 + 0.5, color)


def star(ctx, cx, cy, r_out, r_in, points=5, rot=-math.pi / 2):
    for k in range(points * 2):
        r = r_out if k % 2 == 0 else r_in
        a = rot + k * math.pi / points
        x, y = cx + r * math.cos(a), cy + r * math.sin(a)
        if k == 0:
            ctx.move_to(x, y)
        else:
            ctx.line_to(x, y)
    ctx.close_path()


# ---------------------------------------------------------------- pixels

BAYER4 = np.array([[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]],
                  dtype=np.float64) / 16.0


def flatten(surf, matte=None, threshold=0.5, dither=False):
    """Cairo ARGB32 surface -> HxWx3 uint8 RGB ready for the colour key.

    Pixels with alpha below `threshold` become pure black (transparent).
    The others are composited over `matte` when given (so antialiased edges
    blend into the colour the sprite is usually drawn over), otherwise
    un-premultiplied. With `dither`, gradients are ordered-dithered to the
    5 bits per channel the game keeps, instead of banding."""
    surf.flush()
    h, w = surf.get_height(), surf.get_width()
    stride = surf.get_stride()
    buf = np.frombuffer(surf.get_data(), dtype=np.uint8).reshape(h, stride)[:, :w * 4]
    px = buf.reshape(h, w, 4).astype(np.float64)
    b, g, r, a = px[..., 0], px[..., 1], px[..., 2], px[..., 3]
    alpha = a / 255.0
    prem = np.stack([r, g, b], axis=-1)
    if matte is not None:
        m = np.array(matte, dtype=np.float64)
        out = prem + (1.0 - alpha[..., None]) * m
    else:
        safe = np.where(alpha > 0, alpha, 1.0)
        out = prem / safe[..., None]
    out = np.clip(out, 0, 255)
    if dither:
        yy, xx = np.mgrid[0:h, 0:w]
        t = BAYER4[yy % 4, xx % 4][..., None]
        q = np.floor(out / 8.0 + t)
        q = np.clip(q, 0, 31)
        out = q * 8 + np.floor(q / 4)
    out = np.round(out).astype(np.uint8)
    keep = alpha >= threshold
    dark = keep & (out.max(axis=-1) < 8)
    out[dark] = (8, 8, 8)
    out[~keep] = (0, 0, 0)
    return out


def write_bmp(path, pixels):
    """24-bit bottom-up BI_RGB BMP from HxWx3 uint8 RGB."""
    h, w, _ = pixels.shape
    row = w * 3
    pad = (4 - row % 4) % 4
    image_size = (row + pad) * h
    header = struct.pack("<2sIHHI", b"BM", 14 + 40 + image_size, 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, image_size, 2835, 2835, 0, 0)
    bgr = pixels[::-1, :, ::-1]
    if pad:
        bgr = np.concatenate([bgr.reshape(h, row), np.zeros((h, pad), np.uint8)], axis=1)
    with open(path, "wb") as f:
        f.write(header)
        f.write(info)
        f.write(np.ascontiguousarray(bgr).tobytes())


def read_bmp(path):
    """HxWx3 uint8 RGB, top row first, from a 24-bit BI_RGB BMP."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:2] != b"BM" or len(data) < 54:
        raise ValueError(f"{path}: not a BMP file")
    offset = struct.unpack_from("<I", data, 10)[0]
    _, w, h, _, bits, comp = struct.unpack_from("<IiiHHI", data, 14)
    if bits != 24 or comp != 0:
        raise ValueError(f"{path}: {bits}-bit, compression {comp}; want 24-bit BI_RGB")
    bottom_up = h > 0
    h = abs(h)
    row = w * 3
    stride = (row + 3) & ~3
    if offset + stride * h > len(data):
        raise ValueError(f"{path}: pixel array is truncated")
    arr = np.frombuffer(data, np.uint8, stride * h, offset).reshape(h, stride)[:, :row]
    arr = arr.reshape(h, w, 3)[:, :, ::-1]
    return arr[::-1].copy() if bottom_up else arr.copy()


def write_png(path, surf):
    surf.write_to_png(path)
