// SPDX-License-Identifier: GPL-3.0-or-later
// The saved game in the shell: the title's "Continue" and the save when the game quits.
#include "shell/continue_game.h"

#include "betting/bets.h"
#include "betting/exotic_tickets.h"
#include "data/day_ledger.h"
#include "data/game_state.h"
#include "data/money.h"
#include "data/players.h"
#include "data/race_card.h"
#include "data/runners.h"
#include "data/saved_game.h"
#include "data/settings_block.h"
#include "data/stable_horse.h"
#include "platform/assets.h"
#include "platform/display.h"
#include "platform/focus.h"
#include "platform/framerate.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/modal.h"
#include "platform/sound.h"
#include "race/race.h"
#include "shell/game.h"
#include "shell/menu_screens.h"

namespace {
// All live for the whole run.
bool lookedAtStart = false;
bool offered = false;
bool underWay = false;

constexpr uint32_t HoverRed = 200;

// A ticket a Continue cannot let stand goes back to the bankroll, with a log line, so the log
// alone explains the bankroll the game continues with.
void giveBack(Player& p, int32_t amount, const char* what, int horse) {
    addMoney(p.money, amount);
    bugLogWritef("Continue: %s's $%i ticket on #%i to %s given back", p.name, amount, horse, what);
}

void giveBackExotic(Player& p, const ExoticTicket& t) {
    addMoney(p.money, t.total);
    bugLogWritef("Continue: %s's $%i %s ticket given back", p.name, t.total,
                 exoticTypeName(static_cast<ExoticType>(t.type)));
}
} // namespace

void offerContinueOnce() {
    if (lookedAtStart) {
        return;
    }
    lookedAtStart = true;
    SavedGame game;
    offered = readSavedGame(game) == SavedGameLoad::Loaded;
}

bool continueOffered() {
    return offered;
}

void continueButtonStep() {
    // It comes with "New Game", once the banner is in.
    if (!offered || titleBanner.x > 220) {
        return;
    }
    offerFocus(continueButton, "Continue");
    const bool over = spriteContainsPoint(&continueButton, mouseX, mouseY) != 0;
    setSpriteFrame(&continueButton, over ? 1 : 0);
    drawSprite(&continueButton);
    if (!over) {
        return;
    }
    drawText("Continue the saved game", 150, 575, HoverRed, backBuffer, fontComic17);
    if (leftClicked()) {
        playSound(soundClick1, 0);
        continueSavedGame();
    }
}

