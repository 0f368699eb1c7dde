// SPDX-License-Identifier: GPL-3.0-or-later
// The long run: whole race days of an owner game played headless on the fixed clock through
// the real screens, with a bettor on every race and owners who buy, schedule and sell, the
// game closed and continued every few days, killed now and then (as kill -9 would: no save at
// the quit) on the betting screen with its tickets, in a race or on its results and
// continued, and the game's files checked after every race.
//
//   soak DAYS [--seed N] [--players N] [--restart-every DAYS] [--kill-every RACES] [--keep]
//
// After a kill, Continue must take the game up as last saved: on the betting screen, the card
// and every ticket as placed; in a race or on its results, the results of that race run from
// its seed to the order it would have had, every bankroll as the tickets left it (no stake
// given back). Both only while the saved card is of the race the calendar of settings.stn is
// on; otherwise the card is gone and its stakes come back.
//
// Every player bets on every race; now and then one also takes an exotic ticket or a daily
// double. Most races are skipped (one in ten after a stretch of fast-forward), one in twenty
// fast-forwarded and one in twenty watched whole. After every race: no
// bankroll below 0 or above the money limit; every pool file nine lines with its name
// unchanged; settings.stn reading back to the block last saved; game.sav reading back to the
// players as they are; history.txt and hall.txt their last whole saves (every seventh history
// and fifth hall save is cut short before its rename, as a kill there would), the history the
// runs in memory; every statement summing to its bankroll's change; no error message shown. Prints
// a line a race day and the figures at the end; exits 1 when a check failed.
#include "betting/bets.h"
#include "betting/exotic_tickets.h"
#include "betting/exotics.h"
#include "data/atomic_file.h"
#include "data/calendar.h"
#include "data/day_ledger.h"
#include "data/game_state.h"
#include "data/hall_of_fame.h"
#include "data/horse_file.h"
#include "data/money.h"
#include "data/players.h"
#include "data/race_history.h"
#include "data/saved_game.h"
#include "data/settings_block.h"
#include "data/settings_file.h"
#include "data/text_file.h"
#include "platform/input.h"
#include "platform/paths.h"
#include "platform/random.h"
#include "race/book.h"
#include "race/race.h"
#include "resources/dialogs.h"
#include "resources/menus.h"
#include "shell/continue_game.h"
#include "shell/reset.h"
#include "support/headless_player.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
// Where the screens are pressed (logical pixels, the centres of their controls).
constexpr int SettingsAt[2] = {15, 262};
constexpr int SimModeAt[2] = {203, 352};
constexpr int OptionsOkAt[2] = {561, 554};
constexpr int StableAt[2] = {628, 553};
constexpr int SetPriceAt[2] = {232, 529};
constexpr int BuyAt[2] = {232, 559};
constexpr int SellAt[2] = {342, 559};
constexpr int OwnerOkAt[2] = {561, 539};
constexpr int MenuOkAt[2] = {171, 554};
constexpr int ResultsOkAt[2] = {411, 539};
constexpr int ContinueAt[2] = {47, 260};
constexpr int StableRowX = 200;
int stableRowY(int k) {
    return 245 + 25 * (k - 1);
}

struct Options {
    int days = 2;
    uint32_t seed = 1;
    int players = 3;
    int restartEvery = 3;
    int killEvery = 7;
    bool keep = false;
};

struct Figures {
    int days = 0;
    int races = 0;
    int watched = 0;
    int fastForwarded = 0;
    int skipped = 0;
    int series = 0;
    int restarts = 0;
    int kills = 0;
    int killsOnAStaleCalendar = 0;
    int bets = 0;
    int exotics = 0;
    int doubles = 0;
    int purchases = 0;
    int sales = 0;
    int schedules = 0;
    int checks = 0;
    int failures = 0;
};

std::string bytesOf(const fs::path& path) {
    std::string bytes;
    readWholeFile(path.string(), SavedGameBytesMax, bytes);
    return bytes;
}

// The first line where two saved games differ, for the report.
std::string firstDifference(const std::string& a, const std::string& b) {
    std::size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) {
        ++at;
    }
    const std::size_t start = a.rfind('\n', at == 0 ? 0 : at - 1);
    const std::size_t from = start == std::string::npos ? 0 : start + 1;
    auto lineAt = [from](const std::string& s) {
        return s.substr(from, s.find('\n', from) - from);
    };
    return "\"" + lineAt(a) + "\" became \"" + lineAt(b) + "\"";
}

