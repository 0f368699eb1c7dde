// A player at the real game without a person: boot, loop passes, pointer and keys, and the
// answers of every modal window.
#include "support/headless_player.h"

#include "data/game_folder.h"
#include "data/game_state.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/sound.h"
#include "platform/window.h"
#include "resources/dialogs.h"
#include "shell/game.h"
#include "shell/handlers.h"

namespace {
// A 60th of a second of sound at a rate that divides evenly.
constexpr int ListenRate = 6000;
constexpr int ListenFrames = ListenRate / 60;

// Where the player-count buttons of the new-game screen are pressed (their centres).
constexpr int PlayerCountButtonAt[5][2] = {{0, 0}, {409, 188}, {417, 288}, {417, 389}, {418, 488}};
} // namespace

int playerIconX(int number) {
    constexpr int centres[5] = {0, 190, 232, 277, 318};
    return centres[number >= 1 && number <= 4 ? number : 1];
}

HeadlessPlayer::HeadlessPlayer() {
    setModalResponder([this](const ModalRequest& request) { return answer(request); });
}

HeadlessPlayer::~HeadlessPlayer() {
    shutdown();
    setModalResponder(nullptr);
}

ModalAnswer HeadlessPlayer::answer(const ModalRequest& request) {
    messages.push_back(request.name + ": " + request.text);
    ModalAnswer reply;
    if (standingAnswer && standingAnswer(request, reply)) {
        return reply;
    }
    switch (request.kind) {
    case ModalKind::Message:
        break;
    case ModalKind::YesNo:
        reply.choice = yesNoAnswer;
        break;
    case ModalKind::Menu:
        reply.choice = 0;
        if (request.name == "GAME_MODE_MENU") {
            reply.choice = gameModeChoice;
        } else if (!menuChoices.empty()) {
            reply.choice = static_cast<int32_t>(menuChoices.front());
            menuChoices.pop_front();
        }
        break;
    case ModalKind::Dialog:
        if (!dialogAnswers.empty()) {
            reply = dialogAnswers.front();
            dialogAnswers.pop_front();
        }
        break;
    }
    return reply;
}

bool HeadlessPlayer::boot() {
    if (listenFrameByFrame) {
        holdSoundOutput(true);
    }
    setUpGameFolder();
    if (!createMainWindow("Stridemark", 320, 200, mainWindowProc)) {
        return false;
    }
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
    if (listenFrameByFrame) {
        int16_t heard[ListenFrames];
        mixSoundFrames(heard, ListenFrames, ListenRate);
    }
    int exitCode = 0;
    quit_ = !runLoopPass(&exitCode);
    return !quit_;
}

void HeadlessPlayer::frames(int count) {
    for (int i = 0; i < count && frame(); ++i) {
    }
}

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

void HeadlessPlayer::pressButton(int button, int x, int y) {
    injectMouseMove(x, y);
    frames(2);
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
    injectClose();
    runUntil([this] { return quit_; }, 100);
}

bool HeadlessPlayer::startNewGame(int32_t mode, const std::vector<std::string>& names) {
    const int count = static_cast<int>(names.size());
    if (count < 1 || count > 4) {
        return false;
    }
    gameModeChoice = mode;
    click(47, 210); // "New Game", then the game-mode menu
    if (gameState != STATE_NEW_GAME) {
        return false;
    }
    ModalAnswer entered;
    for (int k = 0; k < count; ++k) {
        entered.actions.push_back({ModalAction::SetText, IDC_PLAYER_NAME + k, names[k]});
    }
    entered.actions.push_back({ModalAction::Press, IDC_START_GAME, ""});
    dialogAnswers.push_back(entered);
    click(PlayerCountButtonAt[count][0], PlayerCountButtonAt[count][1]);
    frames(2);
    return gameState == STATE_BETTING;
}

void HeadlessPlayer::placeBet(int number, int horse, int typeControl, const std::string& amount) {
    click(playerIconX(number), PlayerIconY);
    ModalAnswer bet;
    bet.actions = {{ModalAction::Press, typeControl, ""},
                   {ModalAction::SetText, IDC_BET_AMOUNT, amount},
                   {ModalAction::Press, IDC_PLACE_BET, ""}};
    dialogAnswers.push_back(bet);
    click(horse == 10 ? 154 : 160, 258 + 28 * (horse - 1));
}

void HeadlessPlayer::goToTrack() {
    click(727, 555);
}
