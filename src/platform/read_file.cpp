// SPDX-License-Identifier: GPL-3.0-or-later
// Whole-file reads that neither block on a pipe nor run on through a device.
#include "platform/read_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool readWholeFile(const std::string& path, std::size_t maxBytes, std::string& out, int* error) {
    out.clear();
    int failure = 0;
    // Non-blocking, so a pipe in the file's place answers at once instead of waiting for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat st {};
    if (fd < 0) {
        // A path through something that is no folder names no file.
        failure = errno == ENOTDIR ? ENOENT : errno ? errno : EIO;
    } else if (::fstat(fd, &st) != 0) {
        failure = errno ? errno : EIO;
    } else if (S_ISDIR(st.st_mode)) {
        failure = EISDIR;
    } else if (!S_ISREG(st.st_mode)) {
        failure = NotAPlainFile;
    } else if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        failure = FileTooLarge;
    } else {
        char buffer[16384];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n < 0) {
                failure = errno ? errno : EIO;
                break;
            }
            if (n == 0) {
                break;
            }
            // A file that grows while it is read is held to the same limit.
            if (out.size() + static_cast<std::size_t>(n) > maxBytes) {
                failure = FileTooLarge;
                break;
            }
            out.append(buffer, static_cast<std::size_t>(n));
        }
    }
    if (fd >= 0) {
        ::close(fd);
    }
    if (failure != 0) {
        out.clear();
        if (error) {
            *error = failure;
        }
        return false;
    }
    return true;
}

std::string readErrorText(int error) {
    if (error == NotAPlainFile) {
        return "not a plain file";
    }
    if (error == FileTooLarge) {
        return "larger than a file of its kind can be";
    }
    return std::strerror(error ? error : EIO);
}
