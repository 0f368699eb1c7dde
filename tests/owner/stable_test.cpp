// SPDX-License-Identifier: GPL-3.0-or-later
// The stable's rules and its two dialogs: the price limits of "Set Price", the names and the
// stable limit of "B U Y", the purchase record, the sale that closes the gap, skill levels.
#include "data/players.h"
#include "data/settings_block.h"
#include "owner/owner_screen.h"
#include "owner/stable.h"
#include "platform/modal.h"
#include "resources/dialogs.h"
#include "shell/handlers.h"
#include "support/game_fixture.h"

#include <cstring>
#include <string>
#include <vector>

namespace {
// Puts two players in a fresh owner-mode game and drives the stable dialogs with scripted input.
// Player 1 is current, so a purchase made through the dialog must land in that player's stable;
// player 2 is there to show that nobody else is touched.
class StableTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        gameMode = MODE_OWNER;
        settings.playerCount = 2;
        settings.year = 2002;
        resetPlayersForNewGame(1);
        resetPlayersForNewGame(2);
        currentPlayer = 1;
    }

    // Runs `dialog` with the given edit text and button presses, in order; what is left open
    // when they run out is cancelled.
    void runWith(const char* dialog, std::vector<ModalAction> actions) {
        // The responder answers every modal request raised while the dialog runs, not just the
        // first. Only a dialog receives the scripted actions; any other request is recorded as
        // "name: text" in the order shown, which is why the expected messages below begin with
        // "Price: " or "Characters: ". The action list is captured by value, so the responder does
        // not depend on this call's parameter staying alive.
        setModalResponder([this, actions](const ModalRequest& request) {
            shown.push_back(request);
            ModalAnswer answer;
            if (request.kind == ModalKind::Dialog) {
                answer.actions = actions;
            } else {
                messages.push_back(request.name + ": " + request.text);
            }
            return answer;
        });
        runDialog(dialog, gameDialogProc);
    }
    // Only fills in the edit control; the dialog acts on the text when a later press follows in
    // the same list.
    static ModalAction text(int id, const std::string& value) {
        return {ModalAction::SetText, id, value};
    }
    static ModalAction press(int id) { return {ModalAction::Press, id, ""}; }
};

// The part before the first colon is the request's name, joined on by runWith, and the rest is its
// text.
const char PriceMessage[] = "Price: Please enter a value between $15,000 and $300,000";

// An accepted case must hold a plain number that fits an int, because the test converts it with
// std::stoi. Refused cases never reach that conversion, so they may hold text or a number far too
// large for it.
struct PriceCase {
    const char* typed;
    bool accepted;
};

class PriceDialog : public StableTest, public ::testing::WithParamInterface<PriceCase> {};

// A refused price leaves the old one and the dialog open: a valid price typed next still takes.
TEST_P(PriceDialog, AcceptsOnlyPricesWithinTheLimits) {
    const PriceCase& c = GetParam();
    buyPrice = 40000;
    // The script ends after one press. If the price is refused, the dialog is still open at that
    // point and gets cancelled, so the old 40000 must survive both the refusal and the cancel.
    runWith("BUYPRICE_DIALOG", {text(IDC_PRICE, c.typed), press(IDC_SET_PRICE)});
    if (c.accepted) {
        EXPECT_EQ(buyPrice, std::stoi(c.typed));
        EXPECT_TRUE(messages.empty());
        return;
    }
    EXPECT_EQ(buyPrice, 40000);
    ASSERT_EQ(messages, std::vector<std::string>{PriceMessage});

    messages.clear();
    // Both prices go into one run of the dialog. Reaching 50000 with exactly one message shows
    // that the refusal kept the dialog open and that the second price passed without complaint.
    runWith("BUYPRICE_DIALOG", {text(IDC_PRICE, c.typed), press(IDC_SET_PRICE),
                                text(IDC_PRICE, "50000"), press(IDC_SET_PRICE)});
    EXPECT_EQ(buyPrice, 50000);
    EXPECT_EQ(messages.size(), 1u);
}

