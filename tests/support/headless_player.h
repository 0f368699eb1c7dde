// A player at the real game without a person: the game booted headless in the game folder and
// asset root already set, run a loop pass at a time on the fixed clock, driven through the
// input layer as a person drives it, every modal window answered from a script. The tests of
// the whole game and the soak (tools/soak.cpp) use it.
#pragma once

#include "platform/modal.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

class HeadlessPlayer {
  public:
    // ---- The script the modal windows are answered from ----
    // Asked first: true, with `reply` filled, to answer a window whenever it comes.
    std::function<bool(const ModalRequest& request, ModalAnswer& reply)> standingAnswer;
    std::deque<ModalAnswer> dialogAnswers; // dialog boxes, in order; none left: Cancel
    std::deque<uint32_t> menuChoices;      // SET_DATE_MENU commands, in order; none left: dismissed
    int32_t gameModeChoice = 2000;         // the game-mode menu's command (MODE_RACE_DAY)
    int32_t yesNoAnswer = MODAL_YES;
    // Every modal window that came, as "name: text" (message boxes: "title: text").
    std::vector<std::string> messages;

    // The sound device held and the clips moved a 60th of a second every pass, so what the
    // announcer says (and the generator draws it makes) is the same on every run. Set before
    // boot.
    bool listenFrameByFrame = false;

    HeadlessPlayer();
    ~HeadlessPlayer();
    HeadlessPlayer(const HeadlessPlayer&) = delete;
    HeadlessPlayer& operator=(const HeadlessPlayer&) = delete;

    // As the entry starts the game: the game folder set up, the window, Game_Init, then the
    // fixed-step clock and the title banner slid in. False when the game cannot start.
    bool boot();
    // As the entry ends it. Safe to call twice.
    void shutdown();

    // One pass of the game's own loop; false once the game has quit.
    bool frame();
    void frames(int count);
    // Passes until `done` holds or `limit` passes have run; whether it held.
    bool runUntil(const std::function<bool()>& done, int limit);
    bool quit() const { return quit_; }

    // The pointer moved there, the button pressed and released over a few passes.
    void click(int x, int y);
    void rightClick(int x, int y);
    // A key down for one snapshot and up again; a key held down until released.
    void tapKey(uint8_t code);
    void holdKey(uint8_t code, bool down);
    // The window's close button; passes run until the game has quit.
    void closeWindow();

    // ---- What a player does on the screens ----

    // "New Game", the mode from the game-mode menu, the number of players and their names:
    // the betting screen of the new game. False when it did not get there.
    bool startNewGame(int32_t mode, const std::vector<std::string>& names);
    // Player `number` chooses their icon (in a game of two or more), then the horse, and
    // answers the bet dialog with the bet type's radio button and the amount typed.
    void placeBet(int number, int horse, int typeControl, const std::string& amount);
    // "Go out to the track!"
    void goToTrack();

  private:
    void pressButton(int button, int x, int y);
    ModalAnswer answer(const ModalRequest& request);

    bool booted_ = false;
    bool quit_ = false;
};

// The centre of player `number`'s icon on the betting and owner screens.
int playerIconX(int number);
constexpr int PlayerIconY = 131;
