// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog and menu templates hold the ids, texts, kinds and rectangles the game routes by.
#include "resources/dialogs.h"
#include "resources/menus.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// One row of the dialog table below. The rows are brace-initialised by position, so the order of
// these fields must match the order of the values there.
struct DialogCase {
    const char* name;
    const char* title;
    int x, y, width, height;
    int controlCount;
};

// Each row of the table runs as a separate test, so a wrong rectangle in one dialog leaves the
// results of the others readable.
class DialogTemplateTest : public ::testing::TestWithParam<DialogCase> {};

TEST_P(DialogTemplateTest, HasItsTitleFontPlaceAndSize) {
    const DialogCase& c = GetParam();
    const DialogTemplate* d = findDialogTemplate(c.name);
    // An assert, since the lines after it read through the pointer; the checks that follow are
    // expectations, so one run shows each field that differs.
    ASSERT_NE(d, nullptr) << c.name;
    EXPECT_STREQ(d->title, c.title);
    EXPECT_STREQ(d->fontFace, "MS Sans Serif");
    EXPECT_EQ(d->fontPoints, 8);
    EXPECT_EQ(d->x, c.x);
    EXPECT_EQ(d->y, c.y);
    EXPECT_EQ(d->width, c.width);
    EXPECT_EQ(d->height, c.height);
    EXPECT_EQ(d->controlCount, c.controlCount);
    // Every control lies inside the dialog, a label's wide text box excepted.
    for (int i = 0; i < d->controlCount; ++i) {
        const ControlTemplate& ctl = d->controls[i];
        EXPECT_GE(ctl.x, 0);
        EXPECT_LE(ctl.y + ctl.height, d->height) << c.name << " control " << ctl.id;
        // Labels are let off the right edge because their text box may be wider than the dialog:
        // the end-of-day text starts at 30 and is 255 wide, so it ends at 285 in a dialog 234
        // wide. Its bottom, 5 + 32 = 37, still has to fit the height of 117.
        if (ctl.kind != ControlKind::Static) {
            EXPECT_LE(ctl.x + ctl.width, d->width) << c.name << " control " << ctl.id;
        }
    }
}

// The dialog's name doubles as the test's name. GoogleTest takes only letters, digits and
// underscores there and wants each name once, so a dialog can have just one row.
INSTANTIATE_TEST_SUITE_P(
    EveryDialog, DialogTemplateTest,
    ::testing::Values(
        DialogCase{"GET_1_NAME_DIALOG", "Enter Player Names", 220, 150, 115, 70, 4},
        DialogCase{"GET_2_NAMES_DIALOG", "Enter Player Names", 220, 150, 115, 70, 6},
        DialogCase{"GET_3_NAMES_DIALOG", "Enter Player Names", 220, 150, 115, 85, 8},
        DialogCase{"GET_4_NAMES_DIALOG", "Enter Player Names", 220, 150, 115, 100, 10},
        DialogCase{"PLACE_BET_DIALOG", "Place Bet", 200, 150, 115, 90, 11},
        DialogCase{"C_R_E_DIALOG", "End of Day", 245, 210, 234, 117, 6},
        DialogCase{"GAME_END_OK", "Congrats!", 700, 640, 53, 31, 1},
        DialogCase{"BUYPRICE_DIALOG", "Horse Price", 200, 150, 180, 62, 5},
        DialogCase{"HORSE_CREATE_DIALOG", "Buy a Thoroughbred", 200, 150, 180, 62, 4}),
    [](const auto& info) { return std::string(info.param.name); });

// One expected control. The style holds only the bits that must be present, and 0 asks for none.
struct ControlCase {
    const char* dialog;
    int id;
    ControlKind kind;
    const char* text;
    int x, y, width, height;
    uint32_t style;
};

class ControlTemplateTest : public ::testing::TestWithParam<ControlCase> {};

// The control is found by its id within the dialog, then compared field by field. The search stops
// at the first match, so a row whose id is shared by several controls, 3004 apart, has to describe
// the first of them in template order.
TEST_P(ControlTemplateTest, HasItsKindTextAndRectangle) {
    const ControlCase& c = GetParam();
    const DialogTemplate* d = findDialogTemplate(c.dialog);
    ASSERT_NE(d, nullptr);
    // Labels share ids (3004 in the name dialogs): find the one with this text.
    const ControlTemplate* found = nullptr;
    for (int i = 0; i < d->controlCount; ++i) {
        // The id is compared first and the text only for 3004, so other controls are matched
        // whatever their text says and a wrong text shows up in the comparison below.
        if (d->controls[i].id == c.id &&
            (c.id != 3004 || std::string(d->controls[i].text) == c.text)) {
            found = &d->controls[i];
            break;
        }
    }
    // For a 3004 label a changed text ends here as not found, because the text was part of the
    // search; the message therefore prints the text that was looked for.
    ASSERT_NE(found, nullptr) << c.dialog << " " << c.id << " " << c.text;
    EXPECT_EQ(found->kind, c.kind);
    EXPECT_STREQ(found->text, c.text);
    EXPECT_EQ(found->x, c.x);
    EXPECT_EQ(found->y, c.y);
    EXPECT_EQ(found->width, c.width);
    EXPECT_EQ(found->height, c.height);
    // A mask test, not equality: further style bits in the template pass. The bet amount's edit
    // box needs both CTL_AUTOHSCROLL and CTL_BORDER, while a row with 0 passes with whatever style
    // the control has.
    EXPECT_EQ(found->style & c.style, c.style);
}

