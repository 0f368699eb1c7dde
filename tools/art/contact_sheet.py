#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Cuts every sprite frame of the image catalogue out of the BMPs at its
rectangle, as the game does, and lays them out in one labelled PNG; with
--scenes it also composes mock-ups of the main screens with the game's text
at its screen positions, to judge the layout.

    /usr/bin/python3 tools/art/contact_sheet.py [-o build/art/contact_sheet.png]
    /usr/bin/python3 tools/art/contact_sheet.py --scenes [-d build/art]
"""

import argparse
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import cairo  # noqa: E402
import numpy as np  # noqa: E402

from artlib import read_bmp, font, text_at, rgb, SANS, COMIC  # noqa: E402
from catalogue import ALL_SHEETS, SPRITES, SPRITES2, SPRITES3, SPRITES4, TRACK, TREES, HORSES  # noqa: E402
from catalogue import MAINMENU, MENU_HORSE, RESULTS  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
MAX_W, MAX_H = 400, 300
PAD = 10
LABEL_H = 14


def key_colour(px):
    """Colour-keyed view: pixels the game treats as transparent (all three
    channels below 8) on a grey checkerboard."""
    h, w, _ = px.shape
    yy, xx = np.mgrid[0:h, 0:w]
    chk = np.where(((yy // 6 + xx // 6) % 2)[..., None] == 1, 205, 160).astype(np.uint8)
    out = px.copy()
    clear = px.max(axis=-1) < 8
    out[clear] = np.repeat(chk, 3, axis=-1)[clear]
    return out


def to_surface(px):
    h, w, _ = px.shape
    arr = np.zeros((h, w, 4), np.uint8)
    arr[..., 0], arr[..., 1], arr[..., 2], arr[..., 3] = px[..., 2], px[..., 1], px[..., 0], 255
    return cairo.ImageSurface.create_for_data(bytearray(arr.tobytes()), cairo.FORMAT_ARGB32, w, h,
                                              w * 4)


def cut(img, x, y, w, h):
    """The frame as the game's loader cuts it: parts past the image stay black."""
    out = np.zeros((h, w, 3), np.uint8)
    ih, iw, _ = img.shape
    fr = img[y:min(y + h, ih), x:min(x + w, iw)]
    out[:fr.shape[0], :fr.shape[1]] = fr
    return out


FRAME_COUNTS = {s.name: len(s.frames) for sh in ALL_SHEETS for s in sh.sprites}


def len_frames(label):
    return FRAME_COUNTS.get(label.rsplit(" [", 1)[0], 1)


def contact_sheet(images_dir, out_path):
    cells = []  # (title, label, pixels)
    for sheet in ALL_SHEETS:
        img = read_bmp(os.path.join(images_dir, sheet.file))
        for s in sheet.sprites:
            for k, (x, y) in enumerate(s.frames):
                label = s.name if len(s.frames) == 1 else f"{s.name} [{k}]"
                cells.append((sheet.file, label, key_colour(cut(img, x, y, s.w, s.h))))
    page_w = 1600
    # flow layout, one section per file
    layout, x, y, row_h, last_file = [], PAD, PAD, 0, None
    for file, label, px in cells:
        h, w, _ = px.shape
        scale = min(1.0, MAX_W / w, MAX_H / h)
        if w * scale < 60 and h * scale < 60:
            scale = min(3.0, 60.0 / max(w, h))  # small frames blown up to read
        cw, ch = int(math.ceil(w * scale)), int(math.ceil(h * scale))
        cell_w = max(cw, 84)
        if file != last_file:
            if last_file is not None:
                y += row_h + PAD
            x, row_h = PAD, 0
            layout.append(("title", file, PAD, y))
            y += 22
            last_file = file
        if x + cell_w > page_w - PAD or (label.endswith("[0]") and len_frames(label) > 4
                                         and x > PAD):
            x, y, row_h = PAD, y + row_h + PAD, 0
        layout.append(("cell", (label, px, scale, cw, ch), x, y))
        x += cell_w + PAD
        row_h = max(row_h, ch + LABEL_H + 4)
    page_h = y + row_h + PAD
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, page_w, page_h)
    c = cairo.Context(surf)
    c.set_source_rgb(1, 1, 1)
    c.paint()
    for kind, item, x, y in layout:
        if kind == "title":
            font(c, 15)
            text_at(c, item, x, y + 15, (20, 78, 42))
            c.rectangle(x, y + 19, page_w - 2 * PAD, 1)
            c.set_source_rgb(*rgb((200, 200, 200)))
            c.fill()
            continue
        label, px, scale, cw, ch = item
        c.save()
        c.translate(x, y)
        c.scale(scale, scale)
        c.set_source_surface(to_surface(px), 0, 0)
        c.get_source().set_filter(cairo.FILTER_NEAREST if scale >= 1 else cairo.FILTER_GOOD)
        c.paint()
        c.restore()
        font(c, 10, bold=False)
        text_at(c, label, x, y + ch + 11, (40, 40, 40))
    os.makedirs(os.path.dirname(os.path.abspath(out_path)), exist_ok=True)
    surf.write_to_png(out_path)
    return len(cells)


