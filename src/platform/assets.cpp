// SPDX-License-Identifier: GPL-3.0-or-later
// The asset catalogue: every sprite, sound slot and font the game loads at start-up, and the
// start-up step that fills them.
#include "platform/assets.h"

#include "platform/log.h"
#include "platform/modal.h"
#include "platform/paths.h"
#include "platform/sound.h"

#include <cstdio>
#include <filesystem>
#include <string>

// Keeps the game's pictures, sounds and typefaces in globals that start out empty and are filled
// at start-up. The tables of SheetSprite rows say where each picture lies in its image file, and a
// Sheet ties one such table to its file. A sheet goes through three steps: createSheet makes its
// sprites, cutSheet reads the file into sharedBitmap and copies the frames out, and placeSheet
// sets the start positions. loadGameBitmaps runs these steps for the start-up sheets and reports
// failed essential files together at the end. Sounds land in slots numbered like their files, and
// clearSoundSlots has to run before loadGameSounds, since it overwrites the announcer slots.
// catalogueFrames reads the same tables to list the rectangles without loading anything.
Sprite horseSprites[10];
// Unlike horseSprites, which is filled from 0, the tree, railing, player count, horse button,
// camera and player icon arrays are filled from index 1, hence the extra element in their sizes.
// Nothing here loads their index 0.
Sprite treeSprites[5];
Sprite mainMenuBackground;
Sprite menuHorse;
Sprite railingSprites[3];
Sprite toteBoardSprite;
Sprite miniMapMarker;
Sprite miniMapSprite;
Sprite racePanel;
Sprite betPanel;
Sprite titleBanner;
Sprite sGame;
Sprite settingsButton;
Sprite creditsButton;
Sprite exitButton;
Sprite sBet;
Sprite sPostTimeText;
Sprite sTrack;
Sprite raceNumberPlate;
Sprite moneyIcon;
Sprite selectionMarker;
Sprite playerCountButtons[5];
Sprite okButton;
Sprite trackButton;
Sprite horseButton[11];
Sprite cameraButtons[5];
Sprite finishLineSprite;
Sprite optionsTitle;
Sprite announcerButton;
Sprite playerIcon[5];
Sprite startingGateSprite;
Sprite resultsBackdrop;
Sprite setPriceButton;
Sprite buyButton;
Sprite sellButton;
Sprite stableButton;
Sprite simModeButton;
Sprite postTimeMinus;
Sprite postTimePlus;
Sprite postTimeButton;
Sprite treesButton;
Sprite oddsButton;
Sprite continueButton;
Sprite skipRaceButton;
Sprite howToPlayButton;
Sprite TrackPart1;
Sprite TrackPart2;

// Each slot holds the handle loadWav returned; -1 stands in it until loadGameSounds has run.
int soundPostCall = -1, soundClick1 = -1, soundClick2 = -1, soundCrowd = -1, soundMainCrowd = -1,
    soundGallop = -1, soundTheirOff = -1, soundCash = -1, soundBackground = -1, soundExplode = -1,
    soundComeOn = -1;
// Filled from index 1, to match horse1.wav to horse4.wav; index 0 keeps its -1. The three tables
// after it work the same way with files 1 to 3.
int soundHorse[5] = {-1, -1, -1, -1, -1};
int soundOneMinute[4] = {-1, -1, -1, -1};
int soundThirtySeconds[4] = {-1, -1, -1, -1};
int soundPostTime[4] = {-1, -1, -1, -1};
// These tables have no initialiser, so as globals they start at 0 and not at -1. clearSoundSlots
// gives them the -1 of the other slots. Index 1 to 10 is the number in the file name.
int callStretch[11], callGenericPhrase[11], callUpFrontCalm[11], callUpFrontMed[11],
    callUpFrontEx[11], callUpFrontEx2[11], callUpFrontEx3[11], callUpFrontMed2[11],
    callUpFrontMed3[11], callInCommandCalm[11], callStruggling[11], callStruggling2[11],
    callGoodStart[11], callBadStart[11];
int callTheirOff[8];
// 31 elements for files 1 to 30; index 0 is never loaded.
int callGenericCalm[31];
int callGenericMed[31];
int callGenericEx[31];
int callFirstQuarterPole = -1;

// 0 means no font: createGameFonts tests for it and releaseGameFonts puts it back.
GameFont fontComic18, fontComic14, fontComic17, fontArial20, fontArial21, fontArial22, fontArial25,
    fontArial30, fontArial40, fontArial50;

// A sprite of the catalogue and its name as the tables print it.
#define SPRITE(s) &s, #s

