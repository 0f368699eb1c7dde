// SPDX-License-Identifier: GPL-3.0-or-later
// The asset catalogue: every sprite, sound slot and font the game loads at start-up, and the
// start-up step that fills them.
#pragma once

#include "platform/display.h"

#include <cstdint>
#include <vector>

// ---- Sprites. All live from InitiateGame to shutdown; arrays that the game numbers from 1
// keep index 0 unused so the code reads as the screens name them. ----
extern Sprite horseSprites[10];
extern Sprite treeSprites[5]; // [1..4]
extern Sprite mainMenuBackground;
extern Sprite menuHorse;
extern Sprite railingSprites[3]; // [1..2]
extern Sprite toteBoardSprite;
extern Sprite miniMapMarker;
extern Sprite miniMapSprite;
extern Sprite racePanel;
extern Sprite betPanel;
extern Sprite titleBanner;
extern Sprite sGame;
extern Sprite settingsButton;
extern Sprite creditsButton;
extern Sprite exitButton;
extern Sprite sBet;
extern Sprite sPostTimeText;
extern Sprite sTrack; // placed by the settings file's opening; never drawn
extern Sprite raceNumberPlate;
extern Sprite moneyIcon;
extern Sprite selectionMarker;
extern Sprite playerCountButtons[5]; // [1..4]
extern Sprite okButton;
extern Sprite trackButton;
extern Sprite horseButton[11];  // [1..10]
extern Sprite cameraButtons[5]; // [1..4]
extern Sprite finishLineSprite;
extern Sprite optionsTitle;
extern Sprite announcerButton;
extern Sprite playerIcon[5]; // [1..4], made by the player-name step
extern Sprite startingGateSprite;
// Controls of the owner and options screens, from their own sheet.
extern Sprite setPriceButton;
extern Sprite buyButton;
extern Sprite sellButton;
extern Sprite stableButton;
extern Sprite simModeButton;
extern Sprite postTimeMinus;
extern Sprite postTimePlus;
extern Sprite postTimeButton;
extern Sprite treesButton;
extern Sprite oddsButton; // the options screen's odds mode: Classic or Honest book
// The title's "Continue", the race screen's "Skip" and the menu column's "How to play", from a
// sheet of their own.
extern Sprite continueButton;
extern Sprite skipRaceButton;
extern Sprite howToPlayButton;
extern Sprite TrackPart1;
extern Sprite TrackPart2;
// The results picture: made and loaded by the race's end, drawn by the results screen and
// destroyed when the results are left. Not counted among the sprites released at shutdown.
extern Sprite resultsBackdrop;

// ---- Sound slots (-1 when the load failed; playing -1 does nothing). ----
extern int soundPostCall, soundClick1, soundClick2, soundCrowd, soundMainCrowd, soundGallop,
    soundTheirOff, soundCash, soundBackground, soundExplode, soundComeOn;
extern int soundHorse[5];         // [1..4]
extern int soundOneMinute[4];     // [1..3]
extern int soundThirtySeconds[4]; // [1..3]
extern int soundPostTime[4];      // [1..3]
extern int callStretch[11], callGenericPhrase[11], callUpFrontCalm[11], callUpFrontMed[11],
    callUpFrontEx[11], callUpFrontEx2[11], callUpFrontEx3[11], callUpFrontMed2[11],
    callUpFrontMed3[11], callInCommandCalm[11], callStruggling[11], callStruggling2[11],
    callGoodStart[11], callBadStart[11]; // [1..10]
extern int callTheirOff[8];              // [1..7]
extern int callGenericCalm[31];          // [1..30]
extern int callGenericMed[31];
extern int callGenericEx[31];
extern int callFirstQuarterPole;

// ---- Fonts; never released. ----
extern GameFont fontComic18, fontComic14, fontComic17, fontArial20, fontArial21, fontArial22,
    fontArial25, fontArial30, fontArial40, fontArial50;

// The catalogue's parts of start-up (InitiateGame): every sprite cut from its sheet; every
// sound loaded into its slot with its volume; the ten fonts. clearSoundSlots empties every
// slot variable first, so a silent game plays nothing rather than slot 0.
// assetFoldersPresent is false, after one message naming the folder searched, when the asset
// root holds no images/ or sounds/. loadGameBitmaps logs every image that fails with its path;
// a scenery image gets its own box and the game goes on, but when a sheet the menus' buttons
// come from fails it returns 0 after one message naming the folder searched: the game cannot
// be used and must stop.
bool assetFoldersPresent();
int loadGameBitmaps();
void loadGameSounds();
void clearSoundSlots();
// The game's ten fonts; false, after one message naming the faces looked for and the packages
// that hold them (NoFontsText), when any cannot be made: the game cannot be used and must stop.
bool createGameFonts();
constexpr const char* NoFontsText =
    "Stridemark cannot find its fonts. It draws its text in Arial (or Liberation Sans) and "
    "Comic Sans MS (or Comic Neue); on Debian and Ubuntu they come in the packages "
    "fonts-liberation2 and fonts-comic-neue. The game cannot start without them.";
// Closes every font, the catalogue's and the "Loading..." one, and sets the catalogue's to no
// font. Called by the shutdown.
void releaseGameFonts();

// Cuts one sprite's frames out of images\<file> through sharedBitmap, with the usual
// "Error loading <file>" / "Error in DDLoadImageBitmap" messages. Used by the screens that
// load their own pictures when shown (results, notices, player icons).
struct FrameAt {
    int left, top;
};
int loadSpriteFromFile(Sprite* sprite, const char* file, const char* errorText,
                       const FrameAt* frames, int frameCount);

// Makes the selectors of players 1..count from the sprite sheet, when a game of two or more
// players starts.
void createPlayerIcons(int count);

// One frame the game cuts from an image file.
struct CatalogueFrame {
    const char* file; // under images/
    const char* sprite;
    int frame;
    int left, top, width, height;
};

// Every frame of the catalogue: the sheets loaded at start-up, the player icons and the
// pictures the screens load when they are shown. Tests and the art tools check the images
// against it.
std::vector<CatalogueFrame> catalogueFrames();

// Destroys every sprite of the catalogue (horses first) and returns how many were released.
int destroyGameSprites();
