// SPDX-License-Identifier: GPL-3.0-or-later
// The race card: ten pool horses drawn into the runner slots, or the stakes race's field.
#include "data/race_card.h"

#include "data/day_ledger.h"
#include "data/field_strength.h"
#include "data/horse_file.h"
#include "data/horse_value.h"
#include "data/money.h"
#include "data/odds_table.h"
#include "data/options_file.h"
#include "data/players.h"
#include "data/settings_block.h"
#include "data/stable_horse.h"
#include "data/stakes_field.h"
#include "platform/framerate.h"
#include "platform/log.h"
#include "platform/problem.h"
#include "platform/random.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

int32_t balanceTolerance = BalanceToleranceStart;
int32_t cardReadCounter = 0;
int32_t firstRunnerDrawn = 0;
uint32_t cardsDrawn = 0;

namespace {
constexpr int N = HorsePoolSize;

// Per card: pool numbers whose file would not open, so a missing file costs one message per
// card and the draw can tell when the pool is used up.
bool unreadable[HorseNumberLimit + 1];
int exhausted; // pool numbers flagged or unreadable

void clearField() {
    for (Runner& r : runners) {
        clearRunner(r);
    }
}

bool onCard(int horse) {
    for (const Runner& r : runners) {
        if (r.filled && r.fileNumber == horse) {
            return true;
        }
    }
    return false;
}

// loadRunner with the card's bookkeeping and the "File error" message.
bool readIntoSlot(int slot, int n) {
    const bool fresh = !usedHorseNumbers[n];
    if (loadRunner(slot, n)) {
        if (fresh) {
            ++exhausted;
        }
        return true;
    }
    if (!unreadable[n]) {
        unreadable[n] = true;
        ++exhausted;
        if (horseFileDamaged(n)) {
            return false; // logged by the reader; another horse is drawn
        }
        char text[64];
        std::snprintf(text, sizeof text, "Unable to open horse #%i", n);
        reportProblem("File error", text);
    }
    return false;
}

bool poolUsedUp() {
    return exhausted >= N;
}

// The pool horses that ran on one date; lives for the whole run.
struct DaysRunners {
    int32_t day = 0, month = 0, year = 0;
    bool ran[HorseNumberLimit + 1] = {};
} daysRunners;

bool isToday(const DaysRunners& d) {
    return d.day == settings.day && d.month == settings.month && d.year == settings.year;
}

// Per card: the day's runners met by the draw and kept out, and whether the pool ran short
// without them so that they may run again.
bool resting[HorseNumberLimit + 1];
int restingCount;
bool restingReleased;

void clearResting() {
    std::memset(resting, 0, sizeof resting);
    restingCount = 0;
    restingReleased = false;
}

// When every pool horse has been read without one fitting the balance, the closest of the
// horses not on the card takes the slot: in records, or in Honest book mode in strength (the
// one that leaves the field's strengths least far apart).
bool takeClosest(int slot) {
    const int32_t first = formScore(runners[0]);
    const bool open = honestBook();
    clearRunner(runners[slot]);
    int best = 0;
    double bestGap = 0.0;
    HorseFile horse;
    for (int n = 1; n <= N; ++n) {
        if (unreadable[n] || onCard(n) || sitsOutToday(n) || !readHorseFile(n, horse)) {
            continue;
        }
        double gap = std::abs((horse.wins + horse.places + horse.shows) / 3 - first);
        if (open) {
            Runner candidate{};
            candidate.earlyPace = horse.earlyPace;
            candidate.midPace = horse.midPace;
            candidate.latePace = horse.latePace;
            candidate.stamina = horse.stamina;
            candidate.filled = 1;
            const Runner kept = runners[slot];
            runners[slot] = candidate;
            gap = strengthSpread(runners, slot);
            runners[slot] = kept;
        }
        if (best == 0 || gap < bestGap) {
            best = n;
            bestGap = gap;
        }
    }
    return best != 0 && readIntoSlot(slot, best);
}

// The balanced draw's test of the candidate in slot i. Classic: its record against the first
// runner's, as the game always drew. Honest book: the field kept open, every runner's strength
// within a span of every other's, so the book has a race worth pricing (data/field_strength.h).
bool candidateFits(int i) {
    if (honestBook()) {
        return withinOpenField(runners, i, balanceTolerance);
    }
    return withinBalance(formScore(runners[0]), formScore(runners[i]), balanceTolerance);
}

void countBalancedRead() {
    if (cardReadCounter < 10) {
        ++cardReadCounter;
    } else {
        ++balanceTolerance;
        cardReadCounter = 0;
    }
}

// One pass of the draw for slot i. Returns false when the pool cannot give the slot a horse.
bool drawFromPool(int i) {
    if (!firstRunnerDrawn) {
        if (poolUsedUp()) {
            return false;
        }
        const int n = gameRand() % N + 1;
        if (!usedHorseNumbers[n] && !unreadable[n] && !sitsOutToday(n) && readIntoSlot(i, n)) {
            firstRunnerDrawn = 1;
        }
        return true;
    }
    for (;;) {
        const int n = gameRand() % N + 1;
        if (!usedHorseNumbers[n] && !unreadable[n] && !sitsOutToday(n)) {
            clearRunner(runners[i]);
            readIntoSlot(i, n);
            countBalancedRead();
        }
        // An empty slot "fits" a first runner scoring under the tolerance; that only means
        // another pass, which an exhausted pool could never end.
        if (candidateFits(i) && (runners[i].filled || !poolUsedUp())) {
            return true;
        }
        if (poolUsedUp()) {
            return takeClosest(i);
        }
    }
}

// Reads a stakes horse into a slot without flagging it or touching the purse.
bool readStakesHorse(int slot, int horseNumber) {
    return horseNumber >= 1 && horseNumber <= N && readRunnerFromFile(runners[slot], horseNumber);
}

// A stakes slot whose entry could not be read goes to a pool horse not yet on the card, so the
// race is still run by ten.
void fillStakesGaps() {
    for (int s = 0; s < RUNNER_COUNT; ++s) {
        if (runners[s].filled) {
            continue;
        }
        bool done = false;
        for (int tries = 0; tries < 4 * N && !done; ++tries) {
            const int n = gameRand() % N + 1;
            done = !onCard(n) && readStakesHorse(s, n);
        }
        for (int n = 1; n <= N && !done; ++n) {
            done = !onCard(n) && readStakesHorse(s, n);
        }
        if (done) {
            bugLogWritef("Stakes entry missing; horse #%i runs in its place",
                         runners[s].fileNumber);
        }
    }
}

void fillStakesCard() {
    const int round = settings.stakesRound;
    const int races = stakesRacesInRound(round);
    if (round == 1 && settings.stakesRace == 1) {
        rankStakesField();
    }
    // A race number outside the round would read past its table.
    int race = settings.stakesRace;
    if (race < 1 || race > races) {
        bugLogWritef("Stakes race %i is outside round %i; running race 1", race, round);
        race = 1;
    }
    const StakesEntry* table = stakesTable(round);
    int s = gameRand() % 10;
    for (int j = 0; j < 10; ++j) {
        while (runners[s].filled) {
            s = gameRand() % 10;
        }
        const int horse = table[stakesEntryOf(round, race, j)].horse;
        if (!onCard(horse)) {
            readStakesHorse(s, horse);
        }
    }
    fillStakesGaps();
}
} // namespace

