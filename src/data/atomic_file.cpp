// SPDX-License-Identifier: GPL-3.0-or-later
// Crash-safe whole-file writes for the game's saves.
#include "data/atomic_file.h"

#include "platform/clock.h"
#include "platform/read_file.h"

#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace {
// Live for the whole run; only tests set them.
std::function<bool(const std::string&)> writeHook;
bool flushToDisk = true;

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
    if (!flushToDisk) {
        return;
    }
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

namespace {
constexpr const char* TempMark = ".tmp-";
constexpr std::size_t TempUnique = 6; // the XXXXXX of mkstemp
} // namespace

bool isAtomicTempOf(const std::string& temp, const std::string& path) {
    const std::string prefix = path + TempMark;
    return temp.size() == prefix.size() + TempUnique && temp.compare(0, prefix.size(), prefix) == 0;
}

std::vector<std::string> atomicTempsOf(const std::string& path) {
    std::vector<std::string> temps;
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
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

namespace {
bool writeNow(const std::string& path, const void* data, std::size_t size, int* error) {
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
    int failure = ok ? 0 : errno;
    if (flushToDisk && ::fsync(fd) != 0 && ok) {
        ok = false;
        failure = errno;
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        failure = errno;
    }
    if (ok && writeHook) {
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

struct QueuedWrite {
    std::string path;
    std::string bytes;
};

// The one writer of batches. Lives for the whole run; at exit it finishes what it was handed.
class BatchWriter {
  public:
    ~BatchWriter() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) {
            thread_.join();
        }
    }
    void hand(std::vector<QueuedWrite> batch) {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const QueuedWrite& w : batch) {
            pending_[w.path] = w.bytes;
        }
        queue_.push_back(std::move(batch));
        if (!thread_.joinable()) {
            thread_ = std::thread([this] { run(); });
        }
        wake_.notify_all();
    }
    void waitUntilWritten() {
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [this] { return queue_.empty() && !busy_; });
    }
    // The bytes a handed write will leave in `path`, while it is not yet on the disk.
    bool pendingBytes(const std::string& path, std::string& out) {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto it = pending_.find(path);
        if (it == pending_.end()) {
            return false;
        }
        out = it->second;
        return true;
    }
    std::vector<BatchedWriteFailure> takeFailures() {
        std::lock_guard<std::mutex> lock(mutex_);
        return std::exchange(failures_, {});
    }
    void writeHere(const std::vector<QueuedWrite>& batch) { writeBatch(batch); }

  private:
    void run() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) {
                return; // stopping, and nothing left to write
            }
            std::vector<QueuedWrite> batch = std::move(queue_.front());
            queue_.pop_front();
            busy_ = true;
            lock.unlock();
            writeBatch(batch);
            lock.lock();
            busy_ = false;
            for (const QueuedWrite& w : batch) {
                const auto it = pending_.find(w.path);
                if (it != pending_.end() && it->second == w.bytes && !laterInQueue(w.path)) {
                    pending_.erase(it);
                }
            }
            done_.notify_all();
        }
    }
    bool laterInQueue(const std::string& path) const {
        for (const auto& batch : queue_) {
            for (const QueuedWrite& w : batch) {
                if (w.path == path) {
                    return true;
                }
            }
        }
        return false;
    }
    void writeBatch(const std::vector<QueuedWrite>& batch) {
        bool gameSaveFailed = false;
        for (const QueuedWrite& w : batch) {
            const bool settingsFile =
                w.path.size() >= 12 && w.path.compare(w.path.size() - 12, 12, "settings.stn") == 0;
            if (settingsFile && gameSaveFailed) {
                // The calendar stays with the players it last saved.
                record({w.path, 0, true});
                continue;
            }
            int error = 0;
            if (!writeNow(w.path, w.bytes.data(), w.bytes.size(), &error)) {
                gameSaveFailed =
                    gameSaveFailed ||
                    (w.path.size() >= 8 && w.path.compare(w.path.size() - 8, 8, "game.sav") == 0);
                record({w.path, error, false});
            }
        }
    }
    void record(const BatchedWriteFailure& failure) {
        std::lock_guard<std::mutex> lock(failureMutex_);
        failures_.push_back(failure);
    }

    std::mutex mutex_;
    std::mutex failureMutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::deque<std::vector<QueuedWrite>> queue_;
    std::map<std::string, std::string> pending_;
    std::vector<BatchedWriteFailure> failures_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

BatchWriter& batchWriter() {
    static BatchWriter writer;
    return writer;
}

// The batch being gathered on the frame thread, and whether batches go to the writer thread.
bool gathering = false;
std::vector<QueuedWrite> gathered;
int offFrame = -1; // -1: off the frame thread unless the clock is the fixed-step one
} // namespace

void beginWriteBatch() {
    gathering = true;
    gathered.clear();
}

void endWriteBatch() {
    if (!gathering) {
        return;
    }
    gathering = false;
    std::vector<QueuedWrite> batch = std::move(gathered);
    gathered.clear();
    if (batch.empty()) {
        return;
    }
    if (offFrame == 1 || (offFrame < 0 && !fixedStepClock())) {
        batchWriter().hand(std::move(batch));
    } else {
        batchWriter().writeHere(batch);
    }
}

void waitForWrites() {
    batchWriter().waitUntilWritten();
}

void setWritesOffFrame(bool on) {
    waitForWrites();
    offFrame = on ? 1 : 0;
}

std::vector<BatchedWriteFailure> takeBatchedWriteFailures() {
    return batchWriter().takeFailures();
}

bool writeFileAtomically(const std::string& path, const void* data, std::size_t size, int* error) {
    if (gathering) {
        gathered.push_back({path, std::string(static_cast<const char*>(data), size)});
        return true;
    }
    // After every batch handed over, so the files change in the order the game asked.
    waitForWrites();
    return writeNow(path, data, size, error);
}

namespace {
// What readWholeFile finds for a file with a write still on its way to the disk: those bytes.
bool pendingWrite(const std::string& path, std::string& out) {
    if (gathering) {
        for (auto it = gathered.rbegin(); it != gathered.rend(); ++it) {
            if (it->path == path) {
                out = it->bytes;
                return true;
            }
        }
    }
    return batchWriter().pendingBytes(path, out);
}
const bool pendingWritesRead = [] {
    setPendingWriteReader(pendingWrite);
    return true;
}();
} // namespace
