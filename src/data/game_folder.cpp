// The game folder at start: made, checked, its pool made whole; problems told once.
#include "data/game_folder.h"

#include "data/atomic_file.h"
#include "data/hall_of_fame.h"
#include "data/horse_file.h"
#include "data/options_file.h"
#include "data/race_history.h"
#include "data/settings_file.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/problem.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {
// All live for the whole run; set by setUpGameFolder, reset by test fixtures.
bool writable = true;
bool settingsProtected = false;
int restoredAtStart = 0;
bool started = true; // false from setUpGameFolder until reportGameFolderProblems
std::vector<std::pair<std::string, std::string>> waiting;

void tell(const char* title, const std::string& text) {
    bugLogWritef("%s: %s", title, text.c_str());
    if (started) {
        reportProblem(title, text.c_str());
    } else {
        waiting.emplace_back(title, text);
    }
}

// Whether a file can be made in the folder, and if not why.
bool canWriteIn(const fs::path& folder, std::string& reason) {
    const fs::path probe = folder / ".stridemark-write-check";
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        reason = std::strerror(errno);
        return false;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

fs::path pristinePool() {
    return fs::path(assetRoot()) / "horses";
}

std::string poolFile(int n) {
    return std::to_string(n) + ".txt";
}

// Copies pristine horse n into `folder`; false when there is none or it cannot be written.
bool restoreHorse(const fs::path& folder, int n) {
    std::string bytes;
    if (!readWholeFile((pristinePool() / poolFile(n)).string(), bytes)) {
        return false;
    }
    return writeFileAtomically((folder / poolFile(n)).string(), bytes.data(), bytes.size());
}

// A whole pool in a side folder renamed into place, so an interrupted copy never leaves a
// half pool that a later start would take for a whole one. The number of horses copied, or
// -1 when the copy failed.
int copyPoolAfresh(const fs::path& horses) {
    std::error_code ec;
    const fs::path partial = horses.parent_path() / "horses.partial";
    fs::remove_all(partial, ec);
    fs::create_directories(partial, ec);
    int copied = 0;
    bool failed = static_cast<bool>(ec);
    for (int n = 1; n <= HorsePoolSize && !failed; ++n) {
        if (fs::exists(pristinePool() / poolFile(n), ec)) {
            failed = !restoreHorse(partial, n);
            copied += !failed;
        }
    }
    if (!failed) {
        fs::rename(partial, horses, ec);
        failed = static_cast<bool>(ec);
    }
    if (failed) {
        fs::remove_all(partial, ec);
        return -1;
    }
    return copied;
}

// Every pool file missing from `horses` copied from the pristine pool (only counted as
// missing when `write` is false). The number restored, and whether any could not be.
int restoreMissingHorses(const fs::path& horses, bool& incomplete, bool write = true) {
    int restored = 0;
    std::error_code ec;
    for (int n = 1; n <= HorsePoolSize; ++n) {
        const fs::path file = horses / poolFile(n);
        if (fs::exists(fs::symlink_status(file, ec)) ||
            !fs::exists(pristinePool() / poolFile(n), ec)) {
            continue;
        }
        if (write && restoreHorse(horses, n)) {
            ++restored;
            bugLogWritef("Horse #%i was missing; restored from the pristine pool", n);
        } else {
            incomplete = true;
        }
    }
    return restored;
}

std::string horsesText(int count) {
    return count == 1 ? "1 horse" : std::to_string(count) + " horses";
}

void makePoolWhole() {
    const fs::path horses = fs::path(gameFolder()) / "horses";
    std::error_code ec;
    const bool present = fs::exists(fs::symlink_status(horses, ec));
    bool incomplete = false;
    if (!writable) {
        // Nothing is written in this run, horse records included, as the player was told.
        if (present && fs::is_directory(horses, ec)) {
            restoreMissingHorses(horses, incomplete, false);
        }
        if (!present || incomplete || !fs::is_directory(horses, ec)) {
            readPoolFrom(pristinePool().string(), true);
            bugLogWritef("Racing the pristine pool in %s, read-only", pristinePool().c_str());
        } else {
            readPoolFrom(horses.string(), true);
        }
        return;
    }
    if (!present) {
        // The first start: a fresh pool, nothing to tell.
        incomplete = copyPoolAfresh(horses) < 0;
    } else if (!fs::is_directory(horses, ec)) {
        const fs::path aside = horses.parent_path() / "horses.bad";
        fs::remove_all(aside, ec);
        fs::rename(horses, aside, ec);
        const int copied = ec ? -1 : copyPoolAfresh(horses);
        incomplete = copied < 0;
        if (copied >= 0) {
            restoredAtStart = copied;
            tell("Horse pool", horses.string() + " was not a folder. It has been kept as " +
                                   aside.string() + ", and the pool of " + horsesText(copied) +
                                   " has been restored as fresh horses.");
        }
    } else {
        restoredAtStart = restoreMissingHorses(horses, incomplete);
        if (restoredAtStart > 0) {
            tell("Horse pool", horsesText(restoredAtStart) +
                                   (restoredAtStart == 1 ? " was" : " were") + " missing from " +
                                   horses.string() +
                                   " and restored from the original pool as fresh horses.");
        }
    }
    if (incomplete) {
        // Without a whole pool every card would stop on missing horses: race the pristine
        // ones, and keep them as they are.
        bugLogWritef("The pool in %s cannot be made whole; racing the pristine pool in %s, "
                     "read-only",
                     horses.c_str(), pristinePool().c_str());
        readPoolFrom(pristinePool().string(), true);
    }
}
} // namespace

void setUpGameFolder() {
    started = false;
    const fs::path folder = gameFolder();
    std::error_code ec;
    fs::create_directories(folder, ec);
    std::string reason = ec.message();
    bugLogOpen();
    bugLogWritef("Game folder %s, assets from %s", folder.c_str(), assetRoot().c_str());
    writable = !ec && canWriteIn(folder, reason);
    if (!writable) {
        tell("Nothing will be saved",
             "Stridemark cannot write in its folder " + folder.string() + " (" + reason +
                 "). You can play, but nothing will be saved: not the horses' records, the "
                 "calendar, the high scores or the options.");
    }

    std::string bytes;
    int error = 0;
    if (!readWholeFile(settingsFilePath(), bytes, &error) && error != ENOENT) {
        protectSettingsFile(std::strerror(error));
    }

    makePoolWhole();
    loadOptions();
    const std::string history = loadHistoryFile();
    if (!history.empty()) {
        tell("Race history error", history);
    }
    const std::string hall = loadHallFile();
    if (!hall.empty()) {
        tell("Hall of fame error", hall);
    }
}

void reportGameFolderProblems() {
    started = true;
    for (const auto& [title, text] : waiting) {
        reportProblem(title.c_str(), text.c_str());
    }
    waiting.clear();
}

bool gameFolderWritable() {
    return writable;
}

bool settingsFileProtected() {
    return settingsProtected;
}

void protectSettingsFile(const std::string& reason) {
    if (settingsProtected) {
        return;
    }
    settingsProtected = true;
    tell("Settings file error",
         "Stridemark cannot read its settings file " + settingsFilePath() + " (" + reason +
             "). This game starts with a new calendar, and that file will not be written over "
             "while the game runs.");
}

int horsesRestoredAtStart() {
    return restoredAtStart;
}

void resetGameFolder() {
    writable = true;
    settingsProtected = false;
    restoredAtStart = 0;
    started = true;
    waiting.clear();
}