int lineCount(const std::string& bytes) {
    int lines = 0;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t end = bytes.find('\n', at);
        ++lines;
        at = end == std::string::npos ? bytes.size() : end + 1;
    }
    return lines;
}

class Soak {
  public:
    explicit Soak(const Options& options) : options_(options), rng_(options.seed) {}

    int run();

  private:
    HeadlessPlayer& game() { return *game_; }
    bool in(int32_t state) const { return gameState == state; }
    void fail(const std::string& what) {
        ++figures_.failures;
        std::printf("FAILED after race %i (%i/%i/%i race %i): %s\n", figures_.races, settings.day,
                    settings.month, settings.year, settings.raceNumber, what.c_str());
    }
    int roll(int n) { return static_cast<int>(rng_() % static_cast<uint32_t>(n)); }

    bool boot();
    void answerStandingWindows();
    void setSimMode(bool on);
    void ownersTurn();
    void ownerActs(int number);
    void scheduleHorse(int row);
    void betEveryone();
    void exoticsForSome();
    // Passes until `done` holds or `seconds` of real time have gone: the screens that wait for
    // the book's thread take as long as a loaded machine makes them, not a number of passes.
    bool waitFor(const std::function<bool()>& done, double seconds);
    // Where a kill of this race falls.
    enum class Kill { None, Betting, Race, Results };
    bool runRace(Kill kill = Kill::None);
    bool leaveResults();
    void checkAfterRace();
    void restart();
    // Kills the game on the screen it is on and continues it; true when the saved card stood
    // (the calendar was its race).
    bool killAndContinue(Kill where);

    Options options_;
    std::mt19937 rng_;
    std::unique_ptr<HeadlessPlayer> game_;
    Figures figures_;
    fs::path folder_;
    std::string poolNames_[HorsePoolSize + 1];
    SettingsBlock savedSettings_{};
    bool settingsSaved_ = false;
    std::string savedGame_;
    // The last whole writes of history.txt and hall.txt, and the writes cut short as a writer
    // killed between the temporary file and the rename would leave them.
    std::string savedHistory_;
    std::string savedHall_;
    int historyWrites_ = 0;
    int hallWrites_ = 0;
    int cutWrites_ = 0;
    size_t messagesSeen_ = 0;
    int horsesNamed_ = 0;
    int32_t racePlaces_[RUNNER_COUNT] = {}; // the order of the race a kill falls in
};

bool Soak::boot() {
    game_ = std::make_unique<HeadlessPlayer>();
    game().listenFrameByFrame = true;
    answerStandingWindows();
    if (!game().boot()) {
        return false;
    }
    // The stakes notices and the series' reset notice wait for S and C: always down.
    game().holdKey(KEY_S, true);
    game().holdKey(KEY_C, true);
    messagesSeen_ = game().messages.size();
    return true;
}

// The End of Day (now and then a "Restart" of the bankrolls) and the stakes final's OK.
void Soak::answerStandingWindows() {
    game().standingAnswer = [this](const ModalRequest& request, ModalAnswer& reply) {
        if (request.kind != ModalKind::Dialog) {
            return false;
        }
        if (request.name == "C_R_E_DIALOG") {
            const int button = roll(12) == 0 ? IDC_RESTART : IDC_SAVE_CONTINUE;
            reply.actions = {{ModalAction::Press, button, ""}};
            return true;
        }
        if (request.name == "GAME_END_OK") {
            ++figures_.series;
            reply.actions = {{ModalAction::Press, IDC_GAME_END_OK, ""}};
            return true;
        }
        return false;
    };
}

