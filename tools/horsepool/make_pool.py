#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the pristine horse pool, assets/horses/1.txt .. N.txt: invented racehorse names and
attributes drawn the way the game's pool regeneration draws them, with clean career records.

Usage: python3 tools/horsepool/make_pool.py [--seed N] [--out DIR]
The same seed always gives the same files, byte for byte.
"""

import argparse
import os
import re
import sys

# Must equal HorsePoolSize in src/data/horse_file.h.
POOL_SIZE = 180
DEFAULT_SEED = 1906

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_OUT = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "horses"))


class GameRand:
    """The game's own generator (src/platform/random.cpp), so the draws read like the game's."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def __call__(self):
        self.state = (self.state * 1103515245 + 12345) & 0xFFFFFFFF
        return (self.state // 65536) % 32768


FIRST = [
    "Copper", "Midnight", "Brass", "Velvet", "Amber", "Saffron", "Quiet", "Harbour", "Lucky",
    "Bramble", "Cobalt", "Hazel", "Juniper", "Marble", "Nutmeg", "Orchard", "Pepper", "Rusty",
    "Sable", "Tawny", "Thistle", "Willow", "Wild", "Western", "Hollow", "Iron", "Jolly", "Kestrel",
    "Lantern", "Misty", "Northgate", "Paper", "Ribbon", "Salt", "Tin", "Umber", "Vagabond",
    "Winter", "Clover", "Dusty", "Ember", "Fennel", "Granite", "Heather", "Indigo", "Jasper",
    "Maple", "Mossy", "Nimble", "Oakley", "Pebble", "Quill", "Rowan", "Scarlet", "Sorrel",
    "Tumble", "Twilight", "Whistle", "Bold", "Brisk", "Cinder", "Dapper", "Gusty", "Merry",
    "Saucy", "Sunday", "Tidewater", "Lamplight", "Starling", "Barley", "Chestnut", "Cedar",
]
SECOND = [
    "Lantern", "Harbour", "Kettle", "Meadow", "Compass", "Fiddle", "Gambit", "Hollow", "Junction",
    "Ledger", "Marquee", "Parade", "Quarry", "Rambler", "Sonnet", "Tinker", "Voyage", "Wagon",
    "Anchor", "Banner", "Cascade", "Drummer", "Ferry", "Garland", "Hearth", "Jubilee", "Kite",
    "Locket", "Mantle", "Nomad", "Outlaw", "Pilgrim", "Rocket", "Saddle", "Thimble", "Velvet",
    "Whirl", "Almanac", "Beacon", "Caravan", "Dynamo", "Echo", "Falcon", "Gazette", "Harvest",
    "Inkwell", "Jester", "Keystone", "Lark", "Mariner", "Nugget", "Oracle", "Pennant", "Rascal",
    "Skylark", "Tempest", "Trumpet", "Wanderer", "Boots", "Biscuit", "Comet", "Dandy", "Fable",
    "Ginger", "Hopscotch", "Marmalade", "Pocket", "Puzzle", "Riddle", "Shilling", "Spinner",
    "Tuppence", "Wishbone",
]
TAIL = ["Run", "Lad", "Lass", "Express", "Flyer", "Dash", "Road", "Bay", "Hill", "Lane", "Star"]
PLACE = [
    "Fenwick", "Ashby", "Calder", "Dunmore", "Elmstead", "Foxley", "Glenbrook", "Harrow",
    "Kilbride", "Langley", "Marlow", "Penrith", "Redcliff", "Stowe", "Thornbury", "Wexcombe",
]
OF_NOUN = ["Prince", "Lady", "Duke", "Rose", "Spirit", "Song", "Pride", "Belle", "Jewel"]

# Names a racing fan would take for a famous horse; the word lists avoid them, this catches
# anything the combinations might still make.
FAMOUS = {
    "red rum", "golden fleece", "silver charm", "desert orchid", "storm cat", "sea bird",
    "mill reef", "northern dancer", "native dancer", "dancing brave", "golden miller",
    "kauto star", "best mate", "black caviar", "war admiral", "count fleet", "rock sand",
    "golden horn", "dawn run", "lucky debonair", "sunday silence", "easy goer", "iron liege",
    "tim tam", "bold ruler", "bold venture", "jolly roger", "quiet american",
}


def make_name(rand):
    shape = rand() % 10
    if shape < 5:
        name = f"{FIRST[rand() % len(FIRST)]} {SECOND[rand() % len(SECOND)]}"
    elif shape < 7:
        name = f"{FIRST[rand() % len(FIRST)]} {SECOND[rand() % len(SECOND)]} {TAIL[rand() % len(TAIL)]}"
    elif shape < 9:
        name = f"{PLACE[rand() % len(PLACE)]} {SECOND[rand() % len(SECOND)]}"
    else:
        name = f"{OF_NOUN[rand() % len(OF_NOUN)]} of {PLACE[rand() % len(PLACE)]}"
    return name


def acceptable(name, taken):
    words = name.split()
    if len(set(words)) != len(words):  # "Velvet Velvet", "Lantern Lantern"
        return False
    if not 3 <= len(name) <= 23 or "~" in name:
        return False
    if not re.fullmatch(r"[A-Za-z' ]+", name):
        return False
    low = name.lower()
    return low not in taken and not any(f in low for f in FAMOUS)


def draw_attributes(rand):
    """The attribute step of the game's pool regeneration: a budget of 40 shared out as whole
    numbers of at least 5, starting at a random attribute."""
    attrs = [0, 0, 0, 0]
    budget = 40
    k = rand() % 4
    for step, less in enumerate((15, 10, 5, 0)):
        value = rand() % budget - less
        if value < 5:
            value = 5
        attrs[(k + step) % 4] = value
        budget -= value
    attrs[rand() % 4] += budget
    return attrs


def horse_file(name, attrs):
    lines = [name + "~"] + ["%.1f" % a for a in attrs] + ["0", "0", "0", "0"]
    return "".join(line + "\r\n" for line in lines).encode("ascii")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--seed", type=int, default=DEFAULT_SEED)
    parser.add_argument("--out", default=DEFAULT_OUT)
    args = parser.parse_args()

    rand = GameRand(args.seed)
    os.makedirs(args.out, exist_ok=True)
    taken = set()
    for n in range(1, POOL_SIZE + 1):
        name = make_name(rand)
        while not acceptable(name, taken):
            name = make_name(rand)
        taken.add(name.lower())
        attrs = draw_attributes(rand)
        assert sum(attrs) == 40 and min(attrs) >= 5, (name, attrs)
        with open(os.path.join(args.out, f"{n}.txt"), "wb") as f:
            f.write(horse_file(name, attrs))
    # A pool that shrank leaves no stale files behind.
    n = POOL_SIZE + 1
    while os.path.exists(os.path.join(args.out, f"{n}.txt")):
        os.remove(os.path.join(args.out, f"{n}.txt"))
        n += 1
    print(f"wrote {POOL_SIZE} horses to {args.out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
