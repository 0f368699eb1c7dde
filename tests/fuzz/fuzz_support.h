// SPDX-License-Identifier: GPL-3.0-or-later
// What every fuzz target of a file reader shares: a game folder whose log goes nowhere, so a
// reader may log its repairs at full speed without filling a disk.
#pragma once

#include "platform/log.h"
#include "platform/paths.h"

#include <cstdlib>
#include <string>
#include <unistd.h>

inline void useSilentGameFolder() {
    char pattern[] = "/tmp/stridemark-fuzz-XXXXXX";
    if (!mkdtemp(pattern)) {
        std::abort();
    }
    const std::string folder = pattern;
    if (symlink("/dev/null", (folder + "/buglog.txt").c_str()) != 0) {
        std::abort();
    }
    setGameFolder(folder);
    bugLogOpen();
}
