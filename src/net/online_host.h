// SPDX-License-Identifier: GPL-3.0-or-later
// What the host of an online race day does with a joining PC's requests: the game's own
// betting rules applied to the seated player, and the answer with the bankroll as the host
// holds it or the refusal in the words the player would read at the host's own PC.
#pragma once

#include "betting/exotics.h"
#include "net/protocol.h"

// A ticket for player `request.player` on the current race: a win, place or show bet read as
// the bet dialog reads a typed stake (above $1000 on an ordinary day it is taken at $1000), an
// exotic as the bet slip places it from `book` (and `next`, the book of the card drawn ahead,
// for a daily double; either may be nullptr while not made). The caller has checked that the
// player sits at the sending PC and that the gate has not opened. Called by the host for each
// PlaceTicket it receives.
AnswerMessage answerTicketRequest(const PlaceTicketMessage& request, const ExoticBook* book,
                                  const ExoticBook* next);

// Ticket `request.index` of the player's plain or exotic tickets on the current race given
// back, its stake in the bankroll again. Called by the host for each CancelTicket it receives,
// under the same checks.
AnswerMessage answerCancelRequest(const CancelTicketMessage& request);