// Sim Mode through the options screen. It is on for most races (the short post time); off for
// the last race of a day, whose End of Day (with its high scores and its save of settings.stn)
// only comes outside Sim Mode; the stakes series switches it off by itself.
void Soak::setSimMode(bool on) {
    if ((simMode != 0) == on || !in(STATE_BETTING)) {
        return;
    }
    game().runUntil([] { return postStartDelay == 0 || gameState != STATE_BETTING; }, 200);
    if (!in(STATE_BETTING)) {
        return;
    }
    game().click(SettingsAt[0], SettingsAt[1]);
    if (!in(STATE_OPTIONS)) {
        return;
    }
    game().click(SimModeAt[0], SimModeAt[1]);
    game().click(OptionsOkAt[0], OptionsOkAt[1]);
}

void Soak::scheduleHorse(int row) {
    const StableHorse& horse = player(currentPlayer).stable[row - 1];
    int32_t day = settings.day;
    int32_t month = settings.month;
    int32_t year = settings.year;
    nextCalendarDay(day, month, year);
    int menuMonth = 0;
    for (int m = 1; m <= 12; ++m) {
        if (MENU_MONTH_NUMBER[m] == month) {
            menuMonth = m;
        }
    }
    if (menuMonth == 0) {
        return; // the month without a name has no menu entry
    }
    std::vector<uint32_t> commands = {IDM_RACE[roll(10) + 1], IDM_DAY[day], IDM_MONTH[menuMonth]};
    for (int32_t y = horse.schedYear; y < year; ++y) {
        commands.push_back(IDM_NEXT_YEAR);
    }
    const uint32_t specialties[3] = {IDM_SPEED, IDM_ACCELERATION, IDM_ENDURANCE};
    commands.push_back(specialties[roll(3)]);
    game().click(StableRowX, stableRowY(row));
    for (uint32_t command : commands) {
        if (!in(STATE_OWNER)) {
            return;
        }
        game().answerChoice("SET_DATE_MENU", command);
        game().rightClick(StableRowX, stableRowY(row));
    }
    game().script.erase("SET_DATE_MENU");
    ++figures_.schedules;
}

// One owner at the stable: buys now and then, schedules one horse for tomorrow, sells now and
// then once the stable is large.
void Soak::ownerActs(int number) {
    if (options_.players > 1) {
        game().click(playerIconX(number), PlayerIconY);
    }
    Player& owner = player(number);
    // A price the owner can pay and still bet with, up to $60,000.
    const int32_t spare = std::min<int32_t>(owner.money - 5000, 60000);
    const int price = 15000 + 1000 * roll(std::max(1, spare / 1000 - 14));
    if (in(STATE_OWNER) && owner.stableCount < STABLE_SIZE && spare >= 15000 && roll(2) == 0) {
        const int before = owner.stableCount;
        ModalAnswer priced;
        priced.actions = {{ModalAction::SetText, IDC_PRICE, std::to_string(price)},
                          {ModalAction::Press, IDC_SET_PRICE, ""}};
        game().answer("BUYPRICE_DIALOG", priced);
        game().click(SetPriceAt[0], SetPriceAt[1]);
        ModalAnswer named;
        named.actions = {
            {ModalAction::SetText, IDC_HORSE_NAME, "Soak Runner " + std::to_string(++horsesNamed_)},
            {ModalAction::Press, IDC_BUY, ""}};
        game().answer("HORSE_CREATE_DIALOG", named);
        game().click(BuyAt[0], BuyAt[1]);
        game().script.erase("BUYPRICE_DIALOG");
        game().script.erase("HORSE_CREATE_DIALOG");
        figures_.purchases += owner.stableCount - before;
    }
    if (in(STATE_OWNER) && owner.stableCount > 0 && roll(2) == 0) {
        scheduleHorse(roll(owner.stableCount) + 1);
    }
    if (in(STATE_OWNER) && owner.stableCount >= 2 && roll(3) == 0) {
        const int before = owner.stableCount;
        game().click(StableRowX, stableRowY(roll(owner.stableCount) + 1));
        game().yesNoAnswer = MODAL_YES;
        game().click(SellAt[0], SellAt[1]);
        figures_.sales += before - owner.stableCount;
    }
}

void Soak::ownersTurn() {
    if (!in(STATE_BETTING) || gameMode != MODE_OWNER) {
        return;
    }
    game().click(StableAt[0], StableAt[1]);
    for (int n = 1; n <= options_.players && in(STATE_OWNER); ++n) {
        ownerActs(n);
    }
    if (in(STATE_OWNER)) {
        game().click(OwnerOkAt[0], OwnerOkAt[1]);
    }
    if (in(STATE_MAIN_MENU)) {
        game().click(MenuOkAt[0], MenuOkAt[1]);
    }
}

