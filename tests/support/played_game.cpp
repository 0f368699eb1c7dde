// The real game played headless through its message loop, the pointer and scripted answers.
#include "support/played_game.h"

#include "data/game_folder.h"
#include "data/game_state.h"
#include "data/settings_block.h"
#include "platform/display.h"
#include "platform/events.h"
#include "platform/window.h"
#include "race/race.h"
#include "race/race_screen.h"
#include "resources/dialogs.h"
#include "shell/game.h"
#include "shell/handlers.h"

#include <cstdlib>
#include <filesystem>

void PlayedGame::SetUp() {
    GameFixture::SetUp();
    setUpGameFolder();
    ASSERT_TRUE(gameFolderWritable());
    ASSERT_TRUE(createMainWindow("Stridemark", 320, 200, mainWindowProc));
    Game_Init();
    setModalResponder([this](const ModalRequest& request) {
        // With $STRIDEMARK_SHOTS set, the screen each kind of window first came over.
        if (!wasShown(request.name)) {
            shot(("under-" + request.name).c_str());
        }
        shown.push_back(request);
        messages.push_back(request.name + ": " + request.text);
        std::deque<ModalAnswer>& queue = script[request.name];
        if (queue.empty()) {
            ModalAnswer answer;
            answer.choice = request.kind == ModalKind::Menu ? 0 : answer.choice;
            return answer;
        }
        ModalAnswer answer = queue.front();
        queue.pop_front();
        return answer;
    });
}

void PlayedGame::TearDown() {
    shutdownGame();
    destroyMainWindow();
    GameFixture::TearDown();
}

void PlayedGame::frames(int count) {
    for (int i = 0; i < count && !quitPosted(); ++i) {
        WindowMessage message;
        while (peekMessage(&message)) {
            if (message.id != MSG_QUIT) {
                dispatchMessage(message);
            }
        }
        frameBeganOn = gameState;
        inFrame = true;
        gameFrame();
        inFrame = false;
    }
}

void PlayedGame::moveTo(int x, int y) {
    injectMouseMove(x, y);
    frames(1);
}

void PlayedGame::click(int x, int y, int button) {
    moveTo(x, y);
    injectButton(button, true);
    frames(1);
    injectButton(button, false);
    frames(2);
}

void PlayedGame::answer(const std::string& window, ModalAnswer a) {
    script[window].push_back(a);
}

void PlayedGame::answerChoice(const std::string& window, int32_t choice) {
    ModalAnswer a;
    a.choice = choice;
    answer(window, a);
}

void PlayedGame::answerDialog(const std::string& window, std::vector<ModalAction> actions) {
    ModalAnswer a;
    a.actions = std::move(actions);
    answer(window, a);
}

bool PlayedGame::wasShown(const std::string& name) const {
    for (const ModalRequest& r : shown) {
        if (r.name == name) {
            return true;
        }
    }
    return false;
}

bool PlayedGame::said(const std::string& message) const {
    for (const std::string& m : messages) {
        if (m == message) {
            return true;
        }
    }
    return false;
}

void PlayedGame::startGame(uint32_t mode, int count) {
    mainWindowProc(MSG_COMMAND, mode, 0);
    static const char* const dialogs[] = {"", "GET_1_NAME_DIALOG", "GET_2_NAMES_DIALOG",
                                          "GET_3_NAMES_DIALOG", "GET_4_NAMES_DIALOG"};
    std::vector<ModalAction> names;
    for (int n = 1; n <= count; ++n) {
        names.push_back({ModalAction::SetText, IDC_PLAYER_NAME + n - 1,
                         std::string(1, static_cast<char>('A' + n - 1)) + "nn"});
    }
    names.push_back({ModalAction::Press, IDC_START_GAME, ""});
    answerDialog(dialogs[count], names);
    settings.playerCount = count;
    runDialog(dialogs[count], gameDialogProc);
    frames(130); // the banner and the plates settle
    ASSERT_EQ(gameState, STATE_BETTING);
}

void PlayedGame::clickTrackAndCutThePostTime() {
    click(727, 555); // "Go out to the track!"
    settings.postMinutes = 0;
    settings.postSeconds = 1.0f;
}

bool PlayedGame::watchTheRace() {
    clickTrackAndCutThePostTime();
    // A race ends within about 5,400 frames.
    for (int i = 0; i < 7000 && gameState == STATE_RACE; ++i) {
        frames(1);
    }
    return gameState == STATE_RESULTS;
}

bool PlayedGame::skipTheRace() {
    clickTrackAndCutThePostTime();
    for (int i = 0; i < 200 && gameState == STATE_RACE && !raceRunning; ++i) {
        frames(1);
    }
    if (gameState != STATE_RACE || !raceRunning) {
        return false;
    }
    runRestOfRace(liveRace, runners);
    endRaceOnScreen();
    frames(1);
    return gameState == STATE_RESULTS;
}

void PlayedGame::shot(const char* name) {
    if (const char* dir = std::getenv("STRIDEMARK_SHOTS")) {
        saveBackBufferPng((std::filesystem::path(dir) / (std::string(name) + ".png")).c_str());
    }
}
