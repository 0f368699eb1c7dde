// SPDX-License-Identifier: GPL-3.0-or-later
// The saved block: calendar, high scores, stakes tables and options.
#include "data/settings_block.h"

#include <cstring>

SettingsBlock settings{};

void resetSettingsBlock() {
    std::memset(&settings, 0, sizeof settings);
}