// The bettor: every player on every race, a horse, a kind and a twentieth of the bankroll
// (a quarter now and then on a stakes day, where no limit holds), as the seed draws them.
void Soak::betEveryone() {
    const int kinds[3] = {IDC_BET_WIN, IDC_BET_PLACE, IDC_BET_SHOW};
    for (int n = 1; n <= options_.players && in(STATE_BETTING); ++n) {
        const int32_t money = player(n).money;
        if (money < MinimumStake) {
            continue;
        }
        int64_t amount = money / 20;
        if (settings.daysUntilStakes == 0 && roll(4) == 0) {
            amount = money / 4;
        }
        amount = std::max<int64_t>(amount, MinimumStake);
        game().placeBet(n, roll(RUNNER_COUNT) + 1, kinds[roll(3)], std::to_string(amount));
        ++figures_.bets;
    }
}

// Exotic tickets as the bet slip places them: now and then a player takes an exacta, a
// quinella, a trifecta or a superfecta (boxed or straight) on horses the seed draws, and a
// daily double when the card offers one. A refusal (no price, the bankroll, the ticket limit)
// places nothing and is not counted.
void Soak::exoticsForSome() {
    if (!in(STATE_BETTING)) {
        return;
    }
    const ExoticBook* book = waitForExoticBook();
    if (!book) {
        return;
    }
    for (int n = 1; n <= options_.players; ++n) {
        const int32_t money = player(n).money;
        if (money < 200 || roll(3) != 0) {
            continue;
        }
        const bool daily = dailyDoubleOnCard() && roll(2) == 0;
        const ExoticBook* next = daily ? waitForAheadExoticBook() : nullptr;
        ExoticSlip slip{};
        slip.type = daily ? ExoticType::DailyDouble : static_cast<ExoticType>(1 + roll(4));
        slip.box = !daily && roll(2) == 0;
        const int picks = exoticPicks(slip.type);
        int order[RUNNER_COUNT];
        for (int i = 0; i < RUNNER_COUNT; ++i) {
            order[i] = i + 1;
        }
        for (int i = RUNNER_COUNT - 1; i > 0; --i) {
            std::swap(order[i], order[roll(i + 1)]);
        }
        for (int k = 0; k < picks; ++k) {
            slip.picks[k] = daily && k == 1 ? roll(RUNNER_COUNT) + 1 : order[k];
        }
        slip.picked = picks;
        const int64_t stake = std::max<int64_t>(MinimumStake, money / 400);
        if (placeExoticFor(n, *book, slip, stake, next) == ExoticOutcome::Accepted) {
            ++(daily ? figures_.doubles : figures_.exotics);
        }
    }
}

bool Soak::waitFor(const std::function<bool()>& done, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (!game().frame() || std::chrono::steady_clock::now() > deadline) {
            return done();
        }
    }
    return true;
}

// Out to the track and the race: skipped at the gate mostly, fast-forwarded or watched whole
// (the camera moved now and then) for some. True once the results are shown.
bool Soak::runRace(Kill kill) {
    if (in(STATE_BETTING)) {
        game().goToTrack();
    }
    if (!waitFor([] { return raceRunning != 0; }, 120)) {
        fail("the race did not start");
        return false;
    }
    if (kill == Kill::Race || kill == Kill::Results) {
        // The order the race will have, from a copy of it at the gate.
        RaceState race = liveRace;
        RaceField field;
        std::memcpy(field, runners, sizeof field);
        runRestOfRace(race, field);
        for (int i = 0; i < RUNNER_COUNT; ++i) {
            racePlaces_[i] = field[i].place;
        }
    }
    if (kill == Kill::Race) {
        game().frames(1 + roll(300));
        if (in(STATE_RACE) && !killAndContinue(Kill::Race)) {
            return runRace(); // the card was gone: a fresh one, run as any other
        }
        if (in(STATE_RESULTS)) {
            ++figures_.races;
            return true;
        }
    }
    const int kind = figures_.races % 20;
    if (kind == 4 || kind == 13) {
        if (kind == 13) {
            game().tapKey(KEY_F);
            ++figures_.fastForwarded;
        } else {
            ++figures_.watched;
        }
        for (int f = 0; f < 12000 && in(STATE_RACE); ++f) {
            if (roll(400) == 0) {
                game().tapKey(roll(2) ? KEY_LEFT : KEY_RIGHT);
            } else {
                game().frame();
            }
        }
    } else {
        if (kind % 10 == 9) {
            game().tapKey(KEY_F);
            game().frames(100 + roll(400));
        }
        game().tapKey(KEY_K);
        ++figures_.skipped;
    }
    if (!in(STATE_RESULTS)) {
        fail("the race did not end on the results screen (state " + std::to_string(gameState) +
             ")");
        return false;
    }
    if (kill == Kill::Results) {
        game().frames(roll(10));
        if (in(STATE_RESULTS) && !killAndContinue(Kill::Results)) {
            return runRace();
        }
    }
    ++figures_.races;
    return true;
}