// Both limits are themselves valid, and one dollar beyond either is refused. "25000abc" begins
// with a price inside the range, so a parser that stops at the first letter would wrongly accept
// it; the last case does not fit in 32 bits.
INSTANTIATE_TEST_SUITE_P(Limits, PriceDialog,
                         ::testing::Values(PriceCase{"15000", true}, PriceCase{"300000", true},
                                           PriceCase{"14999", false}, PriceCase{"300001", false},
                                           PriceCase{"-25000", false}, PriceCase{"", false},
                                           PriceCase{"twenty thousand", false},
                                           PriceCase{"25000abc", false},
                                           PriceCase{"99999999999999", false}));

// 20000 is a valid price, so only the cancel can explain why the old price stays and no message
// appears.
TEST_F(StableTest, CancellingThePriceDialogChangesNothing) {
    buyPrice = 40000;
    runWith("BUYPRICE_DIALOG", {text(IDC_PRICE, "20000"), press(IDC_CANCEL)});
    EXPECT_EQ(buyPrice, 40000);
    EXPECT_TRUE(messages.empty());
}

// The refusal must be tested for null before it is made into a std::string, which is why the test
// returns early for names that are bought.
struct NameCase {
    std::string name;
    const char* refusal; // the message, or nullptr when the horse is bought
};

class BuyDialog : public StableTest, public ::testing::WithParamInterface<NameCase> {};

const char TooLongOrShort[] = "Characters: Your horse name is too long or too short. Please make "
                              "sure you have between 1 and 20 characters.";
// Shared by two different causes: a control character such as a tab, and bytes that do not form a
// complete UTF-8 character.
const char NotDrawable[] = "Characters: Your horse name can only use letters, numbers, spaces "
                           "and punctuation: no control characters.";
// "é" twenty times.
const std::string TwentyAccents =
    "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
    "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9";
// Length is judged twice, in characters and in the room the name takes. Twenty accented letters
// pass the first check, but at two bytes each they need forty bytes and fail the second.
const char TooWide[] = "Characters: Your horse name is too long: its letters take more room "
                       "than a name may hold. Please use fewer of them.";

// A refused name buys nothing and keeps the dialog open for another name.
TEST_P(BuyDialog, TakesNamesOfOneToTwentyDrawableCharacters) {
    const NameCase& c = GetParam();
    buyPrice = 25000;
    // The second name is always in the script. After an accepted name the dialog has closed and
    // the rest goes unused, so the stable holds one horse; after a refusal the same two actions
    // buy "Second Try". Either way one purchase of 25000 leaves 10000, which means the player
    // starts with 35000.
    runWith("HORSE_CREATE_DIALOG", {text(IDC_HORSE_NAME, c.name), press(IDC_BUY),
                                    text(IDC_HORSE_NAME, "Second Try"), press(IDC_BUY)});
    const Player& p = player(1);
    if (!c.refusal) {
        EXPECT_TRUE(messages.empty());
        ASSERT_EQ(p.stableCount, 1);
        EXPECT_EQ(std::string(p.stable[0].name), c.name);
        EXPECT_EQ(p.money, 10000);
        return;
    }
    EXPECT_EQ(messages, std::vector<std::string>{c.refusal});
    ASSERT_EQ(p.stableCount, 1);
    EXPECT_EQ(std::string(p.stable[0].name), "Second Try");
    EXPECT_EQ(p.money, 10000); // only the second name bought
}

// The character limit is met exactly by "Twenty Characters Ok" with 20 and missed by "Twenty One
// Characters" with 21. "Broken" ends in a lone lead byte whose continuation byte never comes.
INSTANTIATE_TEST_SUITE_P(Names, BuyDialog,
                         ::testing::Values(NameCase{"A", nullptr},
                                           NameCase{"Twenty Characters Ok", nullptr},
                                           NameCase{"", TooLongOrShort},
                                           NameCase{"Twenty One Characters", TooLongOrShort},
                                           NameCase{"Caf\xc3\xa9 Racer", nullptr},
                                           NameCase{"Tab\there", NotDrawable},
                                           NameCase{"Broken \xc3", NotDrawable},
                                           // Twenty characters, forty bytes.
                                           NameCase{TwentyAccents, TooWide}));