namespace {
// One sprite of a sheet: its size, frame limit, frame rectangles and where it starts.
struct SheetSprite {
    Sprite* sprite;
    // The variable's own name, made by SPRITE. Only catalogueFrames reads it, so that a rectangle
    // can be traced to its sprite.
    const char* name;
    int width, height;
    // Independent of framesCut: the cutting loop runs on framesCut alone, so a row with 1 and 2
    // here still cuts frames 0 and 1.
    int frameCount; // as given to createSprite
    int framesCut;  // frames cut from the sheet, 1 or 2
    // Top left corners in the image, in frame order. A row with one frame leaves the second pair
    // at zero, and it is not read. More than two frames need a larger array here.
    FrameAt at[2];
    // Applied by placeSheet only; creating and cutting a sheet leave the position alone.
    int startX, startY;
};

// The sprites of one image file, cut in one pass while the file is loaded. The menus cannot
// be used without an essential sheet (it holds their buttons): the game then stops instead.
struct Sheet {
    // Name inside the images folder; cutSheet adds the folder.
    const char* file;
    // Shown only when a sheet that is not essential fails. An essential one is named in the
    // closing message of loadGameBitmaps instead.
    const char* errorText;
    const SheetSprite* sprites;
    // May be less than the table's length: createPlayerIcons uses only the first rows of its
    // table.
    int count;
    bool essential = false;
};

// Essential sheets that failed in the current loadGameBitmaps.
std::vector<std::string> missingEssentials;

// Tells a missing file from an unreadable one by looking for it after the load has failed. The
// error code overload keeps a bad path from throwing while a failure is being reported.
void logImageFailure(const std::string& path) {
    std::error_code ec;
    bugLogWritef("Unable to load image %s (%s)", path.c_str(),
                 std::filesystem::exists(path, ec) ? "not a BMP the game can read"
                                                   : "no such file");
}

// Needs no image file, so the sprites exist, and can be placed, even when the picture later fails
// to load.
void createSheet(const Sheet& sheet) {
    for (int i = 0; i < sheet.count; ++i) {
        const SheetSprite& s = sheet.sprites[i];
        createSprite(s.sprite, s.width, s.height, s.frameCount, 1);
    }
}

// Expects the sheet's sprites to have been created. The result speaks for the image file alone: a
// frame that cannot be copied brings up a message, but the remaining frames are still cut and the
// answer stays true.
bool cutSheet(const Sheet& sheet) {
    std::string path = assetPath(std::string("images\\") + sheet.file);
    // sharedBitmap is the one staging image for all loaders here, so a sheet must be cut and the
    // bitmap freed before the next file is read into it.
    if (!loadBitmapFile(&sharedBitmap, path.c_str())) {
        logImageFailure(path);
        // An essential failure is only noted, so that loading goes on and the player gets one
        // message naming all such files. The others are reported at once and the game continues.
        if (sheet.essential) {
            missingEssentials.push_back(sheet.file);
        } else {
            showMessage("Error", sheet.errorText);
        }
        return false;
    }
    for (int i = 0; i < sheet.count; ++i) {
        const SheetSprite& s = sheet.sprites[i];
        for (int f = 0; f < s.framesCut; ++f) {
            if (!loadSpriteFrame(s.sprite, f, &sharedBitmap, s.at[f].left, s.at[f].top)) {
                showMessage("Error", "Error in DDLoadImageBitmap");
            }
        }
    }
    freeBitmapFile(&sharedBitmap);
    return true;
}

// Runs whether or not the image could be read, so a sprite without its picture still has its
// proper place.
void placeSheet(const Sheet& sheet) {
    for (int i = 0; i < sheet.count; ++i) {
        const SheetSprite& s = sheet.sprites[i];
        setSpritePosition(s.sprite, s.startX, s.startY);
    }
}

// Both halves are cut from the same rectangle of the same image. The second starts at x 800, right
// where the 800 wide first one ends, so together they cover 1600 pixels without a seam.
const SheetSprite trackSprites[] = {
    {SPRITE(TrackPart1), 800, 600, 1, 1, {{1, 1}}, 0, 0},
    {SPRITE(TrackPart2), 800, 600, 1, 1, {{1, 1}}, 800, 0},
};

// Each tree has an image file of its own, so each gets a table of one row; sheetOf then counts one
// sprite per file. Row 0 fills treeSprites[1].
const SheetSprite treeSheets[4][1] = {
    {{SPRITE(treeSprites[1]), 68, 91, 1, 1, {{31, 1}}, 680, 130}},
    {{SPRITE(treeSprites[2]), 88, 118, 1, 1, {{1, 1}}, 25, 133}},
    {{SPRITE(treeSprites[3]), 108, 144, 1, 1, {{51, 1}}, 400, 133}},
    {{SPRITE(treeSprites[4]), 129, 170, 1, 1, {{1, 1}}, 120, 116}},
};

const SheetSprite mainMenuSprites[] = {
    {SPRITE(mainMenuBackground), 800, 600, 1, 1, {{1, 1}}, 0, 0},
};
const SheetSprite menuHorseSprites[] = {
    {SPRITE(menuHorse), 537, 424, 1, 1, {{1, 1}}, 156, 177},
};

// The two railings repeat one strip side by side, like the track halves. The mini map marker
// starts outside the screen: 23 wide at x -30, it ends at -7.
const SheetSprite sprites2Sprites[] = {
    {SPRITE(railingSprites[1]), 800, 21, 1, 1, {{0, 209}}, 0, 181},
    {SPRITE(railingSprites[2]), 800, 21, 1, 1, {{0, 209}}, 800, 181},
    {SPRITE(toteBoardSprite), 494, 76, 1, 1, {{1, 1}}, 100, 220},
    {SPRITE(miniMapMarker), 23, 19, 1, 1, {{280, 231}}, -30, -30},
    {SPRITE(miniMapSprite), 278, 133, 1, 1, {{1, 231}}, 500, 15},
    {SPRITE(racePanel), 333, 135, 1, 1, {{280, 251}}, 10, 45},
    {SPRITE(betPanel), 134, 135, 1, 1, {{614, 251}}, 333, 45},
};

// The start position (0, 0) of okButton and announcerButton is a placeholder: each screen
// that shows them places them itself.
const SheetSprite spritesSprites[] = {
    {SPRITE(titleBanner), 532, 57, 1, 1, {{1, 1}}, 1300, 3},
    {SPRITE(sGame), 74, 21, 2, 2, {{11, 64}, {86, 64}}, 10, 200},
    {SPRITE(settingsButton), 97, 27, 2, 2, {{5, 96}, {103, 96}}, 10, 250},
    {SPRITE(creditsButton), 89, 21, 2, 2, {{1, 148}, {95, 148}}, 10, 300},
    {SPRITE(exitButton), 53, 22, 2, 2, {{6, 125}, {60, 125}}, 10, 350},
    {SPRITE(sBet), 112, 64, 2, 2, {{1, 388}, {114, 388}}, 580, 275},
    {SPRITE(sPostTimeText), 100, 22, 1, 1, {{329, 61}}, 170, 200},
    {SPRITE(raceNumberPlate), 73, 19, 1, 1, {{430, 61}}, 400, 200},
    {SPRITE(moneyIcon), 20, 27, 1, 1, {{307, 61}}, 660, 130},
    {SPRITE(selectionMarker), 33, 21, 1, 1, {{273, 61}}, -50, -50},
    {SPRITE(playerCountButtons[1]), 118, 37, 1, 2, {{1, 453}, {123, 453}}, 350, 170},
    {SPRITE(playerCountButtons[2]), 140, 37, 1, 2, {{1, 491}, {144, 491}}, 347, 270},
    {SPRITE(playerCountButtons[3]), 141, 38, 1, 2, {{1, 531}, {143, 531}}, 347, 370},
    {SPRITE(playerCountButtons[4]), 143, 37, 1, 2, {{244, 453}, {390, 453}}, 347, 470},
    {SPRITE(okButton), 72, 28, 1, 1, {{286, 491}}, 0, 0},
    {SPRITE(trackButton), 75, 51, 1, 1, {{365, 324}}, 690, 530},
    {SPRITE(horseButton[1]), 17, 26, 2, 2, {{336, 109}, {354, 109}}, 152, 245},
    {SPRITE(horseButton[2]), 17, 26, 2, 2, {{336, 136}, {354, 136}}, 152, 273},
    {SPRITE(horseButton[3]), 17, 26, 2, 2, {{337, 163}, {355, 163}}, 152, 301},
    {SPRITE(horseButton[4]), 20, 26, 2, 2, {{337, 191}, {358, 191}}, 152, 329},
    {SPRITE(horseButton[5]), 19, 26, 2, 2, {{338, 218}, {358, 218}}, 152, 357},
    {SPRITE(horseButton[6]), 18, 26, 2, 2, {{382, 108}, {402, 108}}, 152, 385},
    {SPRITE(horseButton[7]), 20, 26, 2, 2, {{381, 136}, {402, 136}}, 152, 413},
    {SPRITE(horseButton[8]), 17, 26, 2, 2, {{381, 163}, {400, 163}}, 152, 441},
    {SPRITE(horseButton[9]), 18, 27, 2, 2, {{381, 190}, {400, 190}}, 152, 469},
    {SPRITE(horseButton[10]), 32, 26, 2, 2, {{380, 219}, {415, 219}}, 138, 497},
    {SPRITE(cameraButtons[1]), 54, 32, 1, 1, {{467, 82}}, 620, 530},
    {SPRITE(cameraButtons[2]), 54, 32, 1, 1, {{522, 82}}, 420, 530},
    {SPRITE(cameraButtons[3]), 53, 32, 1, 1, {{577, 82}}, 220, 530},
    {SPRITE(cameraButtons[4]), 53, 33, 1, 1, {{541, 115}}, 20, 530},
    {SPRITE(finishLineSprite), 41, 121, 1, 1, {{571, 253}}, 801, 210},
    {SPRITE(optionsTitle), 172, 52, 1, 1, {{534, 4}}, 350, 130},
    {SPRITE(announcerButton), 106, 24, 1, 1, {{365, 394}}, 0, 0},
};

// The owner screen's buttons wait off-screen until that screen places them.
const SheetSprite sprites4Sprites[] = {
    {SPRITE(setPriceButton), 84, 28, 1, 2, {{1, 1}, {86, 1}}, -200, -200},
    {SPRITE(buyButton), 84, 28, 1, 2, {{1, 30}, {86, 30}}, -200, -200},
    {SPRITE(sellButton), 84, 28, 1, 2, {{1, 59}, {86, 59}}, -200, -200},
    {SPRITE(stableButton), 96, 30, 1, 2, {{1, 88}, {98, 88}}, -200, -200},
    {SPRITE(simModeButton), 106, 24, 1, 2, {{1, 119}, {108, 119}}, 150, 340},
    {SPRITE(postTimeMinus), 24, 24, 1, 2, {{1, 144}, {26, 144}}, 320, 420},
    {SPRITE(postTimePlus), 24, 24, 1, 2, {{1, 169}, {26, 169}}, 410, 420},
    {SPRITE(postTimeButton), 106, 24, 1, 2, {{1, 194}, {108, 194}}, 150, 420},
    {SPRITE(treesButton), 106, 24, 1, 2, {{1, 219}, {108, 219}}, 150, 380},
    {SPRITE(oddsButton), 106, 24, 1, 2, {{1, 244}, {108, 244}}, 150, 460},
};

// The title's "Continue" under "New Game" (only drawn when a saved game waits), the race
// screen's "Skip", both drawn only where they apply, and the menu column's "How to play".
const SheetSprite sprites5Sprites[] = {
    {SPRITE(continueButton), 74, 21, 1, 2, {{1, 1}, {76, 1}}, 10, 250},
    {SPRITE(skipRaceButton), 62, 22, 1, 2, {{1, 23}, {64, 23}}, 415, 16},
    {SPRITE(howToPlayButton), 97, 21, 1, 2, {{1, 46}, {99, 46}}, 10, 384},
};

// Cut from sprites.bmp but kept apart from its main table, because the number of icons depends on
// the number of players. The start positions are not applied, as no placeSheet runs over this
// table.
const SheetSprite playerIconSprites[] = {
    {SPRITE(playerIcon[1]), 21, 52, 1, 1, {{235, 388}}, 0, 0},
    {SPRITE(playerIcon[2]), 34, 52, 1, 1, {{257, 388}}, 0, 0},
    {SPRITE(playerIcon[3]), 34, 52, 1, 1, {{293, 388}}, 0, 0},
    {SPRITE(playerIcon[4]), 36, 52, 1, 1, {{328, 388}}, 0, 0},
};

const SheetSprite sprites3Sprites[] = {
    {SPRITE(startingGateSprite), 173, 327, 2, 2, {{1, 1}, {175, 1}}, 600, 165},
};

// Takes the table by reference to an array, so the compiler counts the rows and a row added to a
// table needs no count changed. The Sheet keeps only pointers, so the table must outlive it, as
// the constants above do.
template <size_t N>
constexpr Sheet sheetOf(const char* file, const char* error, const SheetSprite (&sprites)[N],
                        bool essential = false) {
    return Sheet{file, error, sprites, static_cast<int>(N), essential};
}

const Sheet trackSheet = sheetOf("track.bmp", "Error loading track.bmp", trackSprites);
// Index 0 is tree1.bmp, which fills treeSprites[1]: the sheets count from 0, the files and sprites
// from 1.
const Sheet treeSheet[4] = {
    sheetOf("tree1.bmp", "Error loading tree1.bmp", treeSheets[0]),
    sheetOf("tree2.bmp", "Error loading tree2.bmp", treeSheets[1]),
    sheetOf("tree3.bmp", "Error loading tree3.bmp", treeSheets[2]),
    sheetOf("tree4.bmp", "Error loading tree4.bmp", treeSheets[3]),
};
const Sheet mainMenuSheet = sheetOf("mainmenu.bmp", "Error loading mainmenu.bmp", mainMenuSprites);
const Sheet menuHorseSheet =
    sheetOf("menu_horse.bmp", "Error loading menu_horse.bmp", menuHorseSprites);
const Sheet sprites2Sheet = sheetOf("sprites2.bmp", "Error loading sprites2.bmp", sprites2Sprites);
const Sheet spritesSheet =
    sheetOf("sprites.bmp", "Error loading sprites.bmp", spritesSprites, true);
const Sheet sprites3Sheet = sheetOf("sprites3.bmp", "Error loading sprites3.bmp", sprites3Sprites);
const Sheet sprites4Sheet =
    sheetOf("sprites4.bmp", "Error loading sprites4.bmp", sprites4Sprites, true);
// Without it the two buttons are blank but still answer: the game can be played.
const Sheet sprites5Sheet = sheetOf("sprites5.bmp", "Error loading sprites5.bmp", sprites5Sprites);

// Leaves the start positions to a later placeSheet. After a false result the sprites have still
// been created, only without their pictures.
bool loadSheet(const Sheet& sheet) {
    createSheet(sheet);
    return cutSheet(sheet);
}

// The horses lie in a regular grid, so their rectangles are computed instead of listed in a
// SheetSprite table: one row per horse, eleven frames across.
bool loadHorses() {
    for (Sprite& horse : horseSprites) {
        createSprite(&horse, 106, 56, 11, 1);
    }
    std::string path = assetPath("images\\horses.bmp");
    const bool loaded = loadBitmapFile(&sharedBitmap, path.c_str());
    if (!loaded) {
        logImageFailure(path);
        showMessage("Error", "Error loading horses.bmp");
    } else {
        for (int i = 0; i < 10; ++i) {
            for (int k = 0; k <= 10; ++k) {
                // Frames are 106 by 56 with a one pixel border, which makes the steps 107 and 57.
                // Horse 3, frame 2 is cut at left 1 + 214 = 215 and top 1 + 171 = 172.
                // catalogueFrames repeats this formula and must change with it.
                if (!loadSpriteFrame(&horseSprites[i], k, &sharedBitmap, 1 + 107 * k, 1 + 57 * i)) {
                    showMessage("Error", "Error in DDLoadImageBitmap");
                }
            }
        }
        freeBitmapFile(&sharedBitmap);
    }
    for (int i = 0; i < 10; ++i) {
        // Each horse starts 15 pixels below the one before, from y 300 for the first to 435 for
        // the tenth.
        setSpritePosition(&horseSprites[i], 630, 300 + 15 * i);
    }
    return loaded;
}

// A step's closing line says how it went, so the log never calls a missing image a success.
void logStep(const char* step, bool loaded) {
    bugLogWritef("%s -- %s", step, loaded ? "success" : "failed");
}

// All sounds of the game pass through here, so the two loadWav settings apply to each of them
// alike.
int load(const std::string& path) {
    return loadWav(path.c_str(), 8000, SOUND_CTRL_DEFAULT);
}

int loadSound(const char* name) {
    return load(assetPath(std::string("sounds\\") + name));
}

// The pattern is used as a printf format and must hold exactly one %i: "%iUpFront_ex2.wav" with 7
// gives "7UpFront_ex2.wav". A name longer than 63 characters would be cut off.
int loadCall(const char* pattern, int index) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, index);
    return load(assetPath(std::string("sounds\\announcer\\") + name));
}

