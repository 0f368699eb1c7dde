// SPDX-License-Identifier: GPL-3.0-or-later
// The game's two pop-up menus: the game-mode choice and the scheduling menu of the owner screen.
#include "resources/menus.h"

#include <cstring>
#include <iterator>

namespace {

using K = MenuItemKind;
// It is copied into the tables wherever a line is drawn. Its id 0 is a filler, not a command, so a
// search has to look at the kind before the id.
constexpr MenuItemTemplate SEPARATOR = {K::Separator, 0, "", 0, nullptr, 0};

constexpr MenuItemTemplate command(uint32_t id, const char* text, uint32_t state = 0) {
    return {K::Command, id, text, state, nullptr, 0};
}

// Taking the array by reference lets the compiler deduce N, so the count follows the table when
// entries are added: raceItems gives 10. Only the address of the entries is stored, so the array
// has to live as long as the menu, and it must be defined above its use.
template <size_t N>
constexpr MenuItemTemplate subMenu(const char* text, const MenuItemTemplate (&items)[N]) {
    return {K::SubMenu, 0, text, 0, items, static_cast<int32_t>(N)};
}

const MenuItemTemplate gameModeItems[] = {
    command(IDM_RACE_DAY_MODE, "Race Day Mode"),
    command(IDM_OWNER_MODE, "Owner Mode"),
};

// The sub-menus' items, numbered by IDM_RACE, IDM_DAY and IDM_MONTH.
const MenuItemTemplate raceItems[] = {
    command(IDM_RACE[1], "1"),   command(IDM_RACE[2], "2"), command(IDM_RACE[3], "3"),
    command(IDM_RACE[4], "4"),   command(IDM_RACE[5], "5"), command(IDM_RACE[6], "6"),
    command(IDM_RACE[7], "7"),   command(IDM_RACE[8], "8"), command(IDM_RACE[9], "9"),
    command(IDM_RACE[10], "10"),
};

// All 31 days are listed whatever the month, so a choice such as 31 with February can be sent. The
// index into IDM_DAY is the day itself, as entry 0 of that array is a filler: day 10 sends 3310.
const MenuItemTemplate dayItems[] = {
    command(IDM_DAY[1], "1"),   command(IDM_DAY[2], "2"),   command(IDM_DAY[3], "3"),
    command(IDM_DAY[4], "4"),   command(IDM_DAY[5], "5"),   command(IDM_DAY[6], "6"),
    command(IDM_DAY[7], "7"),   command(IDM_DAY[8], "8"),   command(IDM_DAY[9], "9"),
    command(IDM_DAY[10], "10"), command(IDM_DAY[11], "11"), command(IDM_DAY[12], "12"),
    command(IDM_DAY[13], "13"), command(IDM_DAY[14], "14"), command(IDM_DAY[15], "15"),
    command(IDM_DAY[16], "16"), command(IDM_DAY[17], "17"), command(IDM_DAY[18], "18"),
    command(IDM_DAY[19], "19"), command(IDM_DAY[20], "20"), command(IDM_DAY[21], "21"),
    command(IDM_DAY[22], "22"), command(IDM_DAY[23], "23"), command(IDM_DAY[24], "24"),
    command(IDM_DAY[25], "25"), command(IDM_DAY[26], "26"), command(IDM_DAY[27], "27"),
    command(IDM_DAY[28], "28"), command(IDM_DAY[29], "29"), command(IDM_DAY[30], "30"),
    command(IDM_DAY[31], "31"),
};

// The index is the place in the menu, not the calendar's month number. November is entry 11 and
// sends 1111, while MENU_MONTH_NUMBER[11] makes it month 12.
const MenuItemTemplate monthItems[] = {
    command(IDM_MONTH[1], "January"),   command(IDM_MONTH[2], "February"),
    command(IDM_MONTH[3], "March"),     command(IDM_MONTH[4], "April"),
    command(IDM_MONTH[5], "May"),       command(IDM_MONTH[6], "June"),
    command(IDM_MONTH[7], "July"),      command(IDM_MONTH[8], "August"),
    command(IDM_MONTH[9], "September"), command(IDM_MONTH[10], "October"),
    command(IDM_MONTH[11], "November"), command(IDM_MONTH[12], "December"),
};

// The two headings are commands with an id of their own, so a search by id finds them too; only
// MENU_GRAYED marks them as not to be chosen.
const MenuItemTemplate setDateItems[] = {
    SEPARATOR,
    SEPARATOR,
    SEPARATOR,
    command(IDM_SCHEDULE_HEADING, "S C H E D U L E   R A C E", MENU_GRAYED),
    SEPARATOR,
    command(IDM_SCHEDULE_DIALOG, "Race, Day and Month..."),
    command(IDM_UNSCHEDULE, "Unschedule"),
    SEPARATOR,
    SEPARATOR,
    command(IDM_PREVIOUS_YEAR, "Previous Year"),
    command(IDM_NEXT_YEAR, "Next Year"),
    SEPARATOR,
    SEPARATOR,
    subMenu("Race #", raceItems),
    subMenu("Day", dayItems),
    subMenu("Month", monthItems),
    SEPARATOR,
    SEPARATOR,
    SEPARATOR,
    command(IDM_SPECIALTY_HEADING, "H O R S E   S P E C I A L T Y", MENU_GRAYED),
    SEPARATOR,
    command(IDM_SPEED, "Speed"),
    command(IDM_ACCELERATION, "Acceleration"),
    command(IDM_ENDURANCE, "Endurance"),
    SEPARATOR,
    command(IDM_RIDDEN_BY_OWNER, "Horses Ridden By Owner"),
};

// Searches depth first in menu order and returns a pointer into the tables, so nothing is to be
// freed. For 3310 in the scheduling menu it goes through the ten races without a match, then
// enters "Day" and returns its tenth entry.
const MenuItemTemplate* findIn(const MenuItemTemplate* items, int32_t count, uint32_t id) {
    for (int32_t i = 0; i < count; ++i) {
        const MenuItemTemplate& item = items[i];
        // Without the kind test, id 0 would match the first separator.
        if (item.kind == K::Command && item.id == id) {
            return &item;
        }
        if (item.kind == K::SubMenu) {
            // A miss in one sub-menu must not end the search: the later sub-menus and the commands
            // below them, such as IDM_SPEED, are still to come.
            if (const MenuItemTemplate* found = findIn(item.items, item.itemCount, id)) {
                return found;
            }
        }
    }
    return nullptr;
}

} // namespace

const MenuTemplate menuTemplates[] = {
    {"GAME_MODE_MENU", "Game Mode", gameModeItems, static_cast<int32_t>(std::size(gameModeItems))},
    {"SET_DATE_MENU", "Menu", setDateItems, static_cast<int32_t>(std::size(setDateItems))},
};

// The header declares the array without a bound, so other files cannot take its size and need this
// count to walk it.
const int32_t menuTemplateCount = static_cast<int32_t>(std::size(menuTemplates));

const MenuTemplate* findMenuTemplate(const char* name) {
    // strcmp must not be given a null pointer, so a null name is answered as not found.
    if (!name) {
        return nullptr;
    }
    for (const MenuTemplate& menu : menuTemplates) {
        if (std::strcmp(menu.name, name) == 0) {
            return &menu;
        }
    }
    return nullptr;
}

const MenuItemTemplate* findMenuItem(const MenuTemplate& menu, uint32_t commandId) {
    return findIn(menu.items, menu.itemCount, commandId);
}
