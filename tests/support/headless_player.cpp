// SPDX-License-Identifier: GPL-3.0-or-later
// A player at the real game without a person: boot, loop passes, pointer and keys, and the
// answers of every modal window.
#include "support/headless_player.h"

#include "data/game_folder.h"
#include "data/game_state.h"
#include "data/runners.h"
#include "data/settings_block.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/events.h"
#include "platform/sound.h"
#include "platform/window.h"
#include "race/race.h"
#include "race/race_engine.h"
#include "race/race_screen.h"
#include "resources/dialogs.h"
#include "shell/game.h"
#include "shell/handlers.h"

#include <cstdlib>
#include <filesystem>

namespace {
// A 60th of a second of sound at a rate that divides evenly.
constexpr int ListenRate = 6000;
// 6000 / 60 gives 100 sound frames a pass with no remainder, so the clips never drift against the
// passes.
constexpr int ListenFrames = ListenRate / 60;

// Where the player-count buttons of the new-game screen are pressed (their centres).
constexpr int PlayerCountButtonAt[5][2] = {{0, 0}, {409, 188}, {417, 288}, {417, 389}, {418, 488}};
// And the dialog each opens for the names.
const char* const NamesDialog[5] = {"", "GET_1_NAME_DIALOG", "GET_2_NAMES_DIALOG",
                                    "GET_3_NAMES_DIALOG", "GET_4_NAMES_DIALOG"};
} // namespace

// Index 0 only pads the table, and a number outside 1 to 4 falls back to player 1:
// `playerIconX(7)` gives 190.
int playerIconX(int number) {
    constexpr int centres[5] = {0, 190, 232, 277, 318};
    return centres[number >= 1 && number <= 4 ? number : 1];
}

HeadlessPlayer::HeadlessPlayer() {
    answerModalWindows();
}

// The responder goes last, so a window opened during shutdown still gets an answer. It must go, as
// it holds a pointer to this object.
HeadlessPlayer::~HeadlessPlayer() {
    shutdown();
    setModalResponder(nullptr);
}

void HeadlessPlayer::answerModalWindows() {
    setModalResponder([this](const ModalRequest& request) { return answerWindow(request); });
}

ModalAnswer HeadlessPlayer::answerWindow(const ModalRequest& request) {
    // With $STRIDEMARK_SHOTS set, the screen each kind of window first came over.
    if (!wasShown(request.name)) {
        // Asked before the request joins `shown`; afterwards `wasShown` would hold for every
        // window and no picture would be taken.
        shot("under-" + request.name);
    }
    shown.push_back(request);
    messages.push_back(request.name + ": " + request.text);
    ModalAnswer reply;
    // A standing answer that returns false should leave `reply` untouched, because the same object
    // goes on to the defaults below.
    if (standingAnswer && standingAnswer(request, reply)) {
        return reply;
    }
    // Each scripted answer is used once, and a queue run empty counts as no script, so later
    // windows of that name get the default.
    if (auto named = script.find(request.name); named != script.end() && !named->second.empty()) {
        reply = named->second.front();
        named->second.pop_front();
        return reply;
    }
    if (request.kind == ModalKind::YesNo) {
        reply.choice = yesNoAnswer;
    } else if (request.kind == ModalKind::Menu) {
        reply.choice = 0;
    }
    return reply;
}

void HeadlessPlayer::answer(const std::string& window, ModalAnswer a) {
    script[window].push_back(std::move(a));
}

void HeadlessPlayer::answerChoice(const std::string& window, int32_t choice) {
    ModalAnswer a;
    a.choice = choice;
    answer(window, a);
}

void HeadlessPlayer::answerDialog(const std::string& window, std::vector<ModalAction> actions) {
    ModalAnswer a;
    a.actions = std::move(actions);
    answer(window, a);
}

bool HeadlessPlayer::wasShown(const std::string& name) const {
    for (const ModalRequest& r : shown) {
        if (r.name == name) {
            return true;
        }
    }
    return false;
}

bool HeadlessPlayer::said(const std::string& message) const {
    for (const std::string& m : messages) {
        if (m == message) {
            return true;
        }
    }
    return false;
}

bool HeadlessPlayer::boot() {
    if (listenFrameByFrame) {
        holdSoundOutput(true);
    }
    if (!setUpGameFolder()) {
        return false;
    }
    if (!createMainWindow("Stridemark", 320, 200, mainWindowProc)) {
        return false;
    }
    // Set as soon as the window exists and before `Game_Init`, so that `shutdown` still cleans up
    // when `Game_Init` fails.
    booted_ = true;
    quit_ = false;
    if (!Game_Init()) {
        return false;
    }
    useFixedStepClock(true);
    resetFrameLoop();
    frames(120); // the title banner slides in
    return !quit_;
}

void HeadlessPlayer::shutdown() {
    if (!booted_) {
        return;
    }
    // Cleared first, which makes a second call, such as the destructor's after an explicit
    // shutdown, return at once.
    booted_ = false;
    shutdownGame();
    destroyMainWindow();
    if (listenFrameByFrame) {
        resetSound();
    }
}

bool HeadlessPlayer::frame() {
    if (quit_) {
        return false;
    }
    // The mixed samples are thrown away; mixing them is what moves the clips on by one pass.
    if (listenFrameByFrame) {
        int16_t heard[ListenFrames];
        mixSoundFrames(heard, ListenFrames, ListenRate);
    }
    if (pass == Pass::GameLoop) {
        int exitCode = 0;
        quit_ = !runLoopPass(&exitCode);
        return !quit_;
    }
    if (quitPosted()) {
        quit_ = true;
        return false;
    }
    WindowMessage message;
    while (peekMessage(&message)) {
        if (message.id != MSG_QUIT) {
            dispatchMessage(message);
        }
    }
    // Noted before `gameFrame`, which may change the screen while it runs.
    frameBeganOn = gameState;
    inFrame = true;
    gameFrame();
    inFrame = false;
    return true;
}