void fillSlots(int* table, int size) {
    for (int i = 0; i < size; ++i) {
        table[i] = -1;
    }
}
} // namespace

// Fills a sprite the caller has already created; `frames` must hold at least `frameCount` corners.
// Returns 0 when the file or any frame fails, but a failed frame does not stop the ones after it.
// Unlike cutSheet, its result therefore covers the frames too.
int loadSpriteFromFile(Sprite* sprite, const char* file, const char* errorText,
                       const FrameAt* frames, int frameCount) {
    std::string path = assetPath(std::string("images\\") + file);
    if (!loadBitmapFile(&sharedBitmap, path.c_str())) {
        logImageFailure(path);
        showMessage("Error", errorText);
        return 0;
    }
    int ok = 1;
    for (int f = 0; f < frameCount; ++f) {
        if (!loadSpriteFrame(sprite, f, &sharedBitmap, frames[f].left, frames[f].top)) {
            showMessage("Error", "Error in DDLoadImageBitmap");
            ok = 0;
        }
    }
    freeBitmapFile(&sharedBitmap);
    return ok;
}

// Rebuilds the icons for the number of players: with 2, icons 1 and 2 are made and 3 and 4 stay
// destroyed. More than 4 counts as 4, the length of the table; below 1 nothing happens and the
// present icons stay.
void createPlayerIcons(int count) {
    if (count < 1) {
        return;
    }
    // Built without the essential flag, so a failure is shown right here. The list of missing
    // essentials would not do, since only loadGameBitmaps reads it.
    const Sheet sheet{"sprites.bmp", "Error loading sprites.bmp", playerIconSprites,
                      count > 4 ? 4 : count};
    // All four go first, not just the first `count`, so that no icon is left over from a larger
    // group and none is created on top of an existing one.
    for (int i = 1; i <= 4; ++i) {
        destroySprite(&playerIcon[i]);
    }
    loadSheet(sheet);
}

