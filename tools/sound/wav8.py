# SPDX-License-Identifier: GPL-3.0-or-later
# Reading and writing the game's WAV files: 8-bit unsigned mono PCM at 8000 Hz,
# with an 18-byte format chunk because the game's loader reads 18 bytes of it.
import struct

import numpy as np

RATE = 8000


def to_bytes(samples):
    """Float samples in -1..1 to unsigned 8-bit, rounded; an even count so the
    data chunk never needs a pad byte."""
    x = np.clip(np.asarray(samples, dtype=np.float64), -1.0, 1.0)
    if len(x) % 2:
        x = np.append(x, 0.0)
    return np.clip(np.round(x * 127.0) + 128.0, 0, 255).astype(np.uint8).tobytes()


def write(path, samples):
    data = to_bytes(samples)
    fmt = struct.pack("<HHIIHHH", 1, 1, RATE, RATE, 1, 8, 0)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + \
        b"data" + struct.pack("<I", len(data)) + data
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", len(body)) + body)


def parse(blob):
    """Chunks of a RIFF WAVE file as {id: bytes}; raises ValueError when the
    container is broken (sizes that run past the end, no WAVE form)."""
    if len(blob) < 12 or blob[:4] != b"RIFF" or blob[8:12] != b"WAVE":
        raise ValueError("not a RIFF WAVE file")
    riff_size = struct.unpack("<I", blob[4:8])[0]
    if riff_size + 8 != len(blob):
        raise ValueError(f"RIFF size {riff_size} does not match file size {len(blob)}")
    chunks, order, pos = {}, [], 12
    while pos < len(blob):
        if pos + 8 > len(blob):
            raise ValueError("truncated chunk header")
        cid = blob[pos:pos + 4]
        size = struct.unpack("<I", blob[pos + 4:pos + 8])[0]
        if pos + 8 + size > len(blob):
            raise ValueError(f"chunk {cid!r} runs past the end")
        chunks[cid] = blob[pos + 8:pos + 8 + size]
        order.append(cid)
        pos += 8 + size + (size & 1)
    return chunks, order


def read(path):
    """Samples of one of our files as floats in -1..1."""
    with open(path, "rb") as f:
        chunks, _ = parse(f.read())
    data = np.frombuffer(chunks[b"data"], dtype=np.uint8)
    return (data.astype(np.float64) - 128.0) / 127.0
