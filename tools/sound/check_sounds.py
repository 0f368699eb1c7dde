#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks assets/sounds/ against what the game loads: every file present, in the
# format its loader accepts, of a sensible length and level, loops without a seam.
import argparse
import os
import struct
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import wav8  # noqa: E402

DEFAULT_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "sounds")

LOOPS = {"crowd.wav", "maincrowd.wav", "background.wav", "gallop.wav"}


def expected_names():
    """The 262 files the game loads at start, in its loading order."""
    names = ["postcall", "click1", "click2", "crowd", "maincrowd", "gallop", "theiroffsound",
             "cash", "horse1", "horse2", "horse3", "horse4", "background", "explode"]
    for n in (1, 2, 3):
        names += [f"1minute{n}", f"30seconds{n}", f"posttime{n}"]
    per_horse = ["stretch{i}", "generic_phrase{i}", "{i}UpFront_calm", "{i}UpFront_med",
                 "{i}UpFront_ex", "{i}UpFront_ex2", "{i}UpFront_ex3", "{i}UpFront_med2",
                 "{i}UpFront_med3", "{i}incommand_calm", "{i}struggling", "{i}struggling2",
                 "{i}goodstart", "{i}badstart"]
    for i in range(1, 11):
        names += ["announcer/" + p.format(i=i) for p in per_horse]
        if i <= 7:
            names.append(f"announcer/theiroff{i}")
    for i in range(1, 31):
        names += [f"announcer/generic_calm{i}", f"announcer/generic_med{i}",
                  f"announcer/generic_ex{i}"]
    names += ["comeon", "announcer/atfirstquarterpole"]
    return [n + ".wav" for n in names]


def check_format(blob):
    """Problems the game's loader would trip on, as a list of strings."""
    try:
        chunks, order = wav8.parse(blob)
    except ValueError as e:
        return [str(e)], None
    problems = []
    if not order or order[0] != b"fmt ":
        problems.append("the first sub-chunk is not the format chunk")
    fmt = chunks.get(b"fmt ", b"")
    if len(fmt) != 18:
        problems.append(f"format chunk is {len(fmt)} bytes, not 18")
    if len(fmt) >= 16:
        tag, ch, rate, brate, align, bits = struct.unpack("<HHIIHH", fmt[:16])
        want = (1, 1, wav8.RATE, wav8.RATE, 1, 8)
        if (tag, ch, rate, brate, align, bits) != want:
            problems.append(f"format {(tag, ch, rate, brate, align, bits)} is not {want}")
    if len(fmt) == 18 and struct.unpack("<H", fmt[16:18])[0] != 0:
        problems.append("cbSize is not 0")
    if b"data" not in chunks or not chunks[b"data"]:
        problems.append("no data")
        return problems, None
    return problems, np.frombuffer(chunks[b"data"], dtype=np.uint8)


def check_content(name, data):
    problems = []
    x = (data.astype(np.float64) - 128) / 127
    secs = len(x) / wav8.RATE
    rms_db = 20 * np.log10(np.sqrt(np.mean(x ** 2)) + 1e-12)
    clipped = np.mean((data == 0) | (data == 255))
    short = 0.02 if name.startswith("click") else 0.5
    if not short <= secs <= 8.0:
        problems.append(f"{secs:.2f} s long")
    if rms_db < -30:
        problems.append(f"nearly silent ({rms_db:.1f} dBFS RMS)")
    if clipped > 0.001:
        problems.append(f"{clipped:.2%} of samples at full scale")
    if os.path.basename(name) in LOOPS:
        # the step across the seam should look like any other step in the loop
        steps = np.abs(np.diff(x))
        seam = abs(x[0] - x[-1])
        if seam > np.percentile(steps, 99.9) + 2 / 127:
            problems.append(f"loop seam jumps by {seam:.3f}")
        # the game restarts a loop a frame after it ends: the gap must be silent
        if max(abs(int(data[0]) - 128), abs(int(data[-1]) - 128)) > 3:
            problems.append("loop does not start and end near silence")
        if not 3.0 <= secs <= 6.5:
            problems.append(f"loop of {secs:.2f} s")
    return problems, secs, rms_db


def main():
    ap = argparse.ArgumentParser(description="check the game's sound files")
    ap.add_argument("dir", nargs="?", default=DEFAULT_DIR)
    ap.add_argument("-v", "--verbose", action="store_true", help="print every file's figures")
    args = ap.parse_args()
    names = expected_names()
    assert len(names) == 262 and len(set(names)) == 262
    failures, total_bytes, rms = 0, 0, []
    for name in names:
        path = os.path.join(args.dir, name)
        if not os.path.isfile(path):
            print(f"MISSING {name}")
            failures += 1
            continue
        with open(path, "rb") as f:
            blob = f.read()
        total_bytes += len(blob)
        problems, data = check_format(blob)
        secs = db = float("nan")
        if data is not None:
            more, secs, db = check_content(name, data)
            problems += more
            rms.append(db)
        if problems:
            failures += 1
            print(f"FAIL {name}: " + "; ".join(problems))
        elif args.verbose:
            print(f"ok   {name:40s} {secs:5.2f} s {db:6.1f} dBFS")
    extra = sorted(
        os.path.relpath(os.path.join(d, f), args.dir)
        for d, _, fs in os.walk(args.dir) for f in fs
        if os.path.relpath(os.path.join(d, f), args.dir) not in names)
    for e in extra:
        print(f"EXTRA {e} (the game does not load it)")
    if rms:
        print(f"{len(names)} files, {total_bytes / 1e6:.2f} MB, RMS {min(rms):.1f}..{max(rms):.1f} dBFS")
    print(f"{len(names) - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