# ------------------------------------------------------------------ scenes

class Screen:
    """A mock 800 x 600 screen: colour-keyed blits and the game's texts."""

    def __init__(self, images_dir):
        self.dir = images_dir
        self.images = {}
        self.px = np.zeros((600, 800, 3), np.uint8)
        self.texts = []

    def image(self, file):
        if file not in self.images:
            self.images[file] = read_bmp(os.path.join(self.dir, file))
        return self.images[file]

    def fill(self, colour):
        self.px[:] = colour

    def blit(self, sheet, name, frame, x, y):
        s = next(s for s in sheet.sprites if s.name == name)
        fx, fy = s.frames[frame]
        fr = cut(self.image(sheet.file), fx, fy, s.w, s.h)
        x, y = int(x), int(y)
        x0, y0, x1, y1 = max(0, x), max(0, y), min(800, x + s.w), min(600, y + s.h)
        if x1 <= x0 or y1 <= y0:
            return
        src = fr[y0 - y:y1 - y, x0 - x:x1 - x]
        mask = src.max(axis=-1) >= 8
        dst = self.px[y0:y1, x0:x1]
        dst[mask] = src[mask]

    def text(self, s, x, y, colour_bgr, face, height, italic=False):
        """colour as the game's 0x00BBGGRR value; height as the font's."""
        r, g, b = colour_bgr & 0xFF, (colour_bgr >> 8) & 0xFF, (colour_bgr >> 16) & 0xFF
        self.texts.append((s, x, y, (r, g, b), face, height, italic))

    def render(self, path):
        surf = to_surface(self.px)
        c = cairo.Context(surf)
        for s, x, y, colour, face, height, italic in self.texts:
            font(c, height * 0.78, bold=False, italic=italic, face=face)
            asc = c.font_extents()[0]
            text_at(c, s, x, y + asc, colour)
        surf.write_to_png(path)


