#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Regenerates every game image into assets/images and the window icon (BMP,
and the desktop's PNGs and SVG) into src/resources, deterministically: the same seeds give the same bytes.

    /usr/bin/python3 tools/art/make_art.py            write everything
    /usr/bin/python3 tools/art/make_art.py --check    regenerate into a scratch
        folder and fail if the committed files differ, a frame rectangle falls
        outside its image, or an opaque pixel would turn transparent
"""

import argparse
import os
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import numpy as np  # noqa: E402

from artlib import write_bmp, read_bmp  # noqa: E402
from catalogue import ALL_SHEETS, SPRITES4, EXTRA_BUTTONS, check_layout  # noqa: E402
import draw_horses  # noqa: E402
import draw_race  # noqa: E402
import draw_sprites  # noqa: E402
import draw_screens  # noqa: E402
import draw_icon  # noqa: E402
import icon_png  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
IMAGES = os.path.join(ROOT, "assets", "images")
ICON = os.path.join(ROOT, "src", "resources", "icon.bmp")
ICON_PNG = os.path.join(ROOT, "src", "resources", "icon.png")
ICONS = os.path.join(ROOT, "src", "resources", "icons")
TSV = os.path.join(HERE, "extra_sprites.tsv")


def render_all():
    """{file name: HxWx3 uint8} for every image of the catalogue."""
    out = {}
    out.update(draw_horses.draw())
    out.update(draw_race.draw_track())
    out.update(draw_race.draw_trees())
    out.update(draw_race.draw_sprites2())
    out.update(draw_race.draw_sprites3())
    out.update(draw_sprites.draw_sprites())
    out.update(draw_sprites.draw_sprites4())
    out.update(draw_sprites.draw_sprites5())
    out.update(draw_screens.draw_all_screens())
    return out


def extra_tsv():
    lines = ["name\tlabel\tx\ty\tw\th\tframes\tframe1_x\tframe1_y"]
    labels = {n: label for n, label, _w, _h in EXTRA_BUTTONS}
    for s in SPRITES4.sprites:
        (x0, y0), (x1, y1) = s.frames
        lines.append(f"{s.name}\t{labels[s.name]}\t{x0}\t{y0}\t{s.w}\t{s.h}\t{len(s.frames)}"
                     f"\t{x1}\t{y1}")
    return "\n".join(lines) + "\n"


def write_all(images_dir, icon_path, tsv_path):
    problems = []
    for sheet in ALL_SHEETS:
        problems += check_layout(sheet)
    if problems:
        raise SystemExit("layout problems:\n  " + "\n  ".join(problems))
    os.makedirs(images_dir, exist_ok=True)
    images = render_all()
    for sheet in ALL_SHEETS:
        px = images[sheet.file]
        if (px.shape[1], px.shape[0]) != sheet.size:
            raise SystemExit(f"{sheet.file}: drew {px.shape[1]}x{px.shape[0]}, "
                             f"catalogue says {sheet.size}")
        write_bmp(os.path.join(images_dir, sheet.file), px)
    os.makedirs(os.path.dirname(icon_path), exist_ok=True)
    write_bmp(icon_path, draw_icon.draw_icon())
    icon_png.convert(icon_path, os.path.splitext(icon_path)[0] + ".png")
    draw_icon.write_desktop_icons(os.path.join(os.path.dirname(icon_path), "icons"))
    with open(tsv_path, "w", newline="\n") as f:
        f.write(extra_tsv())


def opaque_frames_ok(path, sheet):
    """Frames must not be all transparent: a frame that loads blank is a
    drawing mistake. Returns a list of problems."""
    px = read_bmp(path)
    problems = []
    for s in sheet.sprites:
        for k, (x, y) in enumerate(s.frames):
            fr = px[y:y + s.h, x:x + s.w]
            if fr.shape[:2] != (s.h, s.w):
                problems.append(f"{sheet.file}: {s.name} frame {k} cut short")
            elif not (fr.max(axis=-1) >= 8).any():
                problems.append(f"{sheet.file}: {s.name} frame {k} is blank")
    return problems


def _bytes(path):
    with open(path, "rb") as f:
        return f.read()


def check():
    scratch = tempfile.mkdtemp(prefix="stridemark-art-")
    try:
        imgs = os.path.join(scratch, "images")
        icon = os.path.join(scratch, "icon.bmp")
        tsv = os.path.join(scratch, "extra_sprites.tsv")
        write_all(imgs, icon, tsv)
        problems = []
        pairs = [(os.path.join(imgs, s.file), os.path.join(IMAGES, s.file)) for s in ALL_SHEETS]
        pairs += [(icon, ICON), (os.path.join(scratch, "icon.png"), ICON_PNG), (tsv, TSV)]
        pairs += [(os.path.join(scratch, "icons", n), os.path.join(ICONS, n))
                  for n in sorted(os.listdir(os.path.join(scratch, "icons")))]
        for new, old in pairs:
            if not os.path.exists(old):
                problems.append(f"missing: {os.path.relpath(old, ROOT)}")
            elif _bytes(new) != _bytes(old):
                problems.append(f"differs from a fresh run: {os.path.relpath(old, ROOT)}")
        for s in ALL_SHEETS:
            path = os.path.join(IMAGES, s.file)
            if os.path.exists(path):
                problems += opaque_frames_ok(path, s)
        if problems:
            print("\n".join(problems))
            return 1
        print(f"{len(ALL_SHEETS)} images, icons and extra_sprites.tsv match a fresh run")
        return 0
    finally:
        shutil.rmtree(scratch)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--check", action="store_true",
                    help="verify the committed files instead of writing them")
    args = ap.parse_args()
    if args.check:
        return check()
    write_all(IMAGES, ICON, TSV)
    total = sum(os.path.getsize(os.path.join(IMAGES, s.file)) for s in ALL_SHEETS)
    print(f"wrote {len(ALL_SHEETS)} images ({total / 1e6:.1f} MB), "
          f"{os.path.relpath(ICON, ROOT)}, {os.path.relpath(ICON_PNG, ROOT)}, "
          f"the desktop icons in {os.path.relpath(ICONS, ROOT)} and "
          f"{os.path.relpath(TSV, ROOT)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
