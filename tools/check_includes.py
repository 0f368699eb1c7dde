#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The floors of the source tree: every #include of one folder's file by another must point
down the table below, so no folder leans on one above it and the includes never run in a
circle. A file's floor is its folder and its role: a file that draws or plays (*_screen,
*_caller) is a screen, any other file of a feature folder is a rule. Rules include no dialog or
menu templates either. Prints every include that runs up and exits 1 when there is one.

    tools/check_includes.py [SOURCE_DIR]     (src/ of this repository by default)
"""
import os
import re
import sys

# Top first. A file may include files of its own floor and of any floor below it.
FLOORS = [
    ("shell", "any"),        # entry, frame loop, menus, where the features meet
    ("net", "rules"),        # the online race day: messages, seats, the host over the rules
    ("betting", "screen"),   # the betting, slip, results and end-of-day screens
    ("owner", "screen"),     # the stable and scheduling screens
    ("race", "screen"),      # the race, its tote board, caller and replay
    ("betting", "rules"),    # tickets, payouts, a race's settlement and the day's records
    ("owner", "rules"),      # stables, scheduling, the stakes series
    ("race", "rules"),       # the live race and its replay record
    ("book", "rules"),       # prices: the book and the exotic pools
    ("engine", "rules"),     # the race engine over plain positions
    ("data", "rules"),       # records and file formats
    ("platform", "any"),     # SDL, text, sound, input, modal windows, clock, random, log
    ("resources", "any"),    # dialog and menu templates as data
]
RANK = {floor: rank for rank, floor in enumerate(FLOORS)}
NO_TEMPLATES = {"betting", "owner", "race", "book", "engine", "data"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z_]+)/([^"]+)"')
SCREEN = re.compile(r"_(screen|caller)\.(h|cpp)$")


def floor_of(folder, name):
    if (folder, "any") in RANK:
        return (folder, "any")
    return (folder, "screen" if SCREEN.search(name) else "rules")


def check(root):
    problems = []
    for folder in sorted(os.listdir(root)):
        path = os.path.join(root, folder)
        if not os.path.isdir(path):
            continue
        for name in sorted(os.listdir(path)):
            if not name.endswith((".h", ".cpp")):
                continue
            source = floor_of(folder, name)
            if source not in RANK:
                problems.append(f"{folder}/{name}: no floor for a {source[1]} file in {folder}/")
                continue
            with open(os.path.join(path, name), encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    target = floor_of(m.group(1), m.group(2))
                    where = f"{folder}/{name}:{number}: includes {m.group(1)}/{m.group(2)}"
                    if target not in RANK:
                        problems.append(f"{where}, which is on no floor")
                    elif RANK[target] < RANK[source]:
                        problems.append(f"{where}, a floor above ({target[0]} {target[1]} "
                                        f"over {source[0]} {source[1]})")
                    elif source[1] == "rules" and folder in NO_TEMPLATES and \
                            m.group(1) == "resources":
                        problems.append(f"{where}: a rule includes no templates")
    return problems


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else \
        os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src")
    problems = check(root)
    for p in problems:
        print(p)
    if problems:
        print(f"check_includes: {len(problems)} include(s) against the floors")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