// Lists a rectangle for each frame cut from the images, so that they can be checked against the
// files. It works from the tables alone and needs neither loaded sprites nor a display. The horses
// come first, as 10 times 11 = 110 entries.
std::vector<CatalogueFrame> catalogueFrames() {
    std::vector<CatalogueFrame> frames;
    static const char* const horseNames[10] = {
        "horseSprites[0]", "horseSprites[1]", "horseSprites[2]", "horseSprites[3]",
        "horseSprites[4]", "horseSprites[5]", "horseSprites[6]", "horseSprites[7]",
        "horseSprites[8]", "horseSprites[9]"};
    for (int i = 0; i < 10; ++i) {
        for (int k = 0; k <= 10; ++k) {
            frames.push_back({"horses.bmp", horseNames[i], k, 1 + 107 * k, 1 + 57 * i, 106, 56});
        }
    }
    auto addSheet = [&frames](const char* file, const SheetSprite* sprites, int count) {
        for (int i = 0; i < count; ++i) {
            const SheetSprite& s = sprites[i];
            for (int f = 0; f < s.framesCut; ++f) {
                frames.push_back({file, s.name, f, s.at[f].left, s.at[f].top, s.width, s.height});
            }
        }
    };
    // The sheets are named one by one: a new Sheet has to be added to this list, or its frames
    // will be absent from the result.
    for (const Sheet* sheet :
         {&trackSheet, &treeSheet[0], &treeSheet[1], &treeSheet[2], &treeSheet[3], &mainMenuSheet,
          &menuHorseSheet, &sprites2Sheet, &spritesSheet, &sprites3Sheet, &sprites4Sheet}) {
        addSheet(sheet->file, sheet->sprites, sheet->count);
    }
    addSheet(sprites5Sheet.file, sprites5Sheet.sprites, sprites5Sheet.count);
    // Lists all four icons, whatever number createPlayerIcons last made.
    addSheet("sprites.bmp", playerIconSprites, 4);
    // Pictures that none of the tables above describe, so their sizes are written out here. The
    // file name serves as the sprite name too, and each has the single frame 0.
    struct Picture {
        const char* file;
        int left, top, width, height;
    };
    for (const Picture& p :
         {Picture{"results.bmp", 1, 1, 800, 600}, Picture{"champion_screen.bmp", 1, 1, 800, 600},
          Picture{"resetgamenotice.bmp", 0, 0, 800, 600},
          Picture{"todayschamp.bmp", 0, 0, 280, 100}, Picture{"stakesinfo.bmp", 0, 0, 670, 329},
          Picture{"stakesinfo_rnd2.bmp", 0, 0, 670, 329},
          Picture{"stakesinfo_rnd3.bmp", 0, 0, 670, 329},
          Picture{"stakesinfo_rnd4.bmp", 0, 0, 670, 329}}) {
        frames.push_back({p.file, p.file, 0, p.left, p.top, p.width, p.height});
    }
    return frames;
}

