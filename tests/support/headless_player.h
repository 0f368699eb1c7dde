// SPDX-License-Identifier: GPL-3.0-or-later
// A player at the real game without a person: the game booted headless in the game folder and
// asset root already set, run a loop pass at a time on the fixed clock, driven through the
// input layer as a person drives it, every modal window answered from a script. The tests of
// the whole game (through the PlayedGame fixture or on their own) and the soak (tools/soak.cpp)
// use it.
#pragma once

#include "platform/modal.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

class HeadlessPlayer {
  public:
    // ---- The script the modal windows are answered from ----
    // Asked first: true, with `reply` filled, to answer a window whenever it comes.
    std::function<bool(const ModalRequest& request, ModalAnswer& reply)> standingAnswer;
    // Then the answers for the window of that name (a message title, a dialog or a menu), in
    // the order given: answer(), answerChoice(), answerDialog().
    std::map<std::string, std::deque<ModalAnswer>> script;
    // Anything else gets its default: a dialog is cancelled, a menu dismissed, a message box
    // OKed and a question answered with this.
    int32_t yesNoAnswer = MODAL_YES;
    // Every modal window that came, and the same as "name: text" (message boxes: "title: text").
    std::vector<ModalRequest> shown;
    std::vector<std::string> messages;

    void answer(const std::string& window, ModalAnswer a);
    void answerChoice(const std::string& window, int32_t choice);
    void answerDialog(const std::string& window, std::vector<ModalAction> actions);
    bool wasShown(const std::string& name) const;
    bool said(const std::string& message) const;

    // The sound device held and the clips moved a 60th of a second every pass, so what the
    // announcer says (and the generator draws it makes) is the same on every run. Set before
    // boot.
    bool listenFrameByFrame = false;

    // How a pass is made. The game's own loop pass takes at most one waiting message, runs the
    // frame and reads the input again, and saves the game when it meets the quit. A test that
    // watches the inside of a frame from a pump hook asks instead for every waiting message to
    // be dispatched first and then gameFrame alone, with `inFrame` set around it; a quit then
    // ends the passes without the loop's save.
    enum class Pass { GameLoop, MessagesThenFrame };
    Pass pass = Pass::GameLoop;
    // With Pass::MessagesThenFrame, while gameFrame runs: the screen the frame began on.
    bool inFrame = false;
    int32_t frameBeganOn = 0;

    HeadlessPlayer();
    ~HeadlessPlayer();
    HeadlessPlayer(const HeadlessPlayer&) = delete;
    HeadlessPlayer& operator=(const HeadlessPlayer&) = delete;

    // The modal windows answered from this script again, after someone else answered them.
    void answerModalWindows();

    // As the entry starts the game: the game folder set up, the window, Game_Init, then the
    // fixed-step clock and the title banner slid in. False when the game cannot start.
    bool boot();
    // As the entry ends it. Safe to call twice.
    void shutdown();

    // One pass; false once the game has quit.
    bool frame();
    void frames(int count);
    // Passes until `done` holds or `limit` passes have run; whether it held.
    bool runUntil(const std::function<bool()>& done, int limit);
    bool quit() const { return quit_; }

    // The pointer moved there, and a pass.
    void moveTo(int x, int y);
    // The pointer moved there, the button pressed and released over a few passes.
    void click(int x, int y);
    void rightClick(int x, int y);
    // A key down for one snapshot and up again; a key held down until released.
    void tapKey(uint8_t code);
    void holdKey(uint8_t code, bool down);
    // The window's close button, and Yes to the quit question it asks when a game is under way
    // (after any answers to it already scripted); passes run until the game has quit.
    void closeWindow();

    // The back buffer as a picture in $STRIDEMARK_SHOTS, when that is set.
    void shot(const std::string& name);

    // ---- What a player does on the screens ----

    // "New Game", the mode from the game-mode menu, the number of players and their names:
    // the betting screen of the new game. False when it did not get there.
    bool startNewGame(int32_t mode, const std::vector<std::string>& names);
    // Player `number` chooses their icon (in a game of two or more), then the horse, and
    // answers the bet dialog with the bet type's radio button and the amount typed.
    void placeBet(int number, int horse, int typeControl, const std::string& amount);
    // "Go out to the track!"
    void goToTrack();
    // From "Go out to the track!" (clicked here): the post parade cut short, and the race run
    // through the game's frames until the results screen. False when it never got there.
    bool watchTheRace();
    // The same, but once the gate is open the rest of the race is run at once by the race
    // engine and ended as the race screen ends it: for runs that need many races.
    bool skipTheRace();
    // Called by skipTheRace once the gate is open, before the race is run: the field and the
    // live race as they start.
    std::function<void()> onGateOpen;

  private:
    void pressButton(int button, int x, int y);
    void goToTrackAndCutThePostTime();
    ModalAnswer answerWindow(const ModalRequest& request);

    bool booted_ = false;
    bool quit_ = false;
};

// The centre of player `number`'s icon on the betting and owner screens.
int playerIconX(int number);
constexpr int PlayerIconY = 131;