namespace {
// An owner's horse meets horses of its class: the pool horses drawn beside it give way to the
// pool's horses nearest the class of the best owner's horse on the card (by their strength's
// rank in the pool), drawn at random from the nearest three for every place to fill, so a dear
// horse no longer beats a field of cheap ones and a cheap one is not thrown in with the best.
void matchFieldToClass() {
    const int32_t worth = cardClassWorth();
    int poolSlots[RUNNER_COUNT];
    int poolCount = 0;
    for (int s = 0; s < RUNNER_COUNT; ++s) {
        if (runners[s].filled && runners[s].fileNumber != 0) {
            poolSlots[poolCount++] = s;
        }
    }
    if (worth < 0 || poolCount == 0) {
        return;
    }
    struct Ranked {
        double strength;
        int horse;
    };
    std::vector<Ranked> pool;
    for (int n = 1; n <= N; ++n) {
        Runner candidate{};
        if (unreadable[n] || (!onCard(n) && sitsOutToday(n)) || !readRunnerFromFile(candidate, n)) {
            continue;
        }
        pool.push_back({runnerStrength(candidate), n});
    }
    if (pool.size() < static_cast<size_t>(poolCount)) {
        return; // a pool too short to choose from keeps the field it drew
    }
    std::stable_sort(pool.begin(), pool.end(),
                     [](const Ranked& a, const Ranked& b) { return a.strength < b.strength; });
    // The window of the nearest ranks, kept inside the pool at either end.
    const int size = static_cast<int>(pool.size());
    const int window = std::min(size, 3 * poolCount);
    const int centre = static_cast<int>(classPercentile(worth) * (size - 1) + 0.5);
    const int first = std::clamp(centre - window / 2, 0, size - window);
    std::vector<int> near;
    for (int k = first; k < first + window; ++k) {
        near.push_back(pool[static_cast<size_t>(k)].horse);
    }
    for (int k = 0; k < poolCount; ++k) {
        clearRunner(runners[poolSlots[k]]);
    }
    for (int k = 0; k < poolCount; ++k) {
        const size_t pick = static_cast<size_t>(gameRand()) % near.size();
        readIntoSlot(poolSlots[k], near[pick]);
        near.erase(near.begin() + static_cast<std::ptrdiff_t>(pick));
    }
    for (int s = 0; s < RUNNER_COUNT; ++s) {
        if (runners[s].filled) {
            computeOdds(s);
        }
    }
}

// The draw of the card for the race on the calendar into the runners: ten pool horses balanced
// on their records (or the stakes race's field), each with its odds, then the owners' horses
// scheduled for the race.
void drawCardIntoRunners() {
    for (int n = 1; n <= N; ++n) {
        usedHorseNumbers[n] = 0;
    }
    std::memset(unreadable, 0, sizeof unreadable);
    exhausted = 0;
    clearResting();
    clearField();

    const bool stakes = settings.stakesRound >= 1 && settings.stakesRound <= 4;
    int slot = 0;
    for (; slot < RUNNER_COUNT; ++slot) {
        bool possible = true;
        while (!runners[slot].filled && possible) {
            possible = drawFromPool(slot);
            if (stakes) {
                // The horse just drawn only served to set the purse; the field is the race's.
                clearField();
                fillStakesCard();
            }
        }
        if (!runners[slot].filled) {
            break;
        }
        computeOdds(slot);
    }
    if (slot < RUNNER_COUNT) {
        bugLogWritef("Race card short: only %i horse files could be read", slot);
    }
    // Owners' horses run in ordinary races; a stakes field is the series' own.
    if (!stakes && enterStableHorses() > 0) {
        matchFieldToClass();
    }
}

bool inStakesSeries() {
    return settings.stakesRound >= 1 && settings.stakesRound <= 4;
}

// The race after the current one when it is run on the same day: the next stakes race of the
// round, or the next of the day's ten.
bool nextRaceToday(RaceKey& next) {
    const int32_t last =
        inStakesSeries() ? stakesRacesInRound(settings.stakesRound) : settings.racesPerDay;
    const int32_t race = inStakesSeries() ? settings.stakesRace : settings.raceNumber;
    if (race < 1 || race >= last) {
        return false;
    }
    next = {race + 1, settings.day, settings.month, settings.year};
    return true;
}

// The stable horses entered on the runners for `card`'s race, noted in it.
void takeStableEntries(CardAhead& card) {
    for (int p = 0; p < PLAYER_COUNT_MAX; ++p) {
        card.entry[p] = 0;
        card.entryName[p][0] = '\0';
        const Player& owner = players[p];
        for (int k = 0; k < owner.stableCount && k < STABLE_SIZE; ++k) {
            const StableHorse& h = owner.stable[k];
            if (h.entry >= 1 && h.entry <= RUNNER_COUNT && scheduledFor(h, card.race)) {
                card.entry[p] = h.entry;
                std::memcpy(card.entryName[p], h.name, sizeof card.entryName[p]);
                card.entryName[p][sizeof card.entryName[p] - 1] = '\0';
            }
        }
    }
}

// Player p's horse on `card`, found by name (a horse sold since is gone, and the stable's
// places moved up), or nullptr.
StableHorse* aheadHorseOf(const CardAhead& card, int p) {
    Player& owner = players[p];
    for (int k = 0; k < owner.stableCount && k < STABLE_SIZE && card.entry[p] != 0; ++k) {
        StableHorse& h = owner.stable[k];
        if (std::strncmp(h.name, card.entryName[p], sizeof h.name) == 0 &&
            scheduledFor(h, card.race)) {
            return &h;
        }
    }
    return nullptr;
}

// The card drawn ahead becomes the current one when it is the calendar's race. Its horses'
// records are read again: one of them may have run since (a short pool lets the day's runners
// run again), and the race just run has been written to its file. The paces the book ran on
// stay as drawn.
bool takeCardAhead() {
    const RaceKey now{settings.raceNumber, settings.day, settings.month, settings.year};
    if (!cardAhead.present || !(cardAhead.race == now) ||
        cardAhead.stakesRound != settings.stakesRound) {
        cardAhead = CardAhead{};
        return false;
    }
    for (int n = 1; n <= N; ++n) {
        usedHorseNumbers[n] = 0;
    }
    std::memcpy(runners, cardAhead.runners, sizeof runners);
    std::memcpy(runnerRating, cardAhead.rating, sizeof runnerRating);
    std::memcpy(runnerOdds, cardAhead.odds, sizeof runnerOdds);
    for (Runner& r : runners) {
        HorseFile horse;
        if (r.filled && r.fileNumber >= 1 && r.fileNumber <= N) {
            usedHorseNumbers[r.fileNumber] = 1;
            if (readHorseFile(r.fileNumber, horse) &&
                std::strncmp(horse.name, r.name, sizeof r.name) == 0) {
                r.races = horse.races;
                r.wins = horse.wins;
                r.places = horse.places;
                r.shows = horse.shows;
            }
        }
    }
    if (inStakesSeries()) {
        stakesPurse = stakesPurseOfRound(settings.stakesRound);
    }
    for (int p = 0; p < PLAYER_COUNT_MAX; ++p) {
        if (StableHorse* h = aheadHorseOf(cardAhead, p)) {
            h->entry = cardAhead.entry[p];
        }
    }
    cardAhead = CardAhead{};
    return true;
}

} // namespace