using K = ControlKind;
// Compared character for character, so the space between the two line breaks and the one before
// the last line break are part of the expected text.
const char* const END_OF_DAY_TEXT =
    "This race day has ended. You have two options:\n \n-Save any high scores and continue game "
    "with current profits. \n-Restart profits and continue to next day.";
const char* const SIM_MODE_TEXT =
    "*In case you want to let races run while away from your computer, turn on 'Sim Mode' in the "
    "options menu to remove this menu.";

// For the name dialogs the rows cover mainly what each one adds: player N's edit box has id 3009 +
// N and stands at y = 15 * N, so player 3 has 3012 at 45.
INSTANTIATE_TEST_SUITE_P(
    EveryRoutedControl, ControlTemplateTest,
    ::testing::Values(
        ControlCase{"GET_1_NAME_DIALOG", 3004, K::Static, "Player 1:", 3, 16, 55, 9, 0},
        ControlCase{"GET_1_NAME_DIALOG", 3010, K::Edit, "", 35, 15, 70, 12, CTL_AUTOHSCROLL},
        ControlCase{"GET_1_NAME_DIALOG", 3014, K::DefaultPushButton, "Start Game", 2, 50, 50, 14,
                    0},
        ControlCase{"GET_1_NAME_DIALOG", 2, K::PushButton, "Cancel", 60, 50, 50, 14, 0},
        ControlCase{"GET_2_NAMES_DIALOG", 3004, K::Static, "Player 2:", 3, 30, 55, 9, 0},
        ControlCase{"GET_2_NAMES_DIALOG", 3011, K::Edit, "", 35, 30, 70, 12, CTL_AUTOHSCROLL},
        ControlCase{"GET_2_NAMES_DIALOG", 3014, K::DefaultPushButton, "Start Game", 2, 50, 50, 14,
                    0},
        ControlCase{"GET_3_NAMES_DIALOG", 3004, K::Static, "Player 3:", 3, 45, 55, 9, 0},
        ControlCase{"GET_3_NAMES_DIALOG", 3012, K::Edit, "", 35, 45, 70, 12, CTL_AUTOHSCROLL},
        ControlCase{"GET_3_NAMES_DIALOG", 2, K::PushButton, "Cancel", 60, 65, 50, 14, 0},
        ControlCase{"GET_4_NAMES_DIALOG", 3004, K::Static, "Player 4:", 3, 60, 55, 9, 0},
        ControlCase{"GET_4_NAMES_DIALOG", 3013, K::Edit, "", 35, 60, 70, 12, CTL_AUTOHSCROLL},
        ControlCase{"GET_4_NAMES_DIALOG", 3014, K::DefaultPushButton, "Start Game", 2, 80, 50, 14,
                    0},
        ControlCase{"PLACE_BET_DIALOG", -1, K::GroupBox, "Type", 1, 1, 45, 45, 0},
        ControlCase{"PLACE_BET_DIALOG", 3000, K::RadioButton, "Win", 5, 12, 30, 8, CTL_GROUP},
        ControlCase{"PLACE_BET_DIALOG", 3001, K::RadioButton, "Place", 5, 22, 30, 8, 0},
        ControlCase{"PLACE_BET_DIALOG", 3002, K::RadioButton, "Show", 5, 32, 30, 8, 0},
        ControlCase{"PLACE_BET_DIALOG", 3004, K::Static, "$:", 55, 16, 10, 9, 0},
        ControlCase{"PLACE_BET_DIALOG", 3005, K::Edit, "", 65, 15, 35, 12,
                    CTL_AUTOHSCROLL | CTL_BORDER},
        ControlCase{"PLACE_BET_DIALOG", 3006, K::DefaultPushButton, "Place Bet", 2, 50, 50, 14, 0},
        ControlCase{"PLACE_BET_DIALOG", 2, K::PushButton, "Cancel", 60, 50, 50, 14, 0},
        ControlCase{"C_R_E_DIALOG", 111, K::Static, END_OF_DAY_TEXT, 30, 5, 255, 32, 0},
        ControlCase{"C_R_E_DIALOG", 3017, K::PushButton, "Save/Continue", 29, 47, 63, 22, 0},
        ControlCase{"C_R_E_DIALOG", 3016, K::PushButton, "Restart", 136, 46, 66, 23, 0},
        ControlCase{"C_R_E_DIALOG", -1, K::Static, SIM_MODE_TEXT, 12, 73, 206, 20, 0},
        ControlCase{"GAME_END_OK", 3018, K::DefaultPushButton, "OK", 7, 7, 38, 16, 0},
        ControlCase{"BUYPRICE_DIALOG", 6, K::Edit, "", 16, 20, 80, 12, 0},
        ControlCase{"BUYPRICE_DIALOG", 5, K::DefaultPushButton, "Set Price", 7, 40, 78, 14, 0},
        ControlCase{"BUYPRICE_DIALOG", 2, K::PushButton, "Cancel", 95, 40, 78, 14, 0},
        ControlCase{"HORSE_CREATE_DIALOG", 3, K::Edit, "", 7, 20, 166, 12, 0},
        ControlCase{"HORSE_CREATE_DIALOG", 4, K::DefaultPushButton, "B U Y", 7, 40, 78, 14, 0},
        ControlCase{"HORSE_CREATE_DIALOG", 2, K::PushButton, "Cancel", 95, 40, 78, 14, 0}),
    [](const auto& info) {
        // A minus sign is not allowed in a test name, so a negative id is written as "none". The
        // row's index keeps names apart even if two rows share dialog and id: the "Type" group
        // box, the fourteenth row, becomes PLACE_BET_DIALOG_none_13.
        const int id = info.param.id;
        return std::string(info.param.dialog) + "_" + (id < 0 ? "none" : std::to_string(id)) + "_" +
               std::to_string(info.index);
    });