// A point in each attribute costs $3,000 and the fraction is dropped: 100000 / 3000 = 33.3, so all
// three start at 33. The player holds one dollar more than the price, and that dollar must remain.
TEST_F(StableTest, AHorseBoughtForAHundredThousandStartsAtThirtyThree) {
    player(1).money = 100001;
    buyPrice = 100000;
    settings.year = 2005;
    runWith("HORSE_CREATE_DIALOG", {text(IDC_HORSE_NAME, "Centurion"), press(IDC_BUY)});
    const Player& p = player(1);
    ASSERT_EQ(p.stableCount, 1);
    const StableHorse& h = p.stable[0];
    EXPECT_EQ(p.money, 1);
    EXPECT_EQ(h.price, 100000);
    EXPECT_EQ(h.speed, 33);
    EXPECT_EQ(h.acceleration, 33);
    EXPECT_EQ(h.endurance, 33.0f);
    EXPECT_EQ(skillLevel(h), 3); // 26..35 is level 3
    EXPECT_EQ(h.wins + h.places + h.shows + h.races + h.specialty, 0);
    EXPECT_EQ(h.schedDay, 0);
    EXPECT_EQ(h.schedMonth, 0);
    EXPECT_EQ(h.schedRace, 0);
    EXPECT_EQ(h.schedYear, 2005); // the year commands count from this year
    EXPECT_EQ(nextRaceLabel(h), "Unscheduled");
    EXPECT_EQ(player(2).stableCount, 0); // the current player's stable only
}

TEST_F(StableTest, TheEleventhHorseIsRefusedAfterItsNameWithTheMoneyKept) {
    Player& p = player(1);
    // Ten horses at 15000 use up 150000, so 850000 is left and the eleventh can only be refused
    // for the limit, not for lack of money.
    p.money = 1000000;
    buyPrice = 15000;
    for (int k = 0; k < 10; ++k) {
        runWith("HORSE_CREATE_DIALOG",
                {text(IDC_HORSE_NAME, "Horse " + std::to_string(k)), press(IDC_BUY)});
    }
    ASSERT_EQ(p.stableCount, 10);
    ASSERT_TRUE(messages.empty());
    const int32_t money = p.money;
    // A second press would repeat the message if the dialog had stayed open.
    runWith("HORSE_CREATE_DIALOG",
            {text(IDC_HORSE_NAME, "Eleven"), press(IDC_BUY), press(IDC_BUY)});
    EXPECT_EQ(messages, std::vector<std::string>{
                            "Horse Limit: You are only allowed to own 10 horses at once."});
    EXPECT_EQ(p.money, money);
    EXPECT_EQ(p.stableCount, 10);
    EXPECT_EQ(std::string(p.stable[9].name), "Horse 9");
}

TEST_F(StableTest, SellingTheSecondOfThreeClosesTheGapAtItsSalePrice) {
    Player& p = player(1);
    p.money = 1000000;
    for (const char* name : {"First", "Second", "Third"}) {
        // 60000 buys 20 points in each attribute, the two 20s that the sale price below counts on.
        buyStableHorse(p, name, std::strcmp(name, "Second") == 0 ? 60000 : 20000);
    }
    p.stable[1].wins = 7;   // no form yet: too few races
    p.stable[1].speed = 90; // trained: worth (90 + 20 + 20) / 3 points of $3,000
    // Marks the third horse's schedule, to show that the whole record moves up and not just the
    // name.
    p.stable[2].schedDay = 4;
    const int32_t money = p.money;
    // Rows count from 1 here, so row 2 is stable[1]. The three attributes average 130 / 3 points,
    // worth $130,000, and the buyer's tenth leaves 117000.
    ASSERT_TRUE(sellStableHorse(p, 2));
    EXPECT_EQ(p.money, money + 117000);
    ASSERT_EQ(p.stableCount, 2);
    EXPECT_EQ(std::string(p.stable[0].name), "First");
    EXPECT_EQ(std::string(p.stable[1].name), "Third");
    EXPECT_EQ(p.stable[1].schedDay, 4);
    // The last row must match an empty record byte for byte once the third horse has moved up; a
    // leftover copy there would be a horse that the count does not cover.
    StableHorse empty{};
    EXPECT_EQ(std::memcmp(&p.stable[2], &empty, sizeof empty), 0);

    EXPECT_FALSE(sellStableHorse(p, 3)); // an empty row sells nothing
    EXPECT_FALSE(sellStableHorse(p, 0));
    EXPECT_EQ(p.stableCount, 2);
    EXPECT_EQ(p.money, money + 117000);
}

