// The game's two pop-up menus: the game-mode choice and the scheduling menu of the owner screen.
#include "resources/menus.h"

#include <cstring>
#include <iterator>

namespace {

using K = MenuItemKind;
constexpr MenuItemTemplate SEPARATOR = {K::Separator, 0, "", 0, nullptr, 0};

constexpr MenuItemTemplate command(uint32_t id, const char* text, uint32_t state = 0) {
    return {K::Command, id, text, state, nullptr, 0};
}

template <size_t N>
constexpr MenuItemTemplate subMenu(const char* text, const MenuItemTemplate (&items)[N]) {
    return {K::SubMenu, 0, text, 0, items, static_cast<int32_t>(N)};
}

const MenuItemTemplate gameModeItems[] = {
    command(2000, "Race Day Mode"),
    command(2001, "Owner Mode"),
};

// Race 1 is 100, not 101; race 10 is 1010.
const MenuItemTemplate raceItems[] = {
    command(100, "1"), command(102, "2"), command(103, "3"), command(104, "4"), command(105, "5"),
    command(106, "6"), command(107, "7"), command(108, "8"), command(109, "9"), command(1010, "10"),
};

// Days 1..9 are 331..339, days 10..31 are 3310..3331.
const MenuItemTemplate dayItems[] = {
    command(331, "1"),   command(332, "2"),   command(333, "3"),   command(334, "4"),
    command(335, "5"),   command(336, "6"),   command(337, "7"),   command(338, "8"),
    command(339, "9"),   command(3310, "10"), command(3311, "11"), command(3312, "12"),
    command(3313, "13"), command(3314, "14"), command(3315, "15"), command(3316, "16"),
    command(3317, "17"), command(3318, "18"), command(3319, "19"), command(3320, "20"),
    command(3321, "21"), command(3322, "22"), command(3323, "23"), command(3324, "24"),
    command(3325, "25"), command(3326, "26"), command(3327, "27"), command(3328, "28"),
    command(3329, "29"), command(3330, "30"), command(3331, "31"),
};

const MenuItemTemplate monthItems[] = {
    command(111, "January"),  command(112, "February"),  command(113, "March"),
    command(114, "April"),    command(115, "May"),       command(116, "June"),
    command(117, "July"),     command(118, "August"),    command(119, "September"),
    command(1110, "October"), command(1111, "November"), command(1112, "December"),
};

const MenuItemTemplate setDateItems[] = {
    SEPARATOR,
    SEPARATOR,
    SEPARATOR,
    command(999, "S C H E D U L E   R A C E", MENU_GRAYED),
    SEPARATOR,
    command(9999, "Unschedule"),
    SEPARATOR,
    SEPARATOR,
    command(1101, "Previous Year"),
    command(1100, "Next Year"),
    SEPARATOR,
    SEPARATOR,
    subMenu("Race #", raceItems),
    subMenu("Day", dayItems),
    subMenu("Month", monthItems),
    SEPARATOR,
    SEPARATOR,
    SEPARATOR,
    command(888, "H O R S E   S P E C I A L T Y", MENU_GRAYED),
    SEPARATOR,
    command(2251, "Speed"),
    command(2252, "Acceleration"),
    command(2253, "Endurance"),
    SEPARATOR,
    command(7, "Horses Ridden By Owner"),
};

const MenuItemTemplate* findIn(const MenuItemTemplate* items, int32_t count, uint32_t id) {
    for (int32_t i = 0; i < count; ++i) {
        const MenuItemTemplate& item = items[i];
        if (item.kind == K::Command && item.id == id) {
            return &item;
        }
        if (item.kind == K::SubMenu) {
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

const int32_t menuTemplateCount = static_cast<int32_t>(std::size(menuTemplates));

const MenuTemplate* findMenuTemplate(const char* name) {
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