def scene_race(d, out):
    sc = Screen(d)
    sc.blit(TRACK, "TrackPart1", 0, -300, 0)
    sc.blit(TRACK, "TrackPart1", 0, 500, 0)
    for x in (-120, 680):
        sc.blit(SPRITES2, "railingSprites", 0, x, 181)
    for i, (x, y) in enumerate(((680, 130), (25, 133), (400, 133), (120, 120))):
        sc.blit(TREES[i], f"treeSprites[{i + 1}]", 0, x, y)
    sc.blit(SPRITES2, "toteBoardSprite", 0, 230, 220)
    odds = [3, 5, 9, 12, 7, 22, 15, 30, 46, 18]
    for s in range(10):
        sc.text(f"{odds[s]}/1", 230 + 70 + 42 * s, 220 + 33, 0x41FFFF, COMIC, 18)
    sc.blit(SPRITES2, "racePanel", 0, 10, 45)
    sc.blit(SPRITES2, "betPanel", 0, 343, 45)
    sc.blit(SPRITES, "finishLineSprite", 0, 560, 210)
    names = ["Copper Lantern", "Northern Quill", "Silver Tamarind", "Midnight Ledger",
             "Rosewater Rally", "Paper Comet", "Harbour Lights", "Glass Meadow",
             "Tinker's Dream", "Velvet Arrow"]
    xs = [500, 470, 430, 455, 400, 380, 420, 350, 330, 300]
    ys = [302, 320, 336, 350, 366, 380, 396, 410, 426, 440]
    order = sorted(range(10), key=lambda i: ys[i])
    for i in order:
        sc.blit(HORSES, f"horseSprites[{i}]", (i * 4) % 11, xs[i], ys[i])
    sc.blit(SPRITES3, "startingGateSprite", 1, 40, 165)
    sc.blit(SPRITES2, "miniMapSprite", 0, 500, 15)
    sc.blit(SPRITES2, "miniMapMarker", 0, 703, 115)
    places = sorted(range(10), key=lambda i: -xs[i])
    for i in range(10):
        y = 82 + 9 * i
        sc.text(str(i + 1), 40 if i < 9 else 38, y, 0x0000C8, COMIC, 14)
        sc.text(names[i], 70, y, 0xC80000, COMIC, 14)
        sc.text(str(places.index(i) + 1), 215, y, 0x006400, COMIC, 14)
        sc.text(f"{odds[i]}/1", 275, y, 0x640064, COMIC, 14)
    for p, (nm, money, bet) in enumerate((("Ann", 980, "$20 on #4 to WIN"),
                                          ("Bob", 1000, "No Bets"))):
        sc.text(f"{nm} - ${money}", 353, 45 + 29 + 26 * p, 0xC80000, COMIC, 14)
        sc.text(bet, 353, 45 + 40 + 26 * p, 200, COMIC, 14)
    for k, x in enumerate((620, 420, 220, 20)):
        sc.blit(SPRITES, f"cameraButtons[{k + 1}]", 0, x, 530)
        sc.text(names[places[k]], x + 55, 535, 200, COMIC, 17)
    sc.text("Press the LEFT/RIGHT arrow keys to move between horses.", 150, 570, 200, SANS, 20)
    sc.render(os.path.join(out, "scene_race.png"))


def _menu_frame(sc, state):
    sc.fill((255, 255, 255))
    sc.blit(MAINMENU, "mainMenuBackground", 0, 0, 0)
    if state != "credits":
        sc.blit(MENU_HORSE, "menuHorse", 0, 156, 177)
    sc.blit(SPRITES, "titleBanner", 0, 220, 3)
    sc.blit(SPRITES, "sGame", 0, 10, 200)
    if state not in ("title", "options"):
        sc.blit(SPRITES, "settingsButton", 1 if state == "betting" else 0, 10, 250)
    sc.blit(SPRITES, "creditsButton", 0, 10, 300)
    sc.blit(SPRITES, "exitButton", 0, 10, 350)
    if state == "results":
        return
    sc.text("TOP PLAYERS", 2, 85, 0x00FFFF, SANS, 20)
    for i, (n, m) in enumerate((("Ann", 4200), ("Bob", 1830), ("Cleo", 1210))):
        sc.text(f"{i + 1}) {n} - ${m}", 2, 103 + 15 * i, 0x00FF00, COMIC, 14)
    sc.text("Version 1.06", 26, 570, 0x0000C8, COMIC, 14)


def scene_title(d, out):
    sc = Screen(d)
    _menu_frame(sc, "title")
    sc.text("Start a new game", 150, 575, 200, COMIC, 17)
    sc.render(os.path.join(out, "scene_title.png"))


