# SPDX-License-Identifier: GPL-3.0-or-later
"""The game's image catalogue: every image file, its sprites and the pixel
rectangle of every frame. make_art.py draws into these rectangles and
contact_sheet.py cuts them back out, so both agree by construction."""

from dataclasses import dataclass, field


@dataclass(frozen=True)
class Sprite:
    name: str
    w: int
    h: int
    frames: tuple  # top-left (x, y) of each frame in the image


@dataclass
class Sheet:
    file: str
    size: tuple  # (width, height) of the image we write
    sprites: list = field(default_factory=list)


def _two(name, w, h, f0, f1):
    return Sprite(name, w, h, (f0, f1))


def _one(name, w, h, f0):
    return Sprite(name, w, h, (f0,))


HORSE_W, HORSE_H, HORSE_FRAMES = 106, 56, 11

HORSES = Sheet("horses.bmp", (1 + 107 * HORSE_FRAMES, 1 + 57 * 10), [
    Sprite(f"horseSprites[{i}]", HORSE_W, HORSE_H,
           tuple((1 + 107 * k, 1 + 57 * i) for k in range(HORSE_FRAMES)))
    for i in range(10)
])

TREES = [
    Sheet("tree1.bmp", (100, 93), [_one("treeSprites[1]", 68, 91, (31, 1))]),
    Sheet("tree2.bmp", (90, 120), [_one("treeSprites[2]", 88, 118, (1, 1))]),
    Sheet("tree3.bmp", (160, 146), [_one("treeSprites[3]", 108, 144, (51, 1))]),
    Sheet("tree4.bmp", (131, 172), [_one("treeSprites[4]", 129, 170, (1, 1))]),
]

MAINMENU = Sheet("mainmenu.bmp", (801, 601),
                 [_one("mainMenuBackground", 800, 600, (1, 1))])
MENU_HORSE = Sheet("menu_horse.bmp", (538, 425),
                   [_one("menuHorse", 537, 424, (1, 1))])

SPRITES2 = Sheet("sprites2.bmp", (800, 386), [
    _one("railingSprites", 800, 21, (0, 209)),
    _one("toteBoardSprite", 494, 76, (1, 1)),
    _one("miniMapMarker", 23, 19, (280, 231)),
    _one("miniMapSprite", 278, 133, (1, 231)),
    _one("racePanel", 333, 135, (280, 251)),
    _one("betPanel", 134, 135, (614, 251)),
])

SPRITES = Sheet("sprites.bmp", (707, 570), [
    _one("titleBanner", 532, 57, (1, 1)),
    _two("sGame", 74, 21, (11, 64), (86, 64)),
    _two("settingsButton", 97, 27, (5, 96), (103, 96)),
    _two("creditsButton", 89, 21, (1, 148), (95, 148)),
    _two("exitButton", 53, 22, (6, 125), (60, 125)),
    _two("sBet", 112, 64, (1, 388), (114, 388)),
    _one("sPostTimeText", 100, 22, (329, 61)),
    _one("raceNumberPlate", 73, 19, (430, 61)),
    _one("moneyIcon", 20, 27, (307, 61)),
    _one("selectionMarker", 33, 21, (273, 61)),
    _two("playerCountButtons[1]", 118, 37, (1, 453), (123, 453)),
    _two("playerCountButtons[2]", 140, 37, (1, 491), (144, 491)),
    _two("playerCountButtons[3]", 141, 38, (1, 531), (143, 531)),
    _two("playerCountButtons[4]", 143, 37, (244, 453), (390, 453)),
    _one("okButton", 72, 28, (286, 491)),
    _one("trackButton", 75, 51, (365, 324)),
    _two("horseButton[1]", 17, 26, (336, 109), (354, 109)),
    _two("horseButton[2]", 17, 26, (336, 136), (354, 136)),
    _two("horseButton[3]", 17, 26, (337, 163), (355, 163)),
    _two("horseButton[4]", 20, 26, (337, 191), (358, 191)),
    _two("horseButton[5]", 19, 26, (338, 218), (358, 218)),
    _two("horseButton[6]", 18, 26, (382, 108), (402, 108)),
    _two("horseButton[7]", 20, 26, (381, 136), (402, 136)),
    _two("horseButton[8]", 17, 26, (381, 163), (400, 163)),
    _two("horseButton[9]", 18, 27, (381, 190), (400, 190)),
    _two("horseButton[10]", 32, 26, (380, 219), (415, 219)),
    _one("cameraButtons[1]", 54, 32, (467, 82)),
    _one("cameraButtons[2]", 54, 32, (522, 82)),
    _one("cameraButtons[3]", 53, 32, (577, 82)),
    _one("cameraButtons[4]", 53, 33, (541, 115)),
    _one("finishLineSprite", 41, 121, (571, 253)),
    _one("optionsTitle", 172, 52, (534, 4)),
    _one("announcerButton", 106, 24, (365, 394)),
    _one("playerIcon[1]", 21, 52, (235, 388)),
    _one("playerIcon[2]", 34, 52, (257, 388)),
    _one("playerIcon[3]", 34, 52, (293, 388)),
    _one("playerIcon[4]", 36, 52, (328, 388)),
])