bool Soak::killAndContinue(Kill where) {
    SavedGame saved;
    std::string problem;
    if (!parseSavedGame(bytesOf(savedGamePath()), saved, problem)) {
        fail("game.sav does not read at the kill: " + problem);
        return false;
    }
    std::string names[RUNNER_COUNT];
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        names[i] = runners[i].name;
    }
    const RaceKey race{settings.raceNumber, settings.day, settings.month, settings.year};
    const SettingsBlock& stored = savedSettings_;
    const bool stands = saved.card.present && saved.card.race == race && settingsSaved_ &&
                        stored.raceNumber == race.race && stored.day == race.day &&
                        stored.month == race.month && stored.year == race.year;
    game_.reset(); // no quit, no save: the files as they are
    resetGameModules();
    ++figures_.kills;
    fixRandomSeed(options_.seed + 104729u * static_cast<uint32_t>(figures_.kills));
    if (!boot()) {
        fail("the game did not start again after a kill");
        return false;
    }
    game().click(ContinueAt[0], ContinueAt[1]);
    const char* screen = where == Kill::Betting ? "betting"
                         : where == Kill::Race  ? "race"
                                                : "results";
    if (!stands) {
        ++figures_.killsOnAStaleCalendar;
        if (!in(STATE_BETTING)) {
            fail(std::string("killed on the ") + screen + ", a card that is gone continued");
        }
        return false;
    }
    const int32_t expected = where == Kill::Betting ? STATE_BETTING : STATE_RESULTS;
    if (gameState != expected) {
        fail(std::string("killed on the ") + screen + ", Continue came to state " +
             std::to_string(gameState));
        return true;
    }
    for (int n = 1; n <= saved.playerCount; ++n) {
        const Player& was = saved.players[n - 1];
        const Player& is = player(n);
        if (is.money != was.money ||
            std::memcmp(&is.tickets, &was.tickets, sizeof is.tickets) != 0) {
            fail(std::string("killed on the ") + screen + ", " + is.name + " continued with $" +
                 std::to_string(is.money) + " and " + std::to_string(is.tickets.count) +
                 " tickets, saved with $" + std::to_string(was.money) + " and " +
                 std::to_string(was.tickets.count));
        }
    }
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        if (names[i] != runners[i].name) {
            fail(std::string("killed on the ") + screen + ", runner " + std::to_string(i + 1) +
                 " is " + runners[i].name + ", not " + names[i]);
        }
        if (where != Kill::Betting && runners[i].place != racePlaces_[i] &&
            std::count(racePlaces_, racePlaces_ + RUNNER_COUNT, racePlaces_[i]) == 1) {
            fail(std::string("killed on the ") + screen + ", runner " + std::to_string(i + 1) +
                 " finished " + std::to_string(runners[i].place) + ", not " +
                 std::to_string(racePlaces_[i]));
        }
    }
    return true;
}

// OK on the results, or the End of Day the last race of a day opens by itself after a few
// frames (the OK there is not drawn, and a click on where it would be skips the End of Day).
bool Soak::leaveResults() {
    game().frames(15);
    if (in(STATE_RESULTS)) {
        game().click(ResultsOkAt[0], ResultsOkAt[1]);
    }
    if (!waitFor([] { return gameState == STATE_BETTING; }, 120)) {
        fail("the results were not left (state " + std::to_string(gameState) + ")");
        return false;
    }
    return true;
}