// Looks at both folders before it reports, so that one message can name both: "images and sounds".
// Any error while looking counts as a missing folder, because the error code overload returns
// false instead of throwing.
bool assetFoldersPresent() {
    std::string missing;
    std::error_code ec;
    for (const char* folder : {"images", "sounds"}) {
        if (!std::filesystem::is_directory(std::filesystem::path(assetRoot()) / folder, ec)) {
            missing += missing.empty() ? "" : " and ";
            missing += folder;
        }
    }
    if (missing.empty()) {
        return true;
    }
    bugLogWritef("No %s folder in %s", missing.c_str(), assetRoot().c_str());
    const std::string text = "Stridemark cannot find its pictures and sounds: there is no " +
                             missing + " folder in " + assetRoot() +
                             ". The game cannot start without them; installing it again puts "
                             "them back.";
    showMessage("Error", text.c_str());
    return false;
}

// Returns 1 when the game can be played and 0 when an essential sheet is missing. Other failures
// have been reported by then and do not change the result. The player icons are not made here but
// in createPlayerIcons.
int loadGameBitmaps() {
    // Starts the list afresh, so that a second run does not report the failures of an earlier one.
    missingEssentials.clear();
    bugLogWrite("Setting up trackpart1...");
    // The track halves are created here but get their picture only near the end, where trackSheet
    // is cut without another createSheet. The sizes must agree with trackSprites.
    createSprite(&TrackPart1, 800, 600, 1, 1);
    bugLogWrite("Trackpart1 setup. Setting up trackpart2...");
    createSprite(&TrackPart2, 800, 600, 1, 1);
    bugLogWrite("TrackPart1 and TrackPart2 setup. Setting up TrackPatch(no vert. lines)");

    bugLogWrite("Loading horse sprites");
    logStep("Loading horse sprites", loadHorses());

    bugLogWrite("Loading trees");
    for (const Sheet& tree : treeSheet) {
        createSheet(tree);
    }
    bool trees = true;
    for (const Sheet& tree : treeSheet) {
        // &= evaluates its right side every time, where && would skip the remaining trees after
        // the first failure. The game sprites below are loaded in the same way.
        trees &= cutSheet(tree);
    }
    for (const Sheet& tree : treeSheet) {
        placeSheet(tree);
    }
    logStep("Loading trees", trees);

    bugLogWrite("Loading MainMenu.bmp");
    const bool menu = loadSheet(mainMenuSheet);
    placeSheet(mainMenuSheet);
    logStep("Loading MainMenu.bmp", menu);
    bugLogWrite("Loading MenuHorse.bmp");
    const bool menuHorseLoaded = loadSheet(menuHorseSheet);
    placeSheet(menuHorseSheet);
    logStep("Loading MenuHorse.bmp", menuHorseLoaded);

    bugLogWrite("Loading railings and track sprites");
    logStep("Loading track sprites", loadSheet(sprites2Sheet));

    bugLogWrite("Loading game sprites");
    // Created separately from the cutting, so the sprites of both sheets exist before either file
    // is read.
    createSheet(spritesSheet);
    createSheet(sprites3Sheet);
    bool gameSprites = cutSheet(spritesSheet);
    gameSprites &= loadSheet(sprites4Sheet);
    gameSprites &= loadSheet(sprites5Sheet);
    logStep("Loading game sprites", gameSprites);
    // Comes after the closing line of the step and does not count towards it; cutSheet logs and
    // shows a failure of this file itself.
    cutSheet(sprites3Sheet);

    bugLogWrite("Loading track.bmp");
    logStep("Loading track.bmp", cutSheet(trackSheet));

    placeSheet(sprites2Sheet);
    placeSheet(sprites3Sheet);
    placeSheet(trackSheet);
    placeSheet(spritesSheet);
    placeSheet(sprites4Sheet);
    placeSheet(sprites5Sheet);

    // Only now are the essential failures judged, with all sheets tried. If both failed, the
    // message names "sprites.bmp and sprites4.bmp".
    if (missingEssentials.empty()) {
        return 1;
    }
    std::string files;
    for (const std::string& f : missingEssentials) {
        files += (files.empty() ? "" : " and ") + f;
    }
    const std::string text = "Error loading " + files +
                             ": the menus' buttons are drawn from it, and the game cannot be "
                             "played without them. It was looked for in " +
                             assetPath("images") + ".";
    showMessage("Error", text.c_str());
    return 0;
}

