// SPDX-License-Identifier: GPL-3.0-or-later
// The game folder at start: made, checked, its pool made whole; problems told once.
#include "data/game_folder.h"

#include "data/atomic_file.h"
#include "data/hall_of_fame.h"
#include "data/horse_file.h"
#include "data/options_file.h"
#include "data/race_history.h"
#include "data/settings_file.h"
#include "data/text_file.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/problem.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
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
// Files whose last save failed, and whether the player has heard of a failed save yet.
std::set<std::string> notSaved;
bool toldSaveFailure = false;
// The open lock file while this game holds its folder, and the folder it locks; -1 otherwise.
int lockFd = -1;
std::string lockedFolder;

enum class FolderLock { Held, Busy, None };

void releaseFolderLock() {
    if (lockFd >= 0) {
        ::close(lockFd); // the lock goes with the descriptor
        lockFd = -1;
    }
    lockedFolder.clear();
}

// The folder's lock: Busy when another game holds it; None when there can be none (a folder
// that cannot be written and holds no lock file, a file system without locks), and then this
// game writes nothing that a lock would guard, or nothing at all.
FolderLock lockFolder(const fs::path& folder) {
    if (lockFd >= 0 && lockedFolder == folder.string()) {
        return FolderLock::Held;
    }
    releaseFolderLock();
    const fs::path path = folder / "stridemark.lock";
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    }
    if (fd < 0) {
        return FolderLock::None;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        return error == EWOULDBLOCK ? FolderLock::Busy : FolderLock::None;
    }
    lockFd = fd;
    lockedFolder = folder.string();
    return FolderLock::Held;
}

void tell(const char* title, const std::string& text) {
    bugLogWritef("%s: %s", title, text.c_str());
    if (started) {
        reportProblem(title, text.c_str());
    } else {
        waiting.emplace_back(title, text);
    }
}

// The game folder is its player's alone: the saves, the log and the lock are nobody else's to
// read or to replace. A folder the player has made read-only stays so.
void makePrivate(const fs::path& folder, bool made) {
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) {
        return;
    }
    const mode_t mode = made ? 0700 : st.st_mode & 0700;
    if ((st.st_mode & 07777) != mode) {
        ::chmod(folder.c_str(), mode);
    }
}