void Soak::checkAfterRace() {
    ++figures_.checks;
    const int failuresBefore = figures_.failures;
    for (int n = 1; n <= settings.playerCount; ++n) {
        const Player& p = player(n);
        if (p.money < 0 || static_cast<int64_t>(p.money) > MoneyLimit) {
            fail(std::string(p.name) + "'s bankroll is $" + std::to_string(p.money));
        }
        if (p.stableCount < 0 || p.stableCount > STABLE_SIZE) {
            fail(std::string(p.name) + " owns " + std::to_string(p.stableCount) + " horses");
        }
    }
    for (int i = 1; i <= HorsePoolSize; ++i) {
        const std::string bytes = bytesOf(folder_ / "horses" / (std::to_string(i) + ".txt"));
        unsigned flaws = 0;
        HorseFile horse = parseHorseFile(bytes, &flaws);
        if (lineCount(bytes) != 9 || flaws != 0 || poolNames_[i] != horse.name ||
            repairHorseAttributes(horse, i)) {
            fail("horses/" + std::to_string(i) + ".txt: " + std::to_string(lineCount(bytes)) +
                 " lines, flaws " + std::to_string(flaws) + ", name \"" + horse.name + "\"");
        }
    }
    if (settingsSaved_) {
        SettingsBlock stored = settings;
        const std::size_t filled = decodeSettings(bytesOf(settingsFilePath()), stored);
        if (filled != sizeof stored || std::memcmp(&stored, &savedSettings_, sizeof stored) != 0) {
            fail("settings.stn does not read back to the block last saved (" +
                 std::to_string(filled) + " bytes)");
        } else if (repairSettings(stored) != 0) {
            fail("settings.stn as saved needs repairs");
        }
    }
    SavedGame saved;
    std::string problem;
    const std::string now = formatSavedGame(currentSavedGame());
    if (!parseSavedGame(bytesOf(savedGamePath()), saved, problem)) {
        fail("game.sav does not read: " + problem);
    } else if (formatSavedGame(saved) != now || savedGame_ != now) {
        fail("game.sav does not read back to the players as they are: " +
             firstDifference(now, formatSavedGame(saved)));
    }
    // The pool's past runs and the hall on disk are those of their last whole save (which a
    // save cut short leaves in place), and that save held what memory held then.
    static HorseHistory onDisk[HorseNumberLimit + 1];
    const std::string history = bytesOf(historyFilePath());
    if (!parseHistoryFile(history, onDisk, problem)) {
        fail("history.txt does not read: " + problem);
    } else if (history != savedHistory_) {
        fail("history.txt is not its last whole save: " + firstDifference(savedHistory_, history));
    } else if (historyWrites_ % 7 != 0 && history != formatHistoryFile(poolHistories)) {
        fail("history.txt does not read back to the horses' past runs: " +
             firstDifference(formatHistoryFile(poolHistories), history));
    }
    if (hallWrites_ > 0) {
        static HallOfFame hallOnDisk;
        const std::string hall = bytesOf(hallFilePath());
        if (!parseHallFile(hall, hallOnDisk, problem)) {
            fail("hall.txt does not read: " + problem);
        } else if (hall != savedHall_) {
            fail("hall.txt is not its last whole save: " + firstDifference(savedHall_, hall));
        }
    }
    // Every player's statement sums to the bankroll's change since the day began.
    for (int n = 1; n <= settings.playerCount; ++n) {
        const PlayerLedger& ledger = ledgers[n - 1];
        int64_t lines = 0;
        for (int i = 0; i < ledger.count; ++i) {
            lines += lineEffect(ledger.lines[i]);
        }
        const int64_t change = static_cast<int64_t>(player(n).money) - ledger.dayStartMoney;
        if (ledger.dayTotal != change || (ledger.count < LedgerLinesKept && lines != change)) {
            fail(std::string(player(n).name) + "'s statement sums to " + std::to_string(lines) +
                 " (total " + std::to_string(ledger.dayTotal) + "), the bankroll moved by " +
                 std::to_string(change));
        }
    }
    for (size_t m = messagesSeen_; m < game().messages.size(); ++m) {
        const std::string& message = game().messages[m];
        for (const char* title : {"error:", "Error:", "File error:", "Saved game error:",
                                  "Race history error:", "Hall of fame error:"}) {
            if (message.rfind(title, 0) == 0) {
                fail("message box: " + message);
            }
        }
    }
    messagesSeen_ = game().messages.size();
    if (figures_.failures != failuresBefore) {
        std::fflush(stdout);
    }
}

