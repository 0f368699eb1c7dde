// SPDX-License-Identifier: GPL-3.0-or-later
// Recording a short session and playing it back: the same input at the same pump calls, the
// same modal answers and the same random draws; a replay that goes astray says so.
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/input.h"
#include "platform/modal.h"
#include "platform/random.h"
#include "platform/replay.h"
#include "platform/window.h"
#include "support/game_fixture.h"

#include <fstream>
#include <sstream>

namespace {

// Records nine frames of a scripted session into a text file, then restarts the game state with
// another seed and other answers and replays the file to show that input, modal answers and random
// draws come from it alone. Each run is reduced to a text trace, and the two traces must be equal.
// The other tests read the file's lines, open modal windows out of the recorded order, and feed in
// malformed files. A replay is started only after recording has stopped and the devices have been
// set up again.
std::string capturedPrice;

// Button 5 accepts: the text of item 6 is copied out while the dialog is still open, and runDialog
// then returns 5. Button 2 ends it with 2 and leaves capturedPrice as it was.
int32_t priceProc(Dialog* dialog, uint32_t message, uint32_t wParam, uint32_t) {
    if (message == DLG_COMMAND && wParam == 5) {
        capturedPrice = dialogItemText(dialog, 6);
        endDialog(dialog, 5);
    } else if (message == DLG_COMMAND && wParam == 2) {
        endDialog(dialog, 2);
    }
    return 1;
}

class ReplayTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        path = (folder / "session.txt").string();
        startDevices();
    }
    // Recording and replay are stopped here as well, since a failed ASSERT leaves a test before
    // its own end and the session would otherwise carry over into the next test.
    void TearDown() override {
        stopRecording();
        stopReplay();
        resetInput();
        GameFixture::TearDown();
    }
    // ASSERT macros return only from this function: a failure here marks the test failed, but
    // restartGame's caller still runs on.
    static void startDevices() {
        ASSERT_EQ(initInput(), 1);
        ASSERT_EQ(initMouse(), 1);
        ASSERT_EQ(initKeyboard(), 1);
    }
    // Back to a freshly started game, with a different seed and a responder that would answer
    // differently, so only the replay can make the second run match.
    void restartGame() {
        resetInput();
        resetWindowMessages();
        // Switched off so that finding the fixed clock on after startReplay proves the replay set
        // it. Seed 1 below does the same for the recorded seed 777.
        useFixedStepClock(false);
        gameSrand(1);
        setModalResponder([](const ModalRequest&) {
            ModalAnswer a;
            a.choice = MODAL_NO;
            return a;
        });
        startDevices();
    }

    // Frames as the loop runs them (one message, the snapshots, the screen's work, the flags),
    // written down as text so two runs compare at a glance.
    static std::string runFrames(int frames) {
        std::ostringstream trace;
        for (int f = 0; f < frames; ++f) {
            trace << "frame " << f << " pump " << pumpCount() << ':';
            WindowMessage m;
            // At most one message is taken per frame, so frame and pump numbers advance together
            // and an event scheduled for pump 7 lands in the same frame in both runs.
            if (peekMessage(&m)) {
                trace << " msg " << m.id << '/' << m.lParam;
            }
            readKeyboard();
            readMouse();
            for (int k = 0; k < 256; ++k) {
                if (keyState[k]) {
                    trace << " key " << k;
                }
            }
            for (int b = 0; b < 4; ++b) {
                if (mouseButtons[b]) {
                    trace << " button " << b;
                }
            }
            if (f == 3) {
                trace << " yesno " << askYesNo("New game", "Start a new game?");
            }
            if (f == 5) {
                // Without this, the price left by the recorded run would still be here in the
                // replayed one and would match even if priceProc never ran.
                capturedPrice.clear();
                // The stream takes capturedPrice by reference and reads it after runDialog has
                // returned, so the trace shows the text from this very dialog.
                trace << " dialog " << runDialog("BUYPRICE_DIALOG", priceProc) << " price '"
                      << capturedPrice << "'";
            }
            if (f == 6) {
                trace << " message "
                      << showMessage("Paused", "Game Paused; Press OK to continue...");
            }
            // One draw closes each frame, so a single extra or missing draw anywhere earlier
            // changes the numbers in the rest of the trace.
            trace << " rand " << gameRand() % 1000 << '\n';
            updateReleasedFlags();
        }
        return trace.str();
    }

    // Makes the reference session and returns its trace. The seed is set before recording starts,
    // and the file's header carries it. EXPECT is used because ASSERT cannot stand in a function
    // that returns a value.
    std::string record() {
        gameSrand(777);
        EXPECT_TRUE(startRecording(path));
        setModalResponder([](const ModalRequest& r) {
            ModalAnswer a;
            if (r.kind == ModalKind::YesNo) {
                a.choice = MODAL_YES;
            } else if (r.kind == ModalKind::Dialog) {
                // The spaces, percent sign and tab are the characters the file has to escape: this
                // text is written as %201%20500%25%09x and must come back unchanged.
                a.actions = {{ModalAction::SetText, 6, " 1 500%\tx"}, {ModalAction::Press, 5}};
            }
            return a;
        });
        scheduleInput(1, {InputEvent::KeyDown, KEY_S});
        scheduleInput(2, {InputEvent::MouseMove, 799, 599});
        scheduleInput(3, {InputEvent::ButtonDown, 0});
        scheduleInput(3, {InputEvent::MouseMove, 12, 34});
        scheduleInput(5, {InputEvent::ButtonUp, 0});
        scheduleInput(6, {InputEvent::KeyUp, KEY_S});
        scheduleInput(6, {InputEvent::KeyDown, KEY_RCONTROL});
        // A tap within one pump call, and one typed into a modal window.
        scheduleInput(7, {InputEvent::KeyDown, KEY_P});
        scheduleInput(7, {InputEvent::KeyUp, KEY_P});
        scheduleInput(8, {InputEvent::KeyDown, KEY_B, 0, true});
        scheduleInput(8, {InputEvent::KeyUp, KEY_B, 0, true});
        std::string trace = runFrames(9);
        stopRecording();
        return trace;
    }

    std::string path;
};

