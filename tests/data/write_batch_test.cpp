// SPDX-License-Identifier: GPL-3.0-or-later
// The end of a race's saves on the writer thread: made in the order asked, read back at once by
// the game before they reach the disk, a later save waiting its turn, and a settings.stn kept
// back when the game.sav before it failed.
#include "data/data_fixture.h"

#include "data/atomic_file.h"
#include "data/text_file.h"

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

namespace {
class WriteBatch : public DataFixture {
  protected:
    void SetUp() override {
        DataFixture::SetUp();
        setWritesOffFrame(true);
    }
    void TearDown() override {
        waitForWrites();
        setWritesOffFrame(false);
        takeBatchedWriteFailures();
        DataFixture::TearDown();
    }
    std::string path(const char* name) const { return (folder / name).string(); }
    void write(const char* name, const std::string& bytes) {
        ASSERT_TRUE(writeFileAtomically(path(name), bytes.data(), bytes.size()));
    }
    // The files in the order their writes reached the rename.
    std::vector<std::string> order;
    void recordOrder(const char* failing = nullptr) {
        setAtomicWriteHook([this, failing](const std::string& temp) {
            const std::string name = std::filesystem::path(temp).filename().string();
            order.push_back(name.substr(0, name.find(".tmp-")));
            if (failing && order.back() == failing) {
                errno = ENOSPC;
                return false;
            }
            return true;
        });
    }
};

TEST_F(WriteBatch, IsMadeInOrderAfterTheFrameAndReadBackBeforeItLands) {
    writeBytes(folder / "1.txt", "old horse");
    recordOrder();
    beginWriteBatch();
    write("1.txt", "new horse");
    write("history.txt", "runs");
    write("game.sav", "players");
    write("settings.stn", "calendar");
    endWriteBatch();
    // The next card is drawn in the same frame: it reads the horse as the race left it.
    std::string read;
    ASSERT_TRUE(readWholeFile(path("1.txt"), HorseFileBytesMax, read));
    EXPECT_EQ(read, "new horse");
    // A ticket saved at once after takes its turn behind the batch.
    write("game.sav", "players with a ticket");
    EXPECT_EQ(order, (std::vector<std::string>{"1.txt", "history.txt", "game.sav", "settings.stn",
                                               "game.sav"}));
    EXPECT_EQ(readBytes(folder / "1.txt"), "new horse");
    EXPECT_EQ(readBytes(folder / "game.sav"), "players with a ticket");
    EXPECT_EQ(readBytes(folder / "settings.stn"), "calendar");
    EXPECT_TRUE(takeBatchedWriteFailures().empty());
}

TEST_F(WriteBatch, KeepsTheCalendarBackWhenTheGameSaveBeforeItFails) {
    writeBytes(folder / "game.sav", "old players");
    writeBytes(folder / "settings.stn", "old calendar");
    recordOrder("game.sav");
    beginWriteBatch();
    write("1.txt", "horse");
    write("game.sav", "players");
    write("settings.stn", "calendar");
    endWriteBatch();
    waitForWrites();
    EXPECT_EQ(readBytes(folder / "1.txt"), "horse");
    EXPECT_EQ(readBytes(folder / "game.sav"), "old players");
    EXPECT_EQ(readBytes(folder / "settings.stn"), "old calendar");
    const std::vector<BatchedWriteFailure> failures = takeBatchedWriteFailures();
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[0].path, path("game.sav"));
    EXPECT_EQ(failures[0].error, ENOSPC);
    EXPECT_FALSE(failures[0].dropped);
    EXPECT_EQ(failures[1].path, path("settings.stn"));
    EXPECT_TRUE(failures[1].dropped);
}
} // namespace