def scene_betting(d, out):
    sc = Screen(d)
    _menu_frame(sc, "betting")
    names = ["Copper Lantern", "Northern Quill", "Silver Tamarind", "Midnight Ledger",
             "Rosewater Rally", "Paper Comet", "Harbour Lights", "Glass Meadow",
             "Tinker's Dream", "Velvet Arrow"]
    for i in range(10):
        y = 250 + 28 * i
        sc.text(names[i], 215, y, 0x324B32, COMIC, 17)
        sc.text(f"{(3, 5, 9, 12, 7, 22, 15, 30, 46, 18)[i]} - 1", 385, y, 0x640064, COMIC, 17)
        for x, v in zip((550, 620, 685, 750), (12, 3, 2, 4)):
            sc.text(str(v), x, y, 0x0A0AAF, COMIC, 17)
    sc.text("June 14, 2003", 650, 90, 0, SANS, 20, True)
    sc.text("Days until stakes: 7", 650, 108, 200, COMIC, 17)
    sc.blit(SPRITES, "sBet", 0, 370, 115)
    sc.blit(SPRITES, "moneyIcon", 0, 660, 130)
    sc.text("980", 690, 130, 200, SANS, 30, True)
    sc.text("#", 152, 210, 0x006F00, SANS, 30, True)
    for s, x, col in (("name", 220, 0x910A0A), ("odds", 380, 0xA78705), ("bets", 450, 0x0A960A),
                      ("races", 535, 0x0A0AAF), ("wins", 605, 0xE49859),
                      ("places", 665, 0xE49859), ("shows", 735, 0xE49859)):
        sc.text(s, x, 210, col, SANS, 20, True)
    sc.text("$20 - Win", 450, 250 + 28 * 3, 200, COMIC, 17)
    sc.blit(SPRITES, "trackButton", 0, 690, 530)
    for n, x in enumerate((180, 215, 260, 300)):
        if n < 2:
            sc.blit(SPRITES, f"playerIcon[{n + 1}]", 0, x, 105)
    sc.text("^^^^", 185, 155, 0x3264C8, SANS, 40, True)
    sc.text("Ann", 155, 550, 175, SANS, 30, True)
    sc.blit(SPRITES, "sPostTimeText", 0, 170, 180)
    sc.text("01 : 42", 290, 180, 0x646464, SANS, 20, True)
    sc.blit(SPRITES, "raceNumberPlate", 0, 400, 180)
    sc.text("3", 485, 180, 0x646464, SANS, 20, True)
    for n in range(10):
        x, y = (152, 245 + 28 * n) if n < 9 else (138, 497)
        sc.blit(SPRITES, f"horseButton[{n + 1}]", 1 if n == 3 else 0, x, y)
    sc.text("^  Press horse number to place bet.", 155, 532, 200, COMIC, 17)
    sc.text("Go out to the track!", 150, 575, 200, COMIC, 17)
    sc.render(os.path.join(out, "scene_betting.png"))


def scene_results(d, out):
    sc = Screen(d)
    _menu_frame(sc, "results")
    sc.blit(RESULTS, "resultsBackdrop", 0, 1, 1)
    sc.blit(SPRITES2, "betPanel", 0, 343, 10)
    for p, (nm, money, bet) in enumerate((("Ann", 980, "$20 on #4 to WIN"),
                                          ("Bob", 1000, "No Bets"))):
        sc.text(f"{nm} - ${money}", 353, 10 + 29 + 26 * p, 0xC80000, COMIC, 14)
        sc.text(bet, 353, 10 + 40 + 26 * p, 200, COMIC, 14)
    sc.text("Ann", 542, 213, 200, COMIC, 14)
    sc.text("Bob", 542, 245, 200, COMIC, 14)
    sc.text("$140", 615, 210, 0x016401, COMIC, 17)
    sc.text("No Bets", 610, 240, 0x016401, COMIC, 17)
    sc.blit(SPRITES, "okButton", 0, 375, 525)
    sc.text("01 : 55", 300, 155, 0x00A0FF, SANS, 25, True)
    sc.text("3", 635, 525, 0x00A0FF, SANS, 30, True)
    names = ["Midnight Ledger (#4)", "Copper Lantern (#1)", "Paper Comet (#6)",
             "Northern Quill (#2)", "Glass Meadow (#8)", "Velvet Arrow (#10)",
             "Harbour Lights (#7)", "Rosewater Rally (#5)", "Silver Tamarind (#3)",
             "Tinker's Dream (#9)"]
    for p, nm in enumerate(names, start=1):
        if p <= 3:
            sc.text(nm, 150, (217, 247, 277)[p - 1], 0x008080, SANS, 22)
        else:
            sc.text(nm, 150, 328 + 39 * (p - 4), 0x05FFFF, SANS, 20, True)
    for x, y, v in ((365, 220, "14.00"), (418, 220, "9.24"), (475, 220, "6.93"),
                    (418, 245, "5.28"), (475, 245, "3.96"), (475, 270, "10.56")):
        sc.text(v, x, y, 0x016401, SANS, 21, True)
    sc.text("--Based on a $2 bet.", 375, 300, 0x0000FF, COMIC, 17)
    sc.render(os.path.join(out, "scene_results.png"))


