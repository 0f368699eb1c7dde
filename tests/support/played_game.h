// The real game booted headless and played as the players play it: passes of the message loop,
// the pointer's clicks, modal windows answered by name in the order they come, and races run
// through the game's own frames (or their rest run at once by the race engine).
#pragma once

#include "platform/modal.h"
#include "support/game_fixture.h"

#include <deque>
#include <map>
#include <string>
#include <vector>

class PlayedGame : public GameFixture {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Passes of the message loop, as runGameLoop makes them (every waiting message first),
    // until the game has quit.
    void frames(int count);
    void moveTo(int x, int y);
    // Down in one frame, up in the next, as a player's click; button 1 is the right one.
    void click(int x, int y, int button = 0);

    // Answers for the modal window of that name (a message title, a dialog or a menu), used in
    // the order given; anything unscripted gets its default, and a menu is dismissed.
    void answer(const std::string& window, ModalAnswer a);
    void answerChoice(const std::string& window, int32_t choice);
    void answerDialog(const std::string& window, std::vector<ModalAction> actions);
    bool wasShown(const std::string& name) const;
    bool said(const std::string& message) const;

    // A game of `count` players named Ann, Bnn, ... chosen as on the title screen's New Game
    // (mode IDM_RACE_DAY_MODE or IDM_OWNER_MODE), on its betting screen once the banner and
    // the plates have settled.
    void startGame(uint32_t mode, int count);

    // From "Go out to the track!" (clicked here): the post parade cut short, and the race run
    // through the game's frames until the results screen. False when it never got there.
    bool watchTheRace();
    // The same, but once the gate is open the rest of the race is run at once by the race
    // engine and ended as the race screen ends it: for tests that need many races.
    bool skipTheRace();

    // The back buffer as a picture in $STRIDEMARK_SHOTS, when that is set.
    void shot(const char* name);

    std::map<std::string, std::deque<ModalAnswer>> script;
    // While gameFrame runs (not the message loop around it): the screen the frame began on.
    bool inFrame = false;
    int32_t frameBeganOn = 0;

  private:
    void clickTrackAndCutThePostTime();
};