// Lookup wants the whole name in its exact case: a leading part of a real name and its lower-case
// form both miss. A null name gives null as well.
TEST(DialogTemplates, UnknownNamesAreNotFound) {
    EXPECT_EQ(findDialogTemplate("PLACE_BET"), nullptr);
    EXPECT_EQ(findDialogTemplate("place_bet_dialog"), nullptr);
    EXPECT_EQ(findDialogTemplate(nullptr), nullptr);
    EXPECT_EQ(findMenuTemplate("GAME_MODE"), nullptr);
    EXPECT_EQ(findMenuTemplate(nullptr), nullptr);
}

TEST(DialogTemplates, OnlyTheBetTypesAreRadioButtons) {
    // The amount group box starts a group, so the three types form one group of their own.
    std::set<int> radios;
    // Walks the whole dialog table, so a radio button added to another dialog under a new id fails
    // the test. The set drops repeats: it shows which ids are used, not how often.
    for (int t = 0; t < dialogTemplateCount; ++t) {
        const DialogTemplate& d = dialogTemplates[t];
        for (int i = 0; i < d.controlCount; ++i) {
            if (d.controls[i].kind == ControlKind::RadioButton) {
                radios.insert(d.controls[i].id);
            }
        }
    }
    EXPECT_EQ(radios, (std::set<int>{3000, 3001, 3002}));
    // Taken by position, as the fifth control of the dialog. Putting a control in ahead of it
    // shifts the index, and the text check then shows that another control was read.
    const ControlTemplate* amount = &findDialogTemplate("PLACE_BET_DIALOG")->controls[4];
    EXPECT_STREQ(amount->text, "Amount");
    EXPECT_TRUE(amount->style & CTL_GROUP);
}

// Every command of a menu, in order, sub-menus depth first: what the window procedure routes.
void collect(const MenuItemTemplate* items, int count, std::vector<uint32_t>* ids,
             std::string* layout) {
    // Appends to both outputs without clearing them, which lets the recursion build one running
    // list; a caller starts with empty ones.
    for (int i = 0; i < count; ++i) {
        const MenuItemTemplate& item = items[i];
        switch (item.kind) {
        case MenuItemKind::Separator:
            *layout += "-";
            break;
        case MenuItemKind::SubMenu:
            *layout += std::string("[") + item.text + "]";
            // The sub-menu's items follow its title directly and nothing marks their end, so in
            // the layout they run on into whatever comes next in the parent menu.
            collect(item.items, item.itemCount, ids, layout);
            break;
        case MenuItemKind::Command:
            *layout += (item.state & MENU_GRAYED) ? "g" : "c";
            // Greyed commands are listed too, so headings such as 999 and 888 appear among the
            // ids. Separators and sub-menu titles add to the layout only.
            ids->push_back(item.id);
            break;
        }
    }
}

