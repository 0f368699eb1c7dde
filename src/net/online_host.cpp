// SPDX-License-Identifier: GPL-3.0-or-later
// The host's answers to ticket and cancel requests, through the betting rules.
#include "net/online_host.h"

#include "betting/bets.h"
#include "betting/exotic_tickets.h"
#include "data/players.h"
#include "data/settings_block.h"

#include <string>

namespace {

// Turns a joining PC's ticket and cancel requests into calls of the betting rules and packs each
// outcome into an answer. The rules run before the answer is built, so the money it carries is the
// player's balance after the bet or refund. A null refusal means accepted and leaves the text
// empty; a refusal is cut by netText to the length the protocol allows.
AnswerMessage answer(uint32_t request, int32_t number, const char* refusal) {
    AnswerMessage a;
    a.request = request;
    a.accepted = refusal == nullptr;
    a.money = player(number).money;
    if (refusal) {
        a.text = netText(refusal);
    }
    return a;
}

ExoticType exoticTypeOf(TicketKind kind) {
    switch (kind) {
    case TicketKind::Exacta:
        return ExoticType::Exacta;
    case TicketKind::Quinella:
        return ExoticType::Quinella;
    case TicketKind::Trifecta:
        return ExoticType::Trifecta;
    case TicketKind::Superfecta:
        return ExoticType::Superfecta;
    default:
        return ExoticType::DailyDouble;
    }
}

} // namespace

AnswerMessage answerTicketRequest(const PlaceTicketMessage& request, const ExoticBook* book,
                                  const ExoticBook* next) {
    const int32_t number = request.player;
    // Slot 0 is filler so that the kind's number indexes directly: kind 1 gives BET_WIN, kind 3
    // BET_SHOW.
    const int32_t straight[] = {0, BET_WIN, BET_PLACE, BET_SHOW};
    const auto kind = static_cast<int>(request.kind);
    if (kind >= 1 && kind <= 3) {
        // The stake as if typed into the bet dialog, so the dialog's rules hold online too.
        const StakeReading stake =
            readStake(std::to_string(request.stake), settings.daysUntilStakes);
        if (stake.refusal) {
            return answer(request.request, number, stake.refusal);
        }
        const BetOutcome outcome =
            placeTicket(number, request.picks[0], straight[kind], stake.amount);
        const char* text = betRefusalText(outcome);
        // An outcome other than Accepted may have no text of its own. It must still get one,
        // because answer would take a null as accepted.
        return answer(request.request, number,
                      outcome == BetOutcome::Accepted ? nullptr
                      : text                          ? text
                                                      : WholeDollarsText);
    }
    // Kinds above 3 go on as exotics, with the stake passed as a number and not through readStake.
    ExoticSlip slip{};
    slip.type = exoticTypeOf(request.kind);
    slip.picked = picksOf(request.kind);
    for (int i = 0; i < 4; ++i) {
        slip.picks[i] = request.picks[i];
    }
    slip.box = request.box;
    // Stands in for a book not yet made, since the rules need one to refer to.
    static const ExoticBook none{};
    const ExoticOutcome outcome =
        placeExoticFor(number, book ? *book : none, slip, request.stake, next);
    return answer(request.request, number, exoticRefusalText(outcome));
}

AnswerMessage answerCancelRequest(const CancelTicketMessage& request) {
    const bool done = request.exotic ? cancelExoticFor(request.player, request.index)
                                     : cancelTicket(request.player, request.index);
    return answer(request.request, request.player,
                  done ? nullptr : "There is no such ticket on this race to cancel.");
}
