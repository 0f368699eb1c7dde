// The game's pop-up menu templates as data: entries, command ids, separators, greyed headings
// and sub-menus. Plain tables that live for the whole run.
#pragma once

#include <cstdint>

enum class MenuItemKind : uint8_t {
    Command,   // sends its id when chosen
    Separator, // a line; sends nothing
    SubMenu,   // opens `items` beside it; sends nothing itself
};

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
