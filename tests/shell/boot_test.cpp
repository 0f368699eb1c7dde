// SPDX-License-Identifier: GPL-3.0-or-later
// The real game booted headless with the real assets: its start-up log, its frames and its
// shutdown, and what a missing image does to it.
#include "data/game_state.h"
#include "platform/assets.h"
#include "platform/display.h"
#include "platform/log.h"
#include "platform/modal.h"
#include "platform/paths.h"
#include "platform/sound.h"
#include "platform/window.h"
#include "shell/game.h"
#include "shell/handlers.h"
#include "support/game_fixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
// Test bodies call boot, runFrames and shutdown themselves, so a test decides when each happens:
// the start-up test reads the log after shutdown, while the banner test looks at the title state
// between boot and the first frame.
class BootTest : public GameFixture {
  protected:
    // ASSERT_TRUE returns only from this helper, so a window that fails to open skips Game_Init
    // but does not end the calling test. The result of Game_Init is dropped here; a test that
    // needs it makes the two calls itself.
    void boot() {
        ASSERT_TRUE(createMainWindow("Stridemark", 320, 200, mainWindowProc));
        Game_Init();
    }

    void runFrames(int count) {
        // Each turn handles at most one waiting message and then runs a frame, whether or not a
        // message was there. Once quit is posted the loop ends before the next turn, so fewer than
        // count frames may run.
        for (int i = 0; i < count && !quitPosted(); ++i) {
            WindowMessage message;
            if (peekMessage(&message) && message.id != MSG_QUIT) {
                dispatchMessage(message);
            }
            gameFrame();
        }
    }

    void shutdown() {
        // The reverse of boot: the game goes down first, while its window still exists.
        shutdownGame();
        destroyMainWindow();
    }

    // The log without the two lines every sprite's creation writes.
    std::vector<std::string> milestones() const {
        std::vector<std::string> lines = logLines();
        // Only whole lines equal to one of these two are dropped. "Display mode has been set.
        // Creating surface..." ends in the same words and stays.
        std::erase_if(lines, [](const std::string& l) {
            return l == "Creating surface..." || l == "Created...";
        });
        return lines;
    }
};

TEST_F(BootTest, StartsWithEveryLineOfTheStartUpInOrder) {
    boot();
    runFrames(30);
    // Every one of the 262 sounds found a slot.
    int loaded = 0;
    // The sum is a count only while a filled slot's state is 1 and an empty one's is 0.
    for (const SoundSlot& slot : soundTable) {
        loaded += slot.state;
    }
    EXPECT_EQ(loaded, 262);
    shutdown();

    // The list is matched whole and in order, so adding, rewording or moving a logged line means
    // changing it here too, spelling included. The 30 frames run before shutdown must add no line
    // beyond the two that milestones drops. The closing line fixes the number of surfaces released
    // at 76, so a change in how many the game creates can show up here.
    const std::vector<std::string> expected = {
        "Opening BugLog",
        "",
        "Starting Buglog...",
        "Initializing DirectDraw",
        "Creating DD object...",
        "DirectDraw object created. Setting cooperation level...",
        "Cooperation level set successfully. Setting display mode...",
        "Display mode has been set. Creating surface...",
        "Surface created successfully. Getting attached surface...",
        "Attached surface has been GOT!",
        "Initializing DirectDraw -- success",
        "Attaching DirectDraw Clipper",
        "Attaching clipper...",
        "Clipper attached.",
        "Setting clip list...",
        "Clip list set. Setting clipper...",
        "Clipper set. Releasing memory...",
        "Memory released.",
        "Attaching DirectDraw Clipper -- success",
        "Loading game bitmaps",
        "Setting up trackpart1...",
        "Trackpart1 setup. Setting up trackpart2...",
        "TrackPart1 and TrackPart2 setup. Setting up TrackPatch(no vert. lines)",
        "Loading horse sprites",
        "Loading horse sprites -- success",
        "Loading trees",
        "Loading trees -- success",
        "Loading MainMenu.bmp",
        "Loading MainMenu.bmp -- success",
        "Loading MenuHorse.bmp",
        "Loading MenuHorse.bmp -- success",
        "Loading railings and track sprites",
        "Loading track sprites -- success",
        "Loading game sprites",
        "Loading game sprites -- success",
        "Loading track.bmp",
        "Loading track.bmp -- success",
        "Loading game bitmaps -- success",
        "Initializing DirectSound",
        "Initializing DirectSound...",
        "DirectSound initialized successfully.",
        "Initializing DirectSound -- success",
        "Loading game sounds",
        "Loading game sounds -- success",
        "Initializing DirectInput",
        "Initializing DirecInput -- success",
        "Initializing mouse and keyboard...",
        "Mouse initialization successful...",
        "Keyboard initialization successful",
        "Doing fonts...",
        "Done with InitiateGame",
        "Done with Game_Init() function...",
        "Total surfaces released: 76",
    };
    EXPECT_EQ(milestones(), expected);
    // The streamed text is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(messages.empty()) << messages.front();
}