// The sale price comes from what the horse is now, never from what it cost: its values at $3,000
// a point, a tenth off a year of age, its form from its third race, less the buyer's tenth.
struct SaleCase {
    const char* what;
    int32_t price, value; // value: speed, acceleration and endurance alike
    int32_t races, firstThree;
    int32_t boughtDay, boughtMonth, boughtYear;
    int32_t day, month, year;
    int32_t sale;
};

// A new horse with 8 in each attribute is worth 8 * 3000 = 24000, and 21600 after the buyer's
// tenth. A year of age takes another tenth: 21600 * 0.9 = 19440. Six top-three finishes in ten
// races raise the 21600 by 15 percent to 24840, and none in ten lowers it by 15 percent to 18360.
TEST(SalePrice, ComesFromTheHorsesWorthAgeAndFormLessTheBuyersMargin) {
    // A year counts 13 * 31 = 403 days, so day 31 of month 13 is 402 days after day 1 of month 1
    // and costs slightly less than a full tenth, giving 19445 instead of 19440. Age can bring the
    // price down to 0 but not below, and the huge horse ends at nine tenths of 2,000,000,000.
    const SaleCase cases[] = {
        {"sold the day it was bought", 25000, 8, 0, 0, 5, 3, 2002, 5, 3, 2002, 21600},
        {"the price paid counts for nothing", 300000, 8, 0, 0, 5, 3, 2002, 5, 3, 2002, 21600},
        {"trained up", 25000, 40, 0, 0, 5, 3, 2002, 5, 3, 2002, 108000},
        {"one year later to the day", 25000, 8, 0, 0, 5, 3, 2002, 5, 3, 2003, 19440},
        {"a year is 13 months of 31 days", 25000, 8, 0, 0, 1, 1, 2002, 31, 13, 2002, 19445},
        {"good form: six of ten in the first three", 25000, 8, 10, 6, 5, 3, 2002, 5, 3, 2002,
         24840},
        {"poor form: none of ten", 25000, 8, 10, 0, 5, 3, 2002, 5, 3, 2002, 18360},
        {"two races are no form yet", 25000, 8, 2, 2, 5, 3, 2002, 5, 3, 2002, 21600},
        {"older than ten years", 100000, 33, 0, 0, 1, 1, 2002, 1, 1, 2030, 0},
        {"a date before the purchase counts as none", 25000, 8, 0, 0, 9, 9, 2005, 1, 1, 2002,
         21600},
        {"a purchase date not known counts as today", 25000, 8, 0, 0, 0, 0, 0, 9, 9, 2009, 21600},
        {"damaged values are worth nothing", 25000, -50, 0, 0, 5, 3, 2002, 5, 3, 2002, 0},
        {"a huge horse stays within the money limit", 300000, 2000000000, 0, 0, 1, 1, 2002, 1, 1,
         2002, 1800000000},
    };
    for (const SaleCase& c : cases) {
        StableHorse h{};
        h.price = c.price;
        h.speed = h.acceleration = c.value;
        h.endurance = static_cast<float>(c.value);
        h.races = c.races;
        // All top-three finishes are entered as wins; places and shows stay 0.
        h.wins = c.firstThree;
        h.boughtDay = c.boughtDay;
        h.boughtMonth = c.boughtMonth;
        h.boughtYear = c.boughtYear;
        EXPECT_EQ(salePrice(h, c.day, c.month, c.year), c.sale) << c.what;
    }
}