def scene_options(d, out):
    sc = Screen(d)
    _menu_frame(sc, "options")
    sc.blit(SPRITES, "optionsTitle", 0, 350, 130)
    sc.blit(SPRITES, "announcerButton", 0, 150, 300)
    sc.text("On", 320, 300, 0x643264, SANS, 20, True)
    for k, name in enumerate(("simModeButton", "treesButton", "postTimeButton")):
        sc.blit(SPRITES4, name, 1 if k == 1 else 0, 150, 340 + 40 * k)
        sc.text(("Off", "On", "2 min")[k], 320, 340 + 40 * k, 0x643264, SANS, 20, True)
    sc.blit(SPRITES4, "postTimeMinus", 0, 262, 420)
    sc.blit(SPRITES4, "postTimePlus", 0, 390, 420)
    sc.blit(SPRITES, "okButton", 0, 525, 540)
    sc.blit(SPRITES, "sPostTimeText", 0, 170, 200)
    sc.blit(SPRITES, "raceNumberPlate", 0, 400, 200)
    sc.text("01 : 12", 290, 200, 0x646464, SANS, 20, True)
    sc.text("3", 485, 200, 0x646464, SANS, 20, True)
    sc.render(os.path.join(out, "scene_options.png"))


def scene_owner(d, out):
    sc = Screen(d)
    _menu_frame(sc, "owner")
    sc.blit(SPRITES, "playerIcon[1]", 0, 180, 105)
    sc.blit(SPRITES, "playerIcon[2]", 0, 215, 105)
    sc.blit(SPRITES, "moneyIcon", 0, 660, 130)
    sc.text("35000", 690, 130, 0x0000C8, SANS, 30, True)
    for s, x, col in (("horse", 165, 0x006F00), ("next race", 355, 0x91), ("W-P-S", 488, 0x91),
                      ("races", 585, 0x91), ("*S.L.", 680, 0x91)):
        sc.text(s, x, 200, col, SANS, 30, True)
    for k, nm in enumerate(("Lucky Penny", "Foxglove")):
        y = 240 + 25 * k
        sc.text(nm, 165, y, 0x050564, SANS, 20, True)
        sc.text("Unscheduled", 358, y, 0x640505, SANS, 20, True)
        sc.text("0 - 0 - 0", 495, y, 0x640505, SANS, 20, True)
        sc.text("0", 607, y, 0x640505, SANS, 20, True)
        sc.text("1", 697, y, 0x640505, SANS, 20, True)
    sc.blit(SPRITES, "selectionMarker", 0, 128, 240)
    sc.blit(SPRITES4, "setPriceButton", 0, 190, 515)
    sc.text("25000", 275, 515, 0x006400, SANS, 30, True)
    sc.blit(SPRITES4, "buyButton", 1, 190, 545)
    sc.blit(SPRITES4, "sellButton", 0, 300, 545)
    sc.blit(SPRITES, "okButton", 0, 525, 525)
    sc.blit(SPRITES4, "stableButton", 0, 620, 520)
    sc.text("*S.L. - Horse's Skill Level (1-10)", 560, 575, 0xC80032, COMIC, 14)
    sc.render(os.path.join(out, "scene_owner.png"))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("-i", "--images", default=os.path.join(ROOT, "assets", "images"))
    ap.add_argument("-o", "--output", default=os.path.join(ROOT, "build", "art",
                                                           "contact_sheet.png"))
    ap.add_argument("--scenes", action="store_true", help="also render screen mock-ups")
    ap.add_argument("-d", "--scene-dir", default=os.path.join(ROOT, "build", "art"))
    args = ap.parse_args()
    n = contact_sheet(args.images, args.output)
    print(f"{n} frames -> {os.path.relpath(args.output)}")
    if args.scenes:
        os.makedirs(args.scene_dir, exist_ok=True)
        for fn in (scene_title, scene_betting, scene_race, scene_results, scene_options,
                   scene_owner):
            fn(args.images, args.scene_dir)
        print(f"scenes -> {os.path.relpath(args.scene_dir)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