TEST(MenuTemplates, GameModeMenu) {
    const MenuTemplate* menu = findMenuTemplate("GAME_MODE_MENU");
    ASSERT_NE(menu, nullptr);
    // The count must hold before the two entries are read by index.
    ASSERT_EQ(menu->itemCount, 2);
    EXPECT_EQ(menu->items[0].id, 2000u);
    EXPECT_STREQ(menu->items[0].text, "Race Day Mode");
    EXPECT_EQ(menu->items[1].id, 2001u);
    EXPECT_STREQ(menu->items[1].text, "Owner Mode");
}

TEST(MenuTemplates, SetDateMenuEntriesInOrder) {
    const MenuTemplate* menu = findMenuTemplate("SET_DATE_MENU");
    ASSERT_NE(menu, nullptr);
    EXPECT_STREQ(menu->popupText, "Menu");
    std::vector<uint32_t> ids;
    std::string layout;
    collect(menu->items, menu->itemCount, &ids, &layout);
    // Separators (-), greyed headings (g), commands (c) and the three sub-menus; the first
    // command opens the dialog that sets all three at once.
    EXPECT_EQ(layout, std::string("---g-cc--cc--[Race #]") + std::string(10, 'c') + "[Day]" +
                          std::string(31, 'c') + "[Month]" + std::string(12, 'c') + "---g-ccc-c");

    // The ids in the order collect meets them, beginning with the entries ahead of the first
    // sub-menu: the greyed heading 999, then the pairs 1200, 9999 and 1101, 1100.
    std::vector<uint32_t> expected = {999, 1200, 9999, 1101, 1100};
    // The race numbers do not follow one formula: the first is 100, not 101, then come 102 to 109,
    // and the tenth is 1010.
    for (uint32_t id : {100, 102, 103, 104, 105, 106, 107, 108, 109, 1010}) {
        expected.push_back(id);
    }
    // A day's id is 33 with the day's digits after it, which takes two formulas: day 9 is 330 + 9
    // = 339, but day 10 is 3300 + 10 = 3310.
    for (uint32_t day = 1; day <= 9; ++day) {
        expected.push_back(330 + day);
    }
    for (uint32_t day = 10; day <= 31; ++day) {
        expected.push_back(3300 + day);
    }
    // Months are built the same way on 11: January is 111, September 119 and October 1110.
    for (uint32_t id : {111, 112, 113, 114, 115, 116, 117, 118, 119, 1110, 1111, 1112}) {
        expected.push_back(id);
    }
    for (uint32_t id : {888, 2251, 2252, 2253, 7}) {
        expected.push_back(id);
    }
    // Compares length and order as well as values, so a new or moved menu entry needs the same
    // change here and in the layout string above.
    EXPECT_EQ(ids, expected);
}

struct MenuTextCase {
    uint32_t id;
    const char* text;
};

// Texts repeat across sub-menus, "1" being both a race (100) and a day (331), so entries are told
// apart by id alone.
TEST(MenuTemplates, SetDateMenuTexts) {
    const MenuTemplate* menu = findMenuTemplate("SET_DATE_MENU");
    ASSERT_NE(menu, nullptr);
    const MenuTextCase cases[] = {
        {999, "S C H E D U L E   R A C E"},
        {9999, "Unschedule"},
        {1101, "Previous Year"},
        {1100, "Next Year"},
        {100, "1"},
        {1010, "10"},
        {331, "1"},
        {339, "9"},
        {3310, "10"},
        {3331, "31"},
        {111, "January"},
        {119, "September"},
        {1110, "October"},
        {1111, "November"},
        {1112, "December"},
        {888, "H O R S E   S P E C I A L T Y"},
        {2251, "Speed"},
        {2252, "Acceleration"},
        {2253, "Endurance"},
        {7, "Horses Ridden By Owner"},
    };
    for (const MenuTextCase& c : cases) {
        // Has to look inside the sub-menus as well, since most of the ids in this table sit there.
        const MenuItemTemplate* item = findMenuItem(*menu, c.id);
        ASSERT_NE(item, nullptr) << c.id;
        EXPECT_STREQ(item->text, c.text) << c.id;
        // Checks both ways: the two headings must be greyed, and the other entries of the table
        // must not be.
        EXPECT_EQ((item->state & MENU_GRAYED) != 0, c.id == 999 || c.id == 888) << c.id;
        EXPECT_EQ(item->state & MENU_CHECKED, 0u) << c.id;
    }
    // 101 is the gap in the race numbers, and 0 must match nothing even though the menu also holds
    // separators and sub-menu titles.
    EXPECT_EQ(findMenuItem(*menu, 101), nullptr);
    EXPECT_EQ(findMenuItem(*menu, 0), nullptr);
}

} // namespace