TEST_F(ReplayTest, ASessionReplaysToTheSameInputAnswersAndDraws) {
    const std::string recorded = record();
    // These check the recording itself, as two equally empty traces would also match. The yes
    // answer is 6, the P tap (key 25) is seen though it went down and up within one pump, and the
    // B typed into a modal window (key 48) never shows in the game's key state.
    ASSERT_NE(recorded.find("yesno 6"), std::string::npos) << recorded;
    ASSERT_NE(recorded.find("price ' 1 500%\tx'"), std::string::npos) << recorded;
    ASSERT_NE(recorded.find("key 25"), std::string::npos) << recorded;
    ASSERT_EQ(recorded.find("key 48"), std::string::npos) << recorded;

    restartGame();
    ASSERT_TRUE(startReplay(path));
    EXPECT_EQ(gameRandSeed(), 777u);
    EXPECT_TRUE(fixedStepClock());
    EXPECT_EQ(runFrames(9), recorded);
    EXPECT_EQ(replayMismatches(), 0);

    // Used up: the next pump ends the game, with no question to ask of anyone.
    EXPECT_FALSE(replayFinished());
    // Nine frames used pumps 0 to 8, so the replay is finished only by this tenth call. The loop
    // drains whatever is queued, and the quit message must come last.
    std::vector<uint32_t> after;
    for (WindowMessage m; peekMessage(&m);) {
        after.push_back(m.id);
    }
    EXPECT_TRUE(replayFinished());
    EXPECT_TRUE(quitPosted());
    EXPECT_EQ(after.back(), MSG_QUIT);
}

TEST_F(ReplayTest, TheFileIsTextWithItsVersionAndSeedFirst) {
    record();
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "stridemark-session 1");
    EXPECT_EQ(lines[1], "seed 777");
    EXPECT_EQ(lines[2], "clock fixed");
    // The closing number is the count of pump calls: nine frames with one peekMessage each.
    EXPECT_EQ(lines.back(), "end 9");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "2 move 799 599"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "8 key 48 down modal"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "act text 6 %201%20500%25%09x"), lines.end());
}

TEST_F(ReplayTest, AModalWindowThatDiffersFromTheRecordingIsReported) {
    record();
    restartGame();
    ASSERT_TRUE(startReplay(path));
    // The recording holds yesno, dialog, message, in that order. This message meets the yesno
    // entry, which is reported and used up, so the dialog below lines up again. No pump is called
    // here: answers are matched by the order of the windows.
    EXPECT_EQ(showMessage("Paused", "Game Paused; Press OK to continue..."), MODAL_OK);
    EXPECT_EQ(replayMismatches(), 1);
    EXPECT_EQ(logLines().back(),
              "Replay: expected yesno \"New game\" but the game opened message \"Paused\"");
    // The recording's own order goes on from the next window.
    capturedPrice.clear();
    EXPECT_EQ(runDialog("BUYPRICE_DIALOG", priceProc), 5);
    EXPECT_EQ(capturedPrice, " 1 500%\tx");
    // Matches the recorded message although its text differs, so the count stays at 1. The yesno
    // after it finds the recording empty and makes it 2.
    showMessage("Paused", "again");
    EXPECT_EQ(askYesNo("New game", "Start a new game?"), MODAL_NO);
    EXPECT_EQ(replayMismatches(), 2);
    EXPECT_EQ(logLines().back(), "Replay: no recorded answer for yesno \"New game\"");
}

TEST_F(ReplayTest, ADamagedSessionIsRefusedWithALogLine) {
    // Each row breaks one rule of the format: pump 2 after pump 5, for example, or G1 where an
    // escape needs two hex digits, or a pump number far beyond the 64-bit limit of about 1.8e19.
    const struct {
        const char* name;
        const char* content;
    } files[] = {
        {"wrong version", "stridemark-session 2\nseed 1\n"},
        {"no seed", "stridemark-session 1\n0 key 31 down\n"},
        {"unknown event", "stridemark-session 1\nseed 1\n0 jump 3\n"},
        {"bad key direction", "stridemark-session 1\nseed 1\n0 key 31 sideways\n"},
        {"out of order", "stridemark-session 1\nseed 1\n5 key 31 down\n2 key 31 up\n"},
        {"answer cut short", "stridemark-session 1\nseed 1\n0 modal dialog X % 1 2\nact press 5\n"},
        {"bad escape", "stridemark-session 1\nseed 1\n0 modal message %G1 % 1 0\n"},
        {"unknown modal kind", "stridemark-session 1\nseed 1\n0 modal popup X % 1 0\n"},
        {"huge pump number", "stridemark-session 1\nseed 1\n99999999999999999999999 close\n"},
    };
    for (const auto& f : files) {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before startReplay opens it. A named stream could still hold the text in its
        // buffer.
        std::ofstream(path, std::ios::trunc) << f.content;
        EXPECT_FALSE(startReplay(path)) << f.name;
        // A refused file must not leave a replay half started, or the next row would begin from
        // the wrong state.
        EXPECT_FALSE(replaying()) << f.name;
        EXPECT_EQ(logLines().back().rfind("Replay: ", 0), 0u) << f.name;
    }
    EXPECT_FALSE(startReplay((folder / "none.txt").string()));
}

} // namespace