// Whether a file can be made in the folder, and if not why.
bool canWriteIn(const fs::path& folder, std::string& reason) {
    const fs::path probe = folder / ".stridemark-write-check";
    // A file of its own, made here: whatever stands in its place (a link, a file a killed game
    // left) goes first, and nothing is opened through a link.
    ::unlink(probe.c_str());
    const int fd =
        ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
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

// Copies pristine horse n into `folder`; false when there is none or it cannot be written
// (`error`, optional, then gets the errno of the write).
bool restoreHorse(const fs::path& folder, int n, int* error = nullptr) {
    std::string bytes;
    if (!readWholeFile((pristinePool() / poolFile(n)).string(), HorseFileBytesMax, bytes)) {
        return false;
    }
    return writeFileAtomically((folder / poolFile(n)).string(), bytes.data(), bytes.size(), error);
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
    int error = ec.value();
    bool failed = static_cast<bool>(ec);
    for (int n = 1; n <= HorsePoolSize && !failed; ++n) {
        if (fs::exists(pristinePool() / poolFile(n), ec)) {
            failed = !restoreHorse(partial, n, &error);
            copied += !failed;
        }
    }
    if (!failed) {
        fs::rename(partial, horses, ec);
        failed = static_cast<bool>(ec);
        error = ec.value();
    }
    if (failed) {
        fs::remove_all(partial, ec);
        // A disk too small for the pool is told as a full disk is, in the one box of a run.
        saveFailed(horses.string(), error, "Unable to copy the horse pool.");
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
    } else if (std::string why; !canWriteIn(horses, why)) {
        // The folder takes saves but its pool does not: every race's records would be lost
        // without a word. The pool is raced as it is, and nothing is written into it.
        tell("Horse pool", "Stridemark cannot write in its horse pool " + horses.string() + " (" +
                               why +
                               "). You can play, but the horses' races will not be added to "
                               "their records.");
        restoreMissingHorses(horses, incomplete, false);
        if (!incomplete) {
            readPoolFrom(horses.string(), true);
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

bool setUpGameFolder() {
    started = false;
    const fs::path folder = gameFolder();
    std::error_code ec;
    const bool made = !gameFolderMissing() && fs::create_directories(folder, ec);
    std::string reason = ec.message();
    makePrivate(folder, made);
    const FolderLock lock = lockFolder(folder);
    bugLogToStderrOnly(lock == FolderLock::Busy);
    if (lock == FolderLock::Busy) {
        // Its log, its pool and its saves are the other game's: not a byte is written here.
        bugLogWritef("%s (%s)", FolderInUseText, folder.c_str());
        started = true;
        return false;
    }
    // Only a game that died mid-save leaves these, and no other game is writing now.
    const int leftovers = lock == FolderLock::Held
                              ? removeAtomicLeftovers(folder.string()) +
                                    removeAtomicLeftovers((folder / "horses").string())
                              : 0;
    bugLogOpen();
    bugLogWritef("Game folder %s, assets from %s", folder.c_str(), assetRoot().c_str());
    if (leftovers > 0) {
        bugLogWritef("Removed %i temporary %s a stopped game left", leftovers,
                     leftovers == 1 ? "file" : "files");
    }
    writable = !ec && !gameFolderMissing() && canWriteIn(folder, reason);
    if (gameFolderMissing()) {
        tell("Nothing will be saved",
             "Stridemark has no folder for its files: neither HOME nor XDG_DATA_HOME is set. You "
             "can play, but nothing will be saved: not the horses' records, the calendar, the "
             "high scores or the options.");
    } else if (!writable) {
        tell("Nothing will be saved",
             "Stridemark cannot write in its folder " + folder.string() + " (" + reason +
                 "). You can play, but nothing will be saved: not the horses' records, the "
                 "calendar, the high scores or the options.");
    }

    std::string bytes;
    int error = 0;
    if (!readWholeFile(settingsFilePath(), SettingsFileBytesMax, bytes, &error) &&
        error != ENOENT) {
        protectSettingsFile(readErrorText(error));
    }

    makePoolWhole();
    if (const std::string options = loadOptions(); !options.empty()) {
        tell("Options error", options);
    }
    const std::string history = loadHistoryFile();
    if (!history.empty()) {
        tell("Race history error", history);
    }
    const std::string hall = loadHallFile();
    if (!hall.empty()) {
        tell("Hall of fame error", hall);
    }
    return true;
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

void protectSettingsFile(const std::string& reason, bool tellPlayer) {
    if (settingsProtected) {
        return;
    }
    settingsProtected = true;
    if (!tellPlayer) {
        bugLogWritef("settings.stn will not be written over in this run (%s)", reason.c_str());
        return;
    }
    tell("Settings file error",
         "Stridemark cannot read its settings file " + settingsFilePath() + " (" + reason +
             "). This game starts with a new calendar, and that file will not be written over "
             "while the game runs.");
}

std::string freeSpaceText(const std::string& folder) {
    struct statvfs disk {};
    if (::statvfs(folder.c_str(), &disk) != 0) {
        return "unknown";
    }
    const double bytes = static_cast<double>(disk.f_bavail) * static_cast<double>(disk.f_frsize);
    char text[32];
    if (bytes < 1024) {
        std::snprintf(text, sizeof text, "%.0f bytes", bytes);
    } else if (bytes < 1024.0 * 1024) {
        std::snprintf(text, sizeof text, "%.0f KB", bytes / 1024);
    } else if (bytes < 1024.0 * 1024 * 1024) {
        std::snprintf(text, sizeof text, "%.1f MB", bytes / (1024.0 * 1024));
    } else {
        std::snprintf(text, sizeof text, "%.1f GB", bytes / (1024.0 * 1024 * 1024));
    }
    return text;
}

void saveFailed(const std::string& file, int error, const char* tellText) {
    const std::string free = freeSpaceText(gameFolder());
    const char* reason = std::strerror(error ? error : EIO);
    bugLogWritef("Not saved: %s (%s; %s free)", file.c_str(), reason, free.c_str());
    notSaved.insert(file);
    if (!tellText || toldSaveFailure) {
        return;
    }
    // One box a run: a full disk fails every save after it, and "Not saved" says the rest.
    toldSaveFailure = true;
    tell("error", std::string(tellText) + " The disk of " + gameFolder() + " has " + free +
                      " free (" + reason +
                      "). The game plays on; while its saves fail, \"Not saved\" shows on the "
                      "screen.");
}

void saveSucceeded(const std::string& file) {
    notSaved.erase(file);
}

void saveRefused(const std::string& file, const char* why) {
    if (notSaved.insert(file).second) {
        bugLogWritef("Not saved: %s (%s)", file.c_str(), why);
    }
}

bool somethingNotSaved() {
    return !notSaved.empty();
}

bool fileNotSaved(const std::string& file) {
    return notSaved.count(file) != 0;
}

int horsesRestoredAtStart() {
    return restoredAtStart;
}

void resetGameFolder() {
    releaseFolderLock();
    notSaved.clear();
    toldSaveFailure = false;
    bugLogToStderrOnly(false);
    writable = true;
    settingsProtected = false;
    restoredAtStart = 0;
    started = true;
    waiting.clear();
}
