#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The desktop icon: src/resources/icon.bmp (the window icon, 24-bit, black
corners as the game's colour key) written as src/resources/icon.png, RGBA with
the colour key transparent, for the desktop's icon theme. Python's own library
only, so the install's icon can be remade anywhere.

    /usr/bin/python3 tools/art/icon_png.py [ICON.bmp [ICON.png]]
"""

import os
import struct
import sys
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
BMP = os.path.join(ROOT, "src", "resources", "icon.bmp")
PNG = os.path.join(ROOT, "src", "resources", "icon.png")


def read_bmp_rgb(path):
    """(width, height, rows of (r, g, b) tuples, top row first) of a 24-bit BMP."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:2] != b"BM" or len(data) < 54:
        raise ValueError(f"{path}: not a BMP file")
    offset = struct.unpack_from("<I", data, 10)[0]
    _, w, h, _, bits, comp = struct.unpack_from("<IiiHHI", data, 14)
    if bits != 24 or comp != 0 or w <= 0 or h == 0:
        raise ValueError(f"{path}: want a 24-bit uncompressed BMP")
    stride = (w * 3 + 3) & ~3
    if offset + stride * abs(h) > len(data):
        raise ValueError(f"{path}: pixel array is truncated")
    rows = []
    for y in range(abs(h)):
        start = offset + y * stride
        rows.append([(data[start + 3 * x + 2], data[start + 3 * x + 1], data[start + 3 * x])
                     for x in range(w)])
    if h > 0:
        rows.reverse()
    return w, abs(h), rows


def png_bytes(w, h, rows):
    """An 8-bit RGBA PNG; pixels dark enough to be the game's colour key (every
    channel below 8, as the game's RGB565 conversion sees them) are transparent."""
    raw = bytearray()
    for row in rows:
        raw.append(0)
        for r, g, b in row:
            key = r < 8 and g < 8 and b < 8
            raw += bytes((r, g, b, 0 if key else 255))

    def chunk(kind, body):
        crc = zlib.crc32(kind + body) & 0xFFFFFFFF
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", crc)

    header = struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def convert(bmp_path, png_path):
    w, h, rows = read_bmp_rgb(bmp_path)
    data = png_bytes(w, h, rows)
    with open(png_path, "wb") as f:
        f.write(data)
    return w, h


def main(argv):
    bmp = argv[1] if len(argv) > 1 else BMP
    png = argv[2] if len(argv) > 2 else PNG
    w, h = convert(bmp, png)
    print(f"wrote {os.path.relpath(png, ROOT)}, {w} x {h}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