TEST_F(StableTest, AHorseIsBoughtOnTodaysDate) {
    settings.day = 17;
    settings.month = 12;
    settings.year = 2004;
    Player& p = player(1);
    p.money = 100000;
    buyStableHorse(p, "Dated", 20000);
    EXPECT_EQ(p.stable[0].boughtDay, 17);
    EXPECT_EQ(p.stable[0].boughtMonth, 12);
    EXPECT_EQ(p.stable[0].boughtYear, 2004);
    settings.year = 2005;
    // Without a date the sale price uses the one in the settings, so moving the year on ages the
    // horse. 20000 buys 6 whole points, worth 18000; two tenths in turn give 16200 and then 14580.
    EXPECT_EQ(salePrice(p.stable[0]), 14580); // $18,000 of values, a year older, less a tenth
}

TEST_F(StableTest, MoneyNeverWrapsOnASale) {
    Player& p = player(1);
    p.money = 1000000;
    buyStableHorse(p, "Dear", 300000);
    // Only 647 below the largest int32_t, while the horse sells for 270000. The sum must stop at
    // 2147483647, since a wrapped one would turn negative.
    p.money = 2147483000;
    ASSERT_TRUE(sellStableHorse(p, 1));
    EXPECT_EQ(p.money, 2147483647);
}

struct LevelCase {
    int32_t speed, acceleration;
    float endurance;
    int32_t level;
};

// Cases sit in pairs on either side of a level's edge. 46, 45 and 46 average 45.67, which is cut
// to 45 and stays at level 4; rounding would make it 5. Level 1 reaches down to 0 and level 10 has
// no upper edge.
TEST(SkillLevel, FollowsTheTruncatedMeanOfTheThreeAttributes) {
    for (const LevelCase& c :
         {LevelCase{5, 5, 5.0f, 1}, LevelCase{15, 15, 15.9f, 1}, LevelCase{16, 16, 16.0f, 2},
          LevelCase{25, 25, 25.9f, 2}, LevelCase{26, 26, 26.0f, 3}, LevelCase{35, 35, 35.9f, 3},
          LevelCase{36, 36, 36.0f, 4}, LevelCase{46, 45, 46.0f, 4}, LevelCase{46, 46, 46.0f, 5},
          LevelCase{95, 95, 95.9f, 9}, LevelCase{96, 96, 96.0f, 10},
          LevelCase{100, 100, 100.0f, 10}, LevelCase{180, 150, 210.5f, 10},
          LevelCase{0, 0, 0.0f, 1}}) {
        StableHorse h{};
        h.speed = c.speed;
        h.acceleration = c.acceleration;
        h.endurance = c.endurance;
        EXPECT_EQ(skillLevel(h), c.level) << c.speed << " " << c.acceleration << " " << c.endurance;
        // The fee follows the level at 500 each, so it runs from 500 to 5000.
        EXPECT_EQ(entryFee(h), 500 * c.level);
    }
}
} // namespace

// The fault seen: a $30,000 horse showed "Skill Level 1 of 10". The level shown is where the
// price puts it in the pool, a level for each tenth of the pool it beats.
TEST_F(StableTest, TheSkillShownIsWhereThePriceStandsInThePool) {
    // These levels differ from skillLevel's fixed scale: $30,000 buys 10 points in each attribute,
    // level 1 there but level 6 here. They do not rise evenly with price either, as 25000 and
    // 30000 share a level.
    const struct {
        int32_t price;
        int32_t level;
    } cases[] = {{15000, 3},  {25000, 6},  {30000, 6},  {60000, 7},
                 {100000, 8}, {200000, 9}, {300000, 10}};
    for (const auto& c : cases) {
        Player& p = player(1);
        // Emptying the stable makes each purchase land in stable[0], the row checked below. The
        // money equals the price exactly, so the purchase must also succeed when it leaves
        // nothing.
        p.stableCount = 0;
        p.money = c.price;
        ASSERT_EQ(buyStableHorse(p, "Scale", c.price), Purchase::Bought);
        EXPECT_EQ(poolSkillLevel(p.stable[0]), c.level) << "$" << c.price;
    }

    // 400 points is four times what the top price of 300000 buys, yet the level stops at 10. A
    // horse with no points at all still shows level 1, not 0.
    StableHorse trained{};
    trained.speed = trained.acceleration = 400;
    trained.endurance = 400.0f;
    EXPECT_EQ(poolSkillLevel(trained), 10);
    EXPECT_EQ(poolSkillLevel(StableHorse{}), 1);
}