// The window closed on the betting screen (every other time the program killed there instead,
// nothing saved at the end) and the game started again: "Continue" must bring
// back the same players, mode and turn, on the calendar settings.stn holds (saved with every
// race): the same race of the same day, the same countdown to the stakes and round.
void Soak::restart() {
    const std::string before = formatSavedGame(currentSavedGame());
    const SettingsBlock& stored = savedSettings_;
    const int32_t date[7] = {
        stored.day,        stored.month,       stored.year,      stored.daysUntilStakes,
        stored.raceNumber, stored.stakesRound, stored.stakesRace};
    if (figures_.restarts % 2 == 0) {
        game().closeWindow();
        if (!game().quit()) {
            fail("the game did not quit on the window's close");
        }
    }
    game_.reset();
    resetGameModules();
    ++figures_.restarts;
    fixRandomSeed(options_.seed + 7919u * static_cast<uint32_t>(figures_.restarts));
    if (!boot()) {
        fail("the game did not start again");
        return;
    }
    if (!continueOffered()) {
        fail("the title offers no Continue");
        return;
    }
    game().click(ContinueAt[0], ContinueAt[1]);
    if (!in(STATE_BETTING)) {
        fail("Continue did not reach the betting screen");
        return;
    }
    const std::string continued = formatSavedGame(currentSavedGame());
    if (continued != before) {
        fail("the continued game has other players than the one that was closed: " +
             firstDifference(before, continued));
    }
    const int32_t after[7] = {
        settings.day,        settings.month,       settings.year,      settings.daysUntilStakes,
        settings.raceNumber, settings.stakesRound, settings.stakesRace};
    if (settingsSaved_ && std::memcmp(date, after, sizeof date) != 0) {
        fail("the continued game is not on the calendar settings.stn holds");
    }
}