// Fills the slots so that the index equals the number in the file name. The results are not
// checked here; each slot simply keeps what loadWav returned. Volumes are set after loading,
// because setSoundVolume works on the handle.
void loadGameSounds() {
    soundPostCall = loadSound("postcall.wav");
    soundClick1 = loadSound("click1.wav");
    soundClick2 = loadSound("click2.wav");
    soundCrowd = loadSound("crowd.wav");
    soundMainCrowd = loadSound("maincrowd.wav");
    soundGallop = loadSound("gallop.wav");
    soundTheirOff = loadSound("theiroffsound.wav");
    soundCash = loadSound("cash.wav");
    for (int i = 1; i <= 4; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "horse%i.wav", i);
        soundHorse[i] = loadSound(name);
    }
    soundBackground = loadSound("background.wav");
    soundExplode = loadSound("explode.wav");
    for (int n = 1; n <= 3; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "1minute%i.wav", n);
        soundOneMinute[n] = loadSound(name);
        std::snprintf(name, sizeof name, "30seconds%i.wav", n);
        soundThirtySeconds[n] = loadSound(name);
        std::snprintf(name, sizeof name, "posttime%i.wav", n);
        soundPostTime[n] = loadSound(name);
    }
    for (int i = 1; i <= 10; ++i) {
        callStretch[i] = loadCall("stretch%i.wav", i);
        callGenericPhrase[i] = loadCall("generic_phrase%i.wav", i);
        callUpFrontCalm[i] = loadCall("%iUpFront_calm.wav", i);
        callUpFrontMed[i] = loadCall("%iUpFront_med.wav", i);
        callUpFrontEx[i] = loadCall("%iUpFront_ex.wav", i);
        callUpFrontEx2[i] = loadCall("%iUpFront_ex2.wav", i);
        callUpFrontEx3[i] = loadCall("%iUpFront_ex3.wav", i);
        callUpFrontMed2[i] = loadCall("%iUpFront_med2.wav", i);
        callUpFrontMed3[i] = loadCall("%iUpFront_med3.wav", i);
        callInCommandCalm[i] = loadCall("%iincommand_calm.wav", i);
        callStruggling[i] = loadCall("%istruggling.wav", i);
        callStruggling2[i] = loadCall("%istruggling2.wav", i);
        callGoodStart[i] = loadCall("%igoodstart.wav", i);
        callBadStart[i] = loadCall("%ibadstart.wav", i);
        // There are only seven of these calls, and callTheirOff has 8 elements: an index of 8
        // would write past its end.
        if (i <= 7) {
            callTheirOff[i] = loadCall("theiroff%i.wav", i);
        }
        setSoundVolume(callGoodStart[i], 100);
        setSoundVolume(callBadStart[i], 100);
    }
    for (int i = 1; i <= 30; ++i) {
        callGenericCalm[i] = loadCall("generic_calm%i.wav", i);
        callGenericMed[i] = loadCall("generic_med%i.wav", i);
        callGenericEx[i] = loadCall("generic_ex%i.wav", i);
    }
    soundComeOn = loadSound("comeon.wav");
    callFirstQuarterPole = load(assetPath("sounds\\announcer\\atfirstquarterpole.wav"));
    setSoundVolume(soundGallop, 50);
    setSoundVolume(soundCash, 100);
    setSoundVolume(soundTheirOff, 70);
    setSoundVolume(soundCrowd, 15);
    setSoundVolume(soundMainCrowd, 15);
    setSoundVolume(soundBackground, 15);
}