SPRITES3 = Sheet("sprites3.bmp", (349, 329), [
    _two("startingGateSprite", 173, 327, (1, 1), (175, 1)),
])

TRACK = Sheet("track.bmp", (801, 601), [_one("TrackPart1", 800, 600, (1, 1))])

RESULTS = Sheet("results.bmp", (801, 601), [_one("resultsBackdrop", 800, 600, (1, 1))])
CHAMPION = Sheet("champion_screen.bmp", (801, 601), [_one("championScreen", 800, 600, (1, 1))])
RESET_NOTICE = Sheet("resetgamenotice.bmp", (801, 601), [_one("resetNotice", 800, 600, (0, 0))])
# The plate behind today's champion, shown at (510, 357) over the last results frame; the game
# writes the name at (540, 400), that is (30, 43) on the plate.
TODAYS_CHAMPION = Sheet("todayschamp.bmp", (280, 100), [_one("todaysChampion", 280, 100, (0, 0))])
STAKES_NOTICES = [
    Sheet(f, (670, 329), [_one(n, 670, 329, (0, 0))])
    for f, n in (("stakesinfo.bmp", "stakesNotice"),
                 ("stakesinfo_rnd2.bmp", "stakesNoticeRound2"),
                 ("stakesinfo_rnd3.bmp", "stakesNoticeRound3"),
                 ("stakesinfo_rnd4.bmp", "stakesNoticeRound4"))
]

# Controls the owner and options screens need beyond the sheets above; two
# frames each (normal, highlighted) side by side. Rectangles are listed in
# extra_sprites.tsv as well, for the C++ side.
EXTRA_BUTTONS = [
    # name, label, width, height
    ("setPriceButton", "Set Price", 84, 28),
    ("buyButton", "Buy", 84, 28),
    ("sellButton", "Sell", 84, 28),
    ("stableButton", "Stable", 96, 30),
    ("simModeButton", "Sim Mode", 106, 24),
    ("postTimeMinus", "-", 24, 24),
    ("postTimePlus", "+", 24, 24),
    ("postTimeButton", "Post Time", 106, 24),
    ("treesButton", "Trees", 106, 24),
    ("oddsButton", "Odds", 106, 24),
]


def _button_sheet(file, buttons):
    """Buttons stacked one under the other, frame 1 beside frame 0."""
    sprites, y = [], 1
    width = 1
    for name, _label, w, h in buttons:
        sprites.append(_two(name, w, h, (1, y), (2 + w, y)))
        width = max(width, 3 + 2 * w)
        y += h + 1
    return Sheet(file, (width, y), sprites)


SPRITES4 = _button_sheet("sprites4.bmp", EXTRA_BUTTONS)

# The title screen's "Continue", the size of "New Game" beside it in the menu column, the
# race screen's "Skip" (to the finish), and the menu column's "How to play", as wide as
# "Settings". A sheet of their own, two frames each side by side.
PACE_BUTTONS = [
    # name, label, width, height
    ("continueButton", "Continue", 74, 21),
    ("skipRaceButton", "Skip", 62, 22),
    ("howToPlayButton", "How to play", 97, 21),
]

SPRITES5 = _button_sheet("sprites5.bmp", PACE_BUTTONS)

ALL_SHEETS = ([HORSES] + TREES + [MAINMENU, MENU_HORSE, SPRITES2, SPRITES, SPRITES3,
              TRACK, RESULTS, CHAMPION, RESET_NOTICE, TODAYS_CHAMPION] + STAKES_NOTICES +
             [SPRITES4, SPRITES5])


def check_layout(sheet):
    """Returns a list of problems: frames outside the image or overlapping."""
    problems, rects = [], []
    W, H = sheet.size
    for s in sheet.sprites:
        for k, (x, y) in enumerate(s.frames):
            if x < 0 or y < 0 or x + s.w > W or y + s.h > H:
                problems.append(f"{sheet.file}: {s.name} frame {k} outside {W}x{H}")
            rects.append((s.name, k, x, y, x + s.w, y + s.h))
    for i, a in enumerate(rects):
        for b in rects[i + 1:]:
            if a[2] < b[4] and b[2] < a[4] and a[3] < b[5] and b[3] < a[5]:
                problems.append(f"{sheet.file}: {a[0]}/{a[1]} overlaps {b[0]}/{b[1]}")
    return problems


if __name__ == "__main__":
    for sh in ALL_SHEETS:
        for p in check_layout(sh):
            print(p)
    print("sprites4", SPRITES4.size)