// Draws the next race's card now, one race ahead, so a daily double on this card can be priced
// from the next card's book. The current card goes back on the runners as it was; the next
// one is drawn as it would have been after this race, with this card's horses counted as
// having run today. Its owners' horses pay their entry fees now, as their card is drawn.
void drawCardAhead() {
    cardAhead = CardAhead{};
    RaceKey next{};
    if (!nextRaceToday(next)) {
        return;
    }
    Runner current[RUNNER_COUNT];
    float rating[RUNNER_COUNT];
    int32_t odds[RUNNER_COUNT];
    std::memcpy(current, runners, sizeof current);
    std::memcpy(rating, runnerRating, sizeof rating);
    std::memcpy(odds, runnerOdds, sizeof odds);
    int32_t entries[PLAYER_COUNT_MAX][STABLE_SIZE];
    for (int p = 0; p < PLAYER_COUNT_MAX; ++p) {
        for (int k = 0; k < STABLE_SIZE; ++k) {
            entries[p][k] = players[p].stable[k].entry;
        }
    }
    const int32_t raceNumber = settings.raceNumber;
    const int32_t stakesRace = settings.stakesRace;
    const int32_t tolerance = balanceTolerance;
    noteTodaysRunners();
    resetCardForNextRace();
    settings.raceNumber = next.race;
    if (inStakesSeries()) {
        settings.stakesRace = next.race;
    }
    drawCardIntoRunners();

    cardAhead.present = 1;
    cardAhead.race = next;
    cardAhead.stakesRound = settings.stakesRound;
    std::memcpy(cardAhead.runners, runners, sizeof runners);
    std::memcpy(cardAhead.rating, runnerRating, sizeof rating);
    std::memcpy(cardAhead.odds, runnerOdds, sizeof odds);
    takeStableEntries(cardAhead);

    settings.raceNumber = raceNumber;
    settings.stakesRace = stakesRace;
    balanceTolerance = tolerance;
    std::memcpy(runners, current, sizeof current);
    std::memcpy(runnerRating, rating, sizeof rating);
    std::memcpy(runnerOdds, odds, sizeof odds);
    for (int p = 0; p < PLAYER_COUNT_MAX; ++p) {
        for (int k = 0; k < STABLE_SIZE; ++k) {
            players[p].stable[k].entry = entries[p][k];
        }
    }
    bugLogWritef("Race card: race %i drawn ahead", next.race);
}