// Covers only the announcer tables that have no initialiser; the other slots begin at -1 by
// themselves. After loadGameSounds it would wipe the handles just stored.
void clearSoundSlots() {
    for (int* table :
         {callStretch, callGenericPhrase, callUpFrontCalm, callUpFrontMed, callUpFrontEx,
          callUpFrontEx2, callUpFrontEx3, callUpFrontMed2, callUpFrontMed3, callInCommandCalm,
          callStruggling, callStruggling2, callGoodStart, callBadStart}) {
        // The size is passed by hand, since the table arrives as a plain pointer. It must match
        // the declaration, so only tables of 11 belong in this list.
        fillSlots(table, 11);
    }
    fillSlots(callTheirOff, 8);
    fillSlots(callGenericCalm, 31);
    fillSlots(callGenericMed, 31);
    fillSlots(callGenericEx, 31);
}

// Requests all ten faces first and then tests them, so a single missing one is enough for false. A
// new font has to be added to the request, to this test and to releaseGameFonts.
bool createGameFonts() {
    fontComic18 = createGameFont(18, "Comic Sans MS", "r");
    fontComic14 = createGameFont(14, "Comic Sans MS", "r");
    fontComic17 = createGameFont(17, "Comic Sans MS", "r");
    fontArial20 = createGameFont(20, "Arial", "i");
    fontArial21 = createGameFont(21, "Arial", "i");
    fontArial22 = createGameFont(22, "Arial", "r");
    fontArial25 = createGameFont(25, "Arial", "i");
    fontArial30 = createGameFont(30, "Arial", "i");
    fontArial40 = createGameFont(40, "Arial", "i");
    fontArial50 = createGameFont(50, "Arial", "i");
    for (GameFont font : {fontComic18, fontComic14, fontComic17, fontArial20, fontArial21,
                          fontArial22, fontArial25, fontArial30, fontArial40, fontArial50}) {
        if (font == 0) {
            // Every word of the game is drawn in these faces: without them each screen would
            // be empty. The message boxes have a face of their own, so this one is read.
            bugLogWrite("No fonts: the game cannot draw its text");
            showMessage("Error", NoFontsText);
            return false;
        }
    }
    return true;
}