void HeadlessPlayer::frames(int count) {
    for (int i = 0; i < count && frame(); ++i) {
    }
}

// The condition is tested before each pass and once more at the end, so one that already holds
// costs no pass. It is also tested after a quit, which `closeWindow` relies on: the pass that sets
// `quit_` is the one where `frame` returns false.
bool HeadlessPlayer::runUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
        if (done()) {
            return true;
        }
        if (!frame()) {
            return done();
        }
    }
    return done();
}

void HeadlessPlayer::moveTo(int x, int y) {
    injectMouseMove(x, y);
    frame();
}

// Five passes in all: two with the pointer in place, one with the button down and two after its
// release.
void HeadlessPlayer::pressButton(int button, int x, int y) {
    moveTo(x, y);
    frame();
    injectButton(button, true);
    frames(1);
    injectButton(button, false);
    frames(2);
}

void HeadlessPlayer::click(int x, int y) {
    pressButton(0, x, y);
}

void HeadlessPlayer::rightClick(int x, int y) {
    pressButton(1, x, y);
}

void HeadlessPlayer::tapKey(uint8_t code) {
    injectKey(code, true);
    injectKey(code, false);
    frame();
}

void HeadlessPlayer::holdKey(uint8_t code, bool down) {
    injectKey(code, down);
    frame();
}

void HeadlessPlayer::closeWindow() {
    // The close a player means: Yes, should the game ask whether to quit.
    std::deque<ModalAnswer>& asked = script["Quit"];
    // Tells whether the added Yes was left over. With one answer already scripted, `before` is 1
    // and the Yes makes 2; a single question takes the older answer and leaves 1, so nothing is
    // removed. If no question came, 2 remain and the Yes is taken back.
    const size_t before = asked.size();
    answerChoice("Quit", MODAL_YES);
    injectClose();
    runUntil([this] { return quit_; }, 100);
    if (asked.size() > before) {
        asked.pop_back();
    }
}

void HeadlessPlayer::shot(const std::string& name) {
    if (const char* dir = std::getenv("STRIDEMARK_SHOTS")) {
        saveBackBufferPng((std::filesystem::path(dir) / (name + ".png")).c_str());
    }
}

bool HeadlessPlayer::startNewGame(int32_t mode, const std::vector<std::string>& names) {
    const int count = static_cast<int>(names.size());
    if (count < 1 || count > 4) {
        return false;
    }
    // Queued before the click, because the menu opens and wants its answer while the click's
    // passes run.
    answerChoice("GAME_MODE_MENU", mode);
    click(47, 210); // "New Game", then the game-mode menu
    if (gameState != STATE_NEW_GAME) {
        // An unused menu answer would otherwise be given to the next game-mode menu.
        script.erase("GAME_MODE_MENU");
        return false;
    }
    std::vector<ModalAction> entered;
    for (int k = 0; k < count; ++k) {
        // Relies on the name fields having consecutive control ids.
        entered.push_back({ModalAction::SetText, IDC_PLAYER_NAME + k, names[k]});
    }
    entered.push_back({ModalAction::Press, IDC_START_GAME, ""});
    answerDialog(NamesDialog[count], entered);
    click(PlayerCountButtonAt[count][0], PlayerCountButtonAt[count][1]);
    frames(2);
    return gameState == STATE_BETTING;
}

void HeadlessPlayer::placeBet(int number, int horse, int typeControl, const std::string& amount) {
    click(playerIconX(number), PlayerIconY);
    answerDialog("PLACE_BET_DIALOG", {{ModalAction::Press, typeControl, ""},
                                      {ModalAction::SetText, IDC_BET_AMOUNT, amount},
                                      {ModalAction::Press, IDC_PLACE_BET, ""}});
    // Rows are 28 pixels apart: horse 1 is clicked at y 258 and horse 10 at 258 + 28 * 9 = 510.
    click(horse == 10 ? 154 : 160, 258 + 28 * (horse - 1));
    script.erase("PLACE_BET_DIALOG"); // not asked: no bet on this horse now
}

void HeadlessPlayer::goToTrack() {
    click(727, 555);
}

void HeadlessPlayer::goToTrackAndCutThePostTime() {
    goToTrack();
    settings.postMinutes = 0;
    settings.postSeconds = 1.0f;
}

bool HeadlessPlayer::watchTheRace() {
    goToTrackAndCutThePostTime();
    // A race ends within about 5,400 frames.
    runUntil([] { return gameState != STATE_RACE; }, 7000);
    // The state decides, not the wait: leaving the race for any screen but the results counts as
    // failure.
    return gameState == STATE_RESULTS;
}

bool HeadlessPlayer::skipTheRace() {
    goToTrackAndCutThePostTime();
    // The wait also ends when the race screen is left, hence the second test of the state.
    if (!runUntil([] { return gameState != STATE_RACE || raceRunning; }, 200) ||
        gameState != STATE_RACE) {
        return false;
    }
    if (onGateOpen) {
        onGateOpen();
    }
    // The order matters: the engine first finishes the race without drawing frames, then the race
    // is ended as on screen, and one pass follows before the state is read.
    runRestOfLiveRace();
    endRaceOnScreen();
    frame();
    return gameState == STATE_RESULTS;
}