CardAhead cardAhead{};

void refundFeesOfCardAhead(const CardAhead& card) {
    for (int p = 0; p < PLAYER_COUNT_MAX && card.present; ++p) {
        if (const StableHorse* h = aheadHorseOf(card, p)) {
            moveMoney(p + 1, LedgerKind::Refund, entryFee(*h));
        }
    }
}

bool dailyDoubleOnCard() {
    RaceKey next{};
    return nextRaceToday(next) && cardAhead.present && cardAhead.race == next;
}

void buildRaceCard() {
    holdFrameRate();
    if (settings.daysUntilStakes == 0 && settings.stakesRound == 0) {
        startStakesSeries();
    }
    if (settings.daysUntilStakes == 0) {
        settings.raceNumber = settings.stakesRace;
    }
    if (!takeCardAhead()) {
        drawCardIntoRunners();
    }
    settings.cardRace = settings.raceNumber;
    cardGate = {};
    ++cardsDrawn;
}

void noteTodaysRunners() {
    if (!isToday(daysRunners)) {
        daysRunners = DaysRunners{};
        daysRunners.day = settings.day;
        daysRunners.month = settings.month;
        daysRunners.year = settings.year;
    }
    for (const Runner& r : runners) {
        if (r.filled && r.fileNumber >= 1 && r.fileNumber <= N) {
            daysRunners.ran[r.fileNumber] = true;
        }
    }
}

bool sitsOutToday(int n) {
    if (restingReleased || n < 1 || n > N || !isToday(daysRunners) || !daysRunners.ran[n]) {
        return false;
    }
    if (!resting[n]) {
        resting[n] = true;
        ++restingCount;
    }
    // Every number is on the card, unreadable or resting: the pool cannot fill the card
    // without the day's runners.
    if (exhausted + restingCount >= N) {
        restingReleased = true;
        bugLogWrite("Race card: the pool is short without today's runners; they may run again");
        return false;
    }
    return true;
}

void ensureRaceCard() {
    if (settings.cardRace != settings.raceNumber) {
        buildRaceCard();
        drawCardAhead();
    }
}

void resetCardForNextRace() {
    balanceTolerance = BalanceToleranceStart;
    firstRunnerDrawn = 0;
}

void resetRaceCard() {
    resetCardForNextRace();
    cardAhead = CardAhead{};
    cardReadCounter = 0;
    daysRunners = DaysRunners{};
    clearResting();
}
