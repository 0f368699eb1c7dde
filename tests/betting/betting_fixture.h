// SPDX-License-Identifier: GPL-3.0-or-later
// The fixture of the betting, results and end-of-day tests: the game's start values over a
// copy of the real horse pool, a race day in progress with a card on the runners, and modal
// windows answered from a queue of scripted answers.
#pragma once

#include "data/game_folder.h"
#include "support/game_fixture.h"

#include "betting/bets.h"
#include "betting/betting_screen.h"
#include "data/game_state.h"
#include "data/players.h"
#include "data/race_card.h"
#include "data/runners.h"
#include "data/settings_block.h"
#include "platform/assets.h"
#include "platform/modal.h"
#include "platform/paths.h"
#include "resources/dialogs.h"

#include <array>
#include <cstring>
#include <deque>
#include <string>

class BettingFixture : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        setUpGameFolder();
        // The screens' buttons need their sizes to be hit; no display is needed for that.
        loadGameBitmaps();
        settings.racesPerDay = 10;
        settings.postTimeLength = 1;
        settings.daysUntilStakes = 10;
        settings.day = 5;
        settings.month = 3;
        settings.year = 2002;
        settings.raceNumber = 1;
        settings.postMinutes = 1;
        startGame(1);
        setModalResponder([this](const ModalRequest& request) {
            shown.push_back(request);
            messages.push_back(request.name + ": " + request.text);
            if (request.kind == ModalKind::YesNo) {
                ModalAnswer answer;
                answer.choice = yesNo;
                return answer;
            }
            if (request.kind == ModalKind::Dialog && !dialogAnswers.empty()) {
                ModalAnswer answer = dialogAnswers.front();
                dialogAnswers.pop_front();
                return answer;
            }
            return ModalAnswer{};
        });
    }

    void TearDown() override {
        destroyGameSprites();
        GameFixture::TearDown();
    }

    // A new race-day game of `count` players named Ann, Bob, Cy and Dee with $1000 each, and
    // the card of the current race.
    void startGame(int count) {
        static const char* const names[] = {"Ann", "Bob", "Cy", "Dee"};
        gameMode = MODE_RACE_DAY;
        settings.playerCount = count;
        for (int n = 1; n <= PLAYER_COUNT_MAX; ++n) {
            std::memset(player(n).name, 0, sizeof player(n).name);
            std::strcpy(player(n).name, names[n - 1]);
            resetPlayersForNewGame(n);
        }
        currentPlayer = 1;
        settings.cardRace = 0;
        ensureRaceCard();
        setGameState(STATE_BETTING);
    }

    // The answer a player gives the Place Bet dialog: a type (IDC_BET_WIN..IDC_BET_SHOW, or 0
    // for none), an amount typed, then "Place Bet".
    static ModalAnswer betAnswer(int typeControl, const std::string& amount) {
        ModalAnswer answer;
        if (typeControl != 0) {
            answer.actions.push_back({ModalAction::Press, typeControl, ""});
        }
        answer.actions.push_back({ModalAction::SetText, IDC_BET_AMOUNT, amount});
        answer.actions.push_back({ModalAction::Press, IDC_PLACE_BET, ""});
        return answer;
    }

    // Player `number` clicks horse `horse` and answers the dialog with `answer`.
    void bet(int number, int horse, const ModalAnswer& answer) {
        currentPlayer = number;
        chosenHorse = horse;
        dialogAnswers.push_back(answer);
        openBetDialog();
    }
    void bet(int number, int horse, int typeControl, const std::string& amount) {
        bet(number, horse, betAnswer(typeControl, amount));
    }

    // The end of a race as the race makes it: the finishing places (0 for a runner with none),
    // the results screen, and the next race's post time. No results picture is loaded, so every
    // results test also shows the screen working as a missing results.bmp leaves it.
    void finishRace(const std::array<int, RUNNER_COUNT>& places) {
        for (int i = 0; i < RUNNER_COUNT; ++i) {
            runners[i].place = places[i];
        }
        setGameState(STATE_RESULTS);
        settings.postMinutes = settings.postTimeLength;
        settings.postSeconds = 0.0f;
    }
    // Runner `horse` (1..10) in `place`, the others in saddle order around it.
    static std::array<int, RUNNER_COUNT> placesWith(int horse, int place) {
        std::array<int, RUNNER_COUNT> places{};
        int next = 1;
        for (int i = 0; i < RUNNER_COUNT; ++i) {
            if (i + 1 == horse) {
                places[i] = place;
                continue;
            }
            if (next == place) {
                ++next;
            }
            places[i] = next++;
        }
        return places;
    }
    void finishRaceWon(int winner) { finishRace(placesWith(winner, 1)); }

    std::deque<ModalAnswer> dialogAnswers;
    int32_t yesNo = MODAL_YES;
};
