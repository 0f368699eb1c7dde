// SPDX-License-Identifier: GPL-3.0-or-later
// The player-name step of a new game: which names are taken and which are refused, and what a
// started game looks like.
#include "data/game_state.h"
#include "data/players.h"
#include "data/settings_block.h"
#include "platform/modal.h"
#include "shell/handlers.h"
#include "support/game_fixture.h"

#include <string>
#include <vector>

namespace {
// One row of the table below. `players` picks the dialog and is written to `settings.playerCount`,
// while `names` is typed into its fields in order, so a row needs one name per player: the checks
// after a successful start read `names[n - 1]` up to that count.
struct NameCase {
    int players;
    std::vector<std::string> names;
    bool started;
    std::string message; // the one "Name error" text shown, if any
};

// Only rows that fault player 1 can share this text, since the player's number is part of it; the
// row for player 2 spells out its own.
const char* const Unprintable = "Player1's name can only use letters, numbers, spaces and "
                                "punctuation: no control characters.";

class PlayerNames : public GameFixture, public ::testing::WithParamInterface<NameCase> {};

TEST_P(PlayerNames, AreCheckedInOrderAndOnlyTheFirstFaultIsShown) {
    const NameCase& c = GetParam();
    std::vector<std::string> refusals;
    // One responder serves both the names dialog and the message boxes it raises. The dialog gets
    // the names in consecutive controls (the second name goes to 3011), and the press comes last
    // so that it acts on names already typed.
    setModalResponder([&](const ModalRequest& request) {
        ModalAnswer answer;
        if (request.kind == ModalKind::Dialog) {
            for (size_t i = 0; i < c.names.size(); ++i) {
                answer.actions.push_back(
                    {ModalAction::SetText, static_cast<int>(3010 + i), c.names[i]});
            }
            answer.actions.push_back({ModalAction::Press, 3014, ""});
        } else {
            // The title is kept with the text, so the comparison below also proves which kind of
            // box came up.
            refusals.push_back(request.name + ": " + request.text);
        }
        return answer;
    });
    gameMode = MODE_RACE_DAY;
    settings.playerCount = c.players;
    setGameState(STATE_NEW_GAME);
    // The empty entry at index 0 lets the player count index the table directly.
    static const char* const dialogs[] = {"", "GET_1_NAME_DIALOG", "GET_2_NAMES_DIALOG",
                                          "GET_3_NAMES_DIALOG", "GET_4_NAMES_DIALOG"};
    runDialog(dialogs[c.players], gameDialogProc);

    EXPECT_EQ(gameState, c.started ? STATE_BETTING : STATE_NEW_GAME);
    if (c.message.empty()) {
        EXPECT_TRUE(refusals.empty());
    } else {
        // An ASSERT, because `refusals[0]` must not be read from an empty list. Exactly one entry
        // also shows that checking stops at the first fault: with "Ann", "", "" both player 2 and
        // player 3 are wrong, yet only player 2 is named.
        ASSERT_EQ(refusals.size(), 1u);
        EXPECT_EQ(refusals[0], "Name error: " + c.message);
    }
    if (c.started) {
        EXPECT_EQ(settings.cardRace, 0);
        for (int n = 1; n <= c.players; ++n) {
            EXPECT_EQ(std::string(player(n).name), c.names[n - 1]);
            EXPECT_EQ(player(n).money, 1000);
        }
    }
}

// The length limits are tried from both sides: "Elevenchars" has 11 characters and starts the
// game, "Twelve chars" has 12 with its space and does not.
INSTANTIATE_TEST_SUITE_P(
    NewGame, PlayerNames,
    ::testing::Values(
        NameCase{1, {"A"}, true, ""}, NameCase{1, {"Elevenchars"}, true, ""},
        NameCase{1, {""}, false, "Player1's name must be between 1 and 11 characters."},
        NameCase{1, {"Twelve chars"}, false, "Player1's name must be between 1 and 11 characters."},
        NameCase{2, {"Ann", "Bo Bo"}, true, ""},
        NameCase{3, {"Ann", "", ""}, false, "Player2's name must be between 1 and 11 characters."},
        NameCase{4,
                 {"Ann", "Bob", "Cy", "Far too long a name"},
                 false,
                 "Player4's name must be between 1 and 11 characters."},
        // Names count characters: eleven with an accent fit in their twelve bytes.
        NameCase{1, {"Zo\xC3\xAB O'Brien"}, true, ""},
        NameCase{2, {"Ann", "\xE6\x9D\xB1\xE4\xBA\xAC\xE3\x81\xAE\xE9\xA6\xAC"}, true, ""},
        // Eleven characters of three bytes are 33: more than the record holds.
        NameCase{1,
                 {"\xE6\x9D\xB1\xE6\x9D\xB1\xE6\x9D\xB1\xE6\x9D\xB1\xE6\x9D\xB1\xE6\x9D\xB1"
                  "\xE6\x9D\xB1\xE6\x9D\xB1\xE6\x9D\xB1\xE6\x9D\xB1\xE6\x9D\xB1"},
                 false,
                 "Player1's name is too long: its letters take more room than a name may hold. "
                 "Please use fewer of them."},
        // What the files could not read back: control characters, CR, broken UTF-8.
        NameCase{1, {"Ann\x01"}, false, Unprintable},
        NameCase{2,
                 {"Ann", "Bo\rb"},
                 false,
                 "Player2's name can only use letters, numbers, spaces and punctuation: no "
                 "control characters."},
        NameCase{1, {"Ann\xFF"}, false, Unprintable},
        NameCase{1, {"Ann\xC3"}, false, Unprintable}));
} // namespace