void continueSavedGame() {
    SavedGame game;
    offered = false;
    if (readSavedGame(game) != SavedGameLoad::Loaded) {
        return; // told, and kept aside: a new game is the way on
    }
    // The calendar is settings.stn's, as a race-day game's always was; the rest is game.sav's.
    openSettingsForNewGame();
    applySavedGame(game);
    bugLogWritef("Saved game continued: %i player(s), mode %i", game.playerCount, game.gameMode);
    const RaceKey now{settings.raceNumber, settings.day, settings.month, settings.year};
    // The card stands when it was drawn for the race the calendar is on; its tickets stand with
    // it, as placed, and a race whose gate had opened is run to its end before anything else.
    const bool cardStands = game.card.present && game.card.race == now;
    if (!cardStands) {
        refundFeesOfCardAhead(game.ahead);
    }
    cardAhead = CardAhead{};
    for (Player& p : players) {
        const bool ticketsStand = cardStands && p.tickets.race == now;
        if (!ticketsStand) {
            // Tickets on a card that is gone are given back.
            for (int i = 0; i < p.tickets.count && i < TICKETS_PER_RACE; ++i) {
                giveBack(p, p.tickets.tickets[i].amount, betTypeName(p.tickets.tickets[i].type),
                         p.tickets.tickets[i].horse);
            }
            p.tickets = RaceTickets{};
        }
        // Exotic tickets stand with the card they were priced on, daily doubles carried to
        // their second leg too; with another card they are given back.
        for (ExoticTickets* held : {&p.exotics, &p.doubles}) {
            if (!(cardStands && RaceKey{held->race, held->day, held->month, held->year} == now)) {
                for (int k = 0; k < held->count && k < EXOTIC_TICKETS_PER_RACE; ++k) {
                    giveBackExotic(p, held->tickets[k]);
                }
                *held = ExoticTickets{};
            }
        }
        // A daily double on this card was priced with the next race's card; without it, the
        // next race would be drawn afresh under the ticket, so the ticket is given back.
        if (cardStands && !game.ahead.present) {
            ExoticTickets& held = p.exotics;
            int kept = 0;
            for (int k = 0; k < held.count && k < EXOTIC_TICKETS_PER_RACE; ++k) {
                if (held.tickets[k].type == static_cast<int32_t>(ExoticType::DailyDouble)) {
                    giveBackExotic(p, held.tickets[k]);
                } else {
                    held.tickets[kept++] = held.tickets[k];
                }
            }
            for (int k = kept; k < held.count && k < EXOTIC_TICKETS_PER_RACE; ++k) {
                held.tickets[k] = ExoticTicket{};
            }
            held.count = kept;
        }
        for (int i = 0; i < p.stableCount && i < STABLE_SIZE && !cardStands; ++i) {
            // The fresh card takes a scheduled horse's fee again when it enters it.
            if (p.stable[i].entry >= 1 && p.stable[i].entry <= RUNNER_COUNT) {
                addMoney(p.money, entryFee(p.stable[i]));
                bugLogWritef("Continue: %s's entry fee of $%i for %s given back", p.name,
                             entryFee(p.stable[i]), p.stable[i].name);
            }
            p.stable[i].entry = -1;
        }
    }
    startLedgerDay(); // the statement begins with the bankrolls the game continues with
    // ... and with the tickets that stand, bought out of the bankrolls it begins with.
    for (int n = 1; n <= PLAYER_COUNT_MAX; ++n) {
        const RaceTickets& t = player(n).tickets;
        for (int i = 0; i < t.count && i < TICKETS_PER_RACE; ++i) {
            ledgers[n - 1].dayStartMoney += t.tickets[i].amount;
            noteTicketPlaced(n, t.race.race, t.tickets[i].horse, t.tickets[i].type,
                             t.tickets[i].amount);
        }
        // Exotic tickets go into the statement at their race's results, returns less totals.
        const ExoticTickets& e = player(n).exotics;
        for (int k = 0; k < e.count && k < EXOTIC_TICKETS_PER_RACE; ++k) {
            ledgers[n - 1].dayStartMoney += e.tickets[k].total;
        }
    }
    if (settings.playerCount > 1) {
        createPlayerIcons(settings.playerCount);
    }
    underWay = true;
    waitForFirstClickOrKey();
    if (!cardStands) {
        settings.cardRace = 0;
        setGameState(STATE_BETTING);
        return;
    }
    restoreSavedCard(game.card);
    cardAhead = game.ahead;
    ++cardsDrawn; // a card of this run, with a book of its own in Honest book mode
    setGameState(STATE_BETTING);
    if (cardGate.opened) {
        runRaceLeftAtTheGate();
    }
}

void setGameUnderWay(bool isUnderWay) {
    underWay = isUnderWay;
}

bool gameUnderWay() {
    return underWay;
}

void saveGameInPlay() {
    if (underWay) {
        saveGame();
    }
}

bool playerStaysInGame() {
    if (!underWay) {
        return false;
    }
    holdFrameRate();
    const char* question =
        savedGameKept() ? "Quit Stridemark? Your game is saved."
                        : "Quit Stridemark? Your game cannot be saved: its players, their money, "
                          "tickets and horses will be lost.";
    return askYesNo("Quit", question, MODAL_YES) == MODAL_NO;
}

void resetContinueGame() {
    lookedAtStart = false;
    offered = false;
    underWay = false;
}