// Clears the globals after the release, so that none keeps a handle to a font that is gone and 0
// again means no font.
void releaseGameFonts() {
    releaseFonts();
    for (GameFont* font : {&fontComic18, &fontComic14, &fontComic17, &fontArial20, &fontArial21,
                           &fontArial22, &fontArial25, &fontArial30, &fontArial40, &fontArial50}) {
        *font = 0;
    }
}

// Returns the number of destroySprite calls, not of sprites that were really loaded: with the
// present lists it is 76 each time. The lists are written by hand and do not follow the sheet
// tables, so a new sprite must be added here as well.
int destroyGameSprites() {
    int released = 0;
    auto destroy = [&released](Sprite& s) {
        destroySprite(&s);
        ++released;
    };
    for (Sprite& s : horseSprites) {
        destroy(s);
    }
    for (Sprite* s :
         {&mainMenuBackground, &menuHorse, &titleBanner, &sGame, &settingsButton, &creditsButton,
          &exitButton, &sBet, &sPostTimeText, &raceNumberPlate, &moneyIcon, &selectionMarker,
          &okButton, &trackButton, &optionsTitle, &announcerButton}) {
        destroy(*s);
    }
    // The player icons are included for all four places, also when createPlayerIcons made fewer of
    // them.
    for (int i = 1; i <= 4; ++i) {
        destroy(playerCountButtons[i]);
        destroy(cameraButtons[i]);
        destroy(playerIcon[i]);
    }
    for (int i = 1; i <= 10; ++i) {
        destroy(horseButton[i]);
    }
    for (Sprite* s : {&setPriceButton, &buyButton, &sellButton, &stableButton, &simModeButton,
                      &postTimeMinus, &postTimePlus, &postTimeButton, &treesButton, &oddsButton}) {
        destroy(*s);
    }
    destroy(continueButton);
    destroy(skipRaceButton);
    destroy(howToPlayButton);
    for (Sprite* s : {&TrackPart1, &TrackPart2, &finishLineSprite, &startingGateSprite}) {
        destroy(*s);
    }
    for (int i = 1; i <= 4; ++i) {
        destroy(treeSprites[i]);
    }
    for (Sprite* s : {&railingSprites[1], &railingSprites[2], &toteBoardSprite, &miniMapMarker,
                      &miniMapSprite, &racePanel, &betPanel}) {
        destroy(*s);
    }
    return released;
}
