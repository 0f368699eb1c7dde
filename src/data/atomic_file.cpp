// SPDX-License-Identifier: GPL-3.0-or-later
// Crash-safe whole-file writes for the game's saves.
#include "data/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Live for the whole run; only tests set them.
std::function<bool(const std::string&)> writeHook;
bool flushToDisk = true;

// Returns with errno still holding the cause of a failed write, which writeFileAtomically reads
// straight after the call.
bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            // A signal arrived before any byte was taken, so the same range is tried again.
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        // One call may take only part of the data: of 10000 bytes with 4096 written, the next pass
        // starts 4096 further on with 5904 left.
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// The rename is only durable once the folder itself is flushed; a failure here loses nothing
// (the new file is already in place), so it is not reported.
void syncFolderOf(const std::string& path) {
    if (!flushToDisk) {
        return;
    }
    std::string folder = std::filesystem::path(path).parent_path().string();
    // A bare file name has no parent part; its folder is the current one.
    if (folder.empty()) {
        folder = ".";
    }
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}
} // namespace

namespace {
constexpr const char* TempMark = ".tmp-";
constexpr std::size_t TempUnique = 6; // the XXXXXX of mkstemp
} // namespace

bool isAtomicTempOf(const std::string& temp, const std::string& path) {
    const std::string prefix = path + TempMark;
    // The exact length keeps longer names out: for game.sav the prefix is 13 characters, so only
    // names of 19 can match.
    return temp.size() == prefix.size() + TempUnique && temp.compare(0, prefix.size(), prefix) == 0;
}

std::vector<std::string> atomicTempsOf(const std::string& path) {
    std::vector<std::string> temps;
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // With the error code passed in, a folder that cannot be opened gives an empty loop instead of
    // an exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (isAtomicTempOf(entry.path().string(), path)) {
            temps.push_back(entry.path().string());
        }
    }
    return temps;
}

int removeAtomicLeftovers(const std::string& folder) {
    int removed = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        // The last mark is the one mkstemp's six characters follow, even if the saved file's own
        // name contains the mark. It must have a name before it, so a file called just the mark
        // and six characters is kept.
        const std::size_t mark = name.rfind(TempMark);
        if (mark != std::string::npos && mark > 0 &&
            name.size() == mark + std::strlen(TempMark) + TempUnique && entry.is_regular_file(ec) &&
            std::filesystem::remove(entry.path(), ec)) {
            ++removed;
        }
    }
    return removed;
}

void setAtomicWriteHook(std::function<bool(const std::string& tempPath)> hook) {
    writeHook = std::move(hook);
}

void setAtomicWritesFlushed(bool flushed) {
    flushToDisk = flushed;
}

bool writeFileAtomically(const std::string& path, const void* data, std::size_t size, int* error) {
    // Placed in the target's own folder because a rename cannot cross file systems. mkostemp
    // overwrites the X's in this string, so from then on it holds the real name.
    std::string temp = path + TempMark + std::string(TempUnique, 'X');
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        if (error) {
            *error = errno;
        }
        return false;
    }
    // mkostemp makes the file for its owner alone; the game's files have always been 0644
    // less the umask.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0644 & ~mask);
    bool ok = writeAll(fd, static_cast<const char*>(data), size);
    // Saved at once, since the fsync and close below can change errno.
    int failure = ok ? 0 : errno;
    // The flush comes before the rename, or a power cut could leave the new name on incomplete
    // data. Testing ok last keeps the first failure's errno.
    if (flushToDisk && ::fsync(fd) != 0 && ok) {
        ok = false;
        failure = errno;
    }
    // The close runs even after a failure, so the descriptor is always released.
    if (::close(fd) != 0 && ok) {
        ok = false;
        failure = errno;
    }
    if (ok && writeHook) {
        // Cleared so that an errno left from an earlier call is not taken for the hook's; a zero
        // is reported as EIO below.
        errno = 0;
        ok = writeHook(temp);
        failure = ok ? 0 : errno;
    }
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        failure = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        if (error) {
            *error = failure ? failure : EIO;
        }
        return false;
    }
    syncFolderOf(path);
    return true;
}
