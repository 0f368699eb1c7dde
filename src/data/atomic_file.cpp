// Whole-file reads and crash-safe whole-file writes for the game's saves.
#include "data/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace {
// Lives for the whole run; only tests set it.
std::function<bool(const std::string&)> writeHook;

bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// The rename is only durable once the folder itself is flushed; a failure here loses nothing
// (the new file is already in place), so it is not reported.
void syncFolderOf(const std::string& path) {
    std::string folder = std::filesystem::path(path).parent_path().string();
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

std::string atomicTempPath(const std::string& path) {
    return path + ".tmp";
}

void setAtomicWriteHook(std::function<bool(const std::string& tempPath)> hook) {
    writeHook = std::move(hook);
}

bool writeFileAtomically(const std::string& path, const void* data, std::size_t size) {
    const std::string temp = atomicTempPath(path);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    bool ok = writeAll(fd, static_cast<const char*>(data), size);
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (ok && writeHook) {
        ok = writeHook(temp);
    }
    if (ok) {
        ok = std::rename(temp.c_str(), path.c_str()) == 0;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    syncFolderOf(path);
    return true;
}

bool readWholeFile(const std::string& path, std::string& out, int* error) {
    out.clear();
    errno = 0;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        if (error) {
            *error = errno ? errno : EIO;
        }
        return false;
    }
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
        out.append(buffer, n);
    }
    const int readError = errno;
    bool ok = !std::ferror(f);
    std::fclose(f);
    if (!ok) {
        out.clear();
        if (error) {
            *error = readError ? readError : EIO;
        }
    }
    return ok;
}