int Soak::run() {
    char pattern[] = "/tmp/stridemark-soak-XXXXXX";
    if (!mkdtemp(pattern)) {
        std::perror("soak: mkdtemp");
        return 2;
    }
    folder_ = fs::path(pattern) / "stridemark";
    setGameFolder(folder_.string());
    setAssetRoot(STRIDEMARK_ASSET_DIR);
    fixRandomSeed(options_.seed);
    resetGameModules();
    // What every save wrote, as the game held it at that moment.
    setAtomicWriteHook([this](const std::string& temp) {
        if (isAtomicTempOf(temp, settingsFilePath())) {
            savedSettings_ = settings;
            settingsSaved_ = true;
        } else if (isAtomicTempOf(temp, savedGamePath())) {
            savedGame_ = formatSavedGame(currentSavedGame());
        } else if (isAtomicTempOf(temp, historyFilePath())) {
            // Every seventh save is killed before its rename: the last whole file must stay.
            if (++historyWrites_ % 7 == 0) {
                ++cutWrites_;
                return false;
            }
            savedHistory_ = formatHistoryFile(poolHistories);
        } else if (isAtomicTempOf(temp, hallFilePath())) {
            if (++hallWrites_ % 5 == 0) {
                ++cutWrites_;
                return false;
            }
            savedHall_ = formatHallFile(hallOfFame);
        }
        return true;
    });

    const auto start = std::chrono::steady_clock::now();
    if (!boot()) {
        std::printf("soak: the game did not start\n");
        return 2;
    }
    for (int i = 1; i <= HorsePoolSize; ++i) {
        poolNames_[i] =
            parseHorseFile(bytesOf(folder_ / "horses" / (std::to_string(i) + ".txt"))).name;
    }
    std::vector<std::string> names;
    for (int n = 1; n <= options_.players; ++n) {
        names.push_back(std::string("Owner ") + static_cast<char>('A' + n - 1));
    }
    if (!game().startNewGame(MODE_OWNER, names)) {
        std::printf("soak: no new game\n");
        return 2;
    }

    int32_t day = settings.day, month = settings.month, year = settings.year;
    while (figures_.days < options_.days && figures_.failures < 20) {
        game().runUntil([] { return settings.cardRace == settings.raceNumber; }, 10);
        setSimMode(settings.raceNumber != settings.racesPerDay || settings.stakesRound != 0);
        if (settings.raceNumber == 1 || settings.raceNumber == 6) {
            ownersTurn();
        }
        betEveryone();
        exoticsForSome();
        // Now and then the game is killed, on each of the three screens in turn.
        Kill kill = Kill::None;
        if (options_.killEvery > 0 &&
            figures_.races % options_.killEvery == options_.killEvery - 1) {
            static constexpr Kill order[3] = {Kill::Betting, Kill::Race, Kill::Results};
            kill = order[(figures_.races / options_.killEvery) % 3];
        }
        if (kill == Kill::Betting) {
            killAndContinue(Kill::Betting);
        }
        if (!runRace(kill) || !leaveResults()) {
            break;
        }
        checkAfterRace();
        if (settings.day != day || settings.month != month || settings.year != year) {
            ++figures_.days;
            day = settings.day, month = settings.month, year = settings.year;
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            std::printf("day %3i  %2i/%2i/%i  races %5i  series %2i  %s $%i  %.0f s\n",
                        figures_.days, day, month, year, figures_.races, figures_.series,
                        player(1).name, player(1).money, seconds);
            std::fflush(stdout);
            if (options_.restartEvery > 0 && figures_.days % options_.restartEvery == 0 &&
                figures_.days < options_.days) {
                restart();
            }
        }
    }
    game_.reset();
    setAtomicWriteHook(nullptr);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::printf("soak: %i race days, seed %u, %i owners\n", figures_.days, options_.seed,
                options_.players);
    std::printf("races %i (watched %i, fast-forwarded %i, skipped %i); stakes series completed "
                "%i; closed or killed and continued %i times at a day's start, killed and "
                "continued %i times in a day's races (%i on a calendar of another race)\n",
                figures_.races, figures_.watched, figures_.fastForwarded, figures_.skipped,
                figures_.series, figures_.restarts, figures_.kills, figures_.killsOnAStaleCalendar);
    std::printf("bets %i, exotic tickets %i, daily doubles %i, horses bought %i, sold %i, "
                "schedules %i\n",
                figures_.bets, figures_.exotics, figures_.doubles, figures_.purchases,
                figures_.sales, figures_.schedules);
    std::printf("checks after every race: %i, failures %i\n", figures_.checks, figures_.failures);
    std::printf("history and hall saves: %i and %i, %i of them cut short before the rename\n",
                historyWrites_, hallWrites_, cutWrites_);
    std::printf("time %.1f s\n", seconds);
    if (options_.keep) {
        std::printf("game folder kept: %s\n", folder_.string().c_str());
    } else {
        std::error_code ec;
        fs::remove_all(folder_.parent_path(), ec);
    }
    return figures_.failures == 0 && figures_.days >= options_.days ? 0 : 1;
}
} // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--seed" && hasValue) {
            options.seed = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        } else if (arg == "--players" && hasValue) {
            options.players = std::atoi(argv[++i]);
        } else if (arg == "--restart-every" && hasValue) {
            options.restartEvery = std::atoi(argv[++i]);
        } else if (arg == "--kill-every" && hasValue) {
            options.killEvery = std::atoi(argv[++i]);
        } else if (arg == "--keep") {
            options.keep = true;
        } else if (!arg.empty() && arg[0] != '-') {
            options.days = std::atoi(arg.c_str());
        } else {
            std::fprintf(stderr, "usage: soak DAYS [--seed N] [--players 1..4] "
                                 "[--restart-every DAYS] [--kill-every RACES] [--keep]\n");
            return 2;
        }
    }
    if (options.days < 1 || options.players < 1 || options.players > PLAYER_COUNT_MAX) {
        std::fprintf(stderr, "soak: DAYS must be at least 1 and --players 1..4\n");
        return 2;
    }
    Soak soak(options);
    return soak.run();
}
