#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Regenerates every sound of the game into assets/sounds/: the race caller and
# post-time calls (speech) and the effects (synthesised). Same seed, same bytes.
import argparse
import os
import random
import sys
import tempfile
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import effects  # noqa: E402
import lines  # noqa: E402
import speech  # noqa: E402
import wav8  # noqa: E402

DEFAULT_OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "sounds")
DEFAULT_SEED = 2002


def speech_jobs(seed):
    """Every spoken clip with a small per-clip pitch nudge, so that the ten
    copies of one line do not sound stamped out of the same mould."""
    jobs = lines.announcer_clips() + lines.post_time_clips()
    texts = [t for path, _, t in jobs if "generic_" in path]
    if len(set(texts)) != len(texts):
        raise SystemExit("generic lines must all differ")
    out = []
    for path, delivery, text in jobs:
        rng = random.Random(seed * 7919 + zlib.crc32(path.encode()))
        out.append((path, delivery, text, rng.uniform(-0.3, 0.3)))
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--out", default=DEFAULT_OUT, help="folder to write sounds/ into")
    ap.add_argument("--seed", type=int, default=DEFAULT_SEED)
    ap.add_argument("--only", choices=["speech", "effects"], help="make one half only")
    args = ap.parse_args()
    out = os.path.abspath(args.out)
    os.makedirs(os.path.join(out, "announcer"), exist_ok=True)

    sounds = {}
    with tempfile.TemporaryDirectory() as work:
        if args.only != "effects":
            sounds.update(speech.render(speech_jobs(args.seed), work))
        if args.only != "speech":
            sounds.update(effects.make_all(args.seed, work))
    for path in sorted(sounds):
        wav8.write(os.path.join(out, path), sounds[path])
    print(f"wrote {len(sounds)} files to {out}")


if __name__ == "__main__":
    main()
