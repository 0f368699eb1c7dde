// SPDX-License-Identifier: GPL-3.0-or-later
// The game's pop-up menu templates as data: entries, command ids, separators, greyed headings
// and sub-menus. Plain tables that live for the whole run.
#pragma once

#include <cstdint>

enum class MenuItemKind : uint8_t {
    Command,   // sends its id when chosen
    Separator, // a line; sends nothing
    SubMenu,   // opens `items` beside it; sends nothing itself
};

// Command ids of the two menus. They are the templates' own numbers: the game mode is stored
// as its command id, and recorded sessions name the commands, so they never change.
enum MenuCommandId : uint32_t {
    // GAME_MODE_MENU
    IDM_RACE_DAY_MODE = 2000,
    IDM_OWNER_MODE = 2001,
    // SET_DATE_MENU
    IDM_SCHEDULE_HEADING = 999, // greyed, sends nothing
    IDM_UNSCHEDULE = 9999,
    IDM_PREVIOUS_YEAR = 1101,
    IDM_NEXT_YEAR = 1100,
    IDM_SPECIALTY_HEADING = 888, // greyed, sends nothing
    IDM_SPEED = 2251,
    IDM_ACCELERATION = 2252,
    IDM_ENDURANCE = 2253,
    IDM_RIDDEN_BY_OWNER = 7,
    IDM_SCHEDULE_DIALOG = 1200, // the race, day and month at once, in SCHEDULE_DIALOG
};

// The "Race #", "Day" and "Month" sub-menus: the command of race n (1..10), day n (1..31) and
// month n (1..12 in the menu's order, November and December last) is entry n. Race 1 is 100,
// not 101, and race 10 is 1010; days 1..9 are 331..339 and 10..31 are 3310..3331.
constexpr uint32_t IDM_RACE[11] = {0, 100, 102, 103, 104, 105, 106, 107, 108, 109, 1010};
constexpr uint32_t IDM_DAY[32] = {0,    331,  332,  333,  334,  335,  336,  337,  338,  339,  3310,
                                  3311, 3312, 3313, 3314, 3315, 3316, 3317, 3318, 3319, 3320, 3321,
                                  3322, 3323, 3324, 3325, 3326, 3327, 3328, 3329, 3330, 3331};
constexpr uint32_t IDM_MONTH[13] = {0,   111, 112, 113,  114,  115, 116,
                                    117, 118, 119, 1110, 1111, 1112};
// The calendar's month number of menu month n: November and December are 12 and 13, since the
// calendar has a nameless month 11 between October and November.
constexpr int32_t MENU_MONTH_NUMBER[13] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13};

// Menu item state bits.
enum MenuItemState : uint32_t {
    MENU_GRAYED = 1u << 0,  // shown greyed; cannot be chosen
    MENU_CHECKED = 1u << 1, // carries a check mark when the menu is first loaded
};

struct MenuItemTemplate {
    MenuItemKind kind;
    uint32_t id;                   // command id; 0 for separators and sub-menus
    const char* text;              // "" for separators
    uint32_t state;                // MenuItemState bits
    const MenuItemTemplate* items; // sub-menu entries, nullptr otherwise
    int32_t itemCount;
};

// A menu resource with its one pop-up (sub-menu 0), which is what the game shows.
struct MenuTemplate {
    const char* name;      // e.g. "SET_DATE_MENU"
    const char* popupText; // the menu-bar item that holds the pop-up
    const MenuItemTemplate* items;
    int32_t itemCount;
};

extern const MenuTemplate menuTemplates[];
extern const int32_t menuTemplateCount;

// The menu of that resource name (exact, case-sensitive), or nullptr.
const MenuTemplate* findMenuTemplate(const char* name);
// The command item with that id anywhere in the menu, sub-menus included, or nullptr.
const MenuItemTemplate* findMenuItem(const MenuTemplate& menu, uint32_t commandId);