// A player reporting a fault has started the game again since: the log of the run it happened
// in is still there, one run back, and the new log starts clean.
TEST_F(BootTest, TheLastRunsLogIsKeptAsBuglogOld) {
    bugLogWrite("Race 3 of 1/1/2002 settled: the run that went wrong");
    // Opening the log a second time stands in for the next start of the game: what had been
    // written so far moves to buglog.old.txt.
    bugLogOpen();
    std::ifstream old(folder / "buglog.old.txt");
    std::string line;
    std::vector<std::string> oldLines;
    // If the old file is missing, the first getline fails and the list stays empty.
    while (std::getline(old, line)) {
        oldLines.push_back(line);
    }
    // This has to stop the test, because front() and back() on an empty vector are undefined.
    ASSERT_FALSE(oldLines.empty());
    EXPECT_EQ(oldLines.front(), "Opening BugLog");
    EXPECT_EQ(oldLines.back(), "Race 3 of 1/1/2002 settled: the run that went wrong");
    // The parentheses around the vector keep the comma inside its braces from being read as a
    // separator of macro arguments.
    EXPECT_EQ(logLines(), (std::vector<std::string>{"Opening BugLog", ""}));
}

TEST_F(BootTest, TheTitleBannerSlidesInAndTheScreenIsDrawn) {
    boot();
    EXPECT_EQ(titleBanner.x, 1300.0f);
    EXPECT_EQ(gameState, STATE_TITLE);
    runFrames(120);
    // The comparison is exact, so the slide has to come to rest on 220 itself and not near it. It
    // covers 1300 - 220 = 1080 in at most 120 frames, which is an average of at least 9 a frame.
    EXPECT_EQ(titleBanner.x, 220.0f);
    shutdown();
}

// Without the sheet of the menus' buttons the game could only show a title screen nobody can
// use: one message says which file and where it was looked for, and start-up gives up.
TEST_F(BootTest, AMissingButtonSheetStopsTheStartWithOneMessage) {
    fs::path assets = folder / "assets";
    fs::create_directories(assets / "images");
    for (const auto& entry : fs::directory_iterator(fs::path(STRIDEMARK_ASSET_DIR))) {
        if (entry.path().filename() != "images") {
            fs::create_directory_symlink(entry.path(), assets / entry.path().filename());
        }
    }
    for (const auto& entry : fs::directory_iterator(fs::path(STRIDEMARK_ASSET_DIR) / "images")) {
        if (entry.path().filename() != "sprites.bmp") {
            fs::create_symlink(entry.path(), assets / "images" / entry.path().filename());
        }
    }
    // The root must be set before Game_Init, which loads the images from it.
    setAssetRoot(assets.string());

    ASSERT_TRUE(createMainWindow("Stridemark", 320, 200, mainWindowProc));
    // A result of 0 means start-up gave up. EXPECT rather than ASSERT lets the test go on to
    // shutdown even when this check fails.
    EXPECT_EQ(Game_Init(), 0);
    shutdown();
    // This guards messages[0] below and also proves that the one missing file raises no second
    // message.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Error: Error loading sprites.bmp: the menus' buttons are drawn from "
                           "it, and the game cannot be played without them. It was looked for in " +
                               (assets / "images").string() + ".");
    const std::vector<std::string> log = milestones();
    // Here single lines are searched for instead of comparing the whole log. The message box names
    // the folder, while the log gives the full path and the reason.
    EXPECT_NE(std::find(log.begin(), log.end(),
                        "Unable to load image " + (assets / "images" / "sprites.bmp").string() +
                            " (no such file)"),
              log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "Loading game sprites -- failed"), log.end());
}
} // namespace
