// SPDX-License-Identifier: GPL-3.0-or-later
// Where F12's pictures go: the desktop's pictures folder from the environment or user-dirs.dirs,
// then ~/Pictures, never a relative or half-parsed path.
#include "platform/paths.h"

#include <gtest/gtest.h>

#include <string>

namespace {
struct FolderCase {
    const char* pictures; // $XDG_PICTURES_DIR, null when unset
    const char* home;
    std::string userDirs;
    std::string expected;
};

class ScreenshotFolderTest : public ::testing::TestWithParam<FolderCase> {};

TEST_P(ScreenshotFolderTest, FollowsTheDesktopsPicturesFolder) {
    const FolderCase& c = GetParam();
    EXPECT_EQ(screenshotFolderFrom(c.pictures, c.home, c.userDirs), c.expected);
}

const std::string userDirs = "# written by xdg-user-dirs-update\n"
                             "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                             "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";

INSTANTIATE_TEST_SUITE_P(
    Sources, ScreenshotFolderTest,
    ::testing::Values(
        FolderCase{"/data/pics", "/home/ann", userDirs, "/data/pics/Stridemark"},
        FolderCase{nullptr, "/home/ann", userDirs, "/home/ann/Bilder/Stridemark"},
        FolderCase{"", "/home/ann", "XDG_PICTURES_DIR=\"/srv/shots\"\n", "/srv/shots/Stridemark"},
        // A relative value is no folder anyone chose; the next source is asked.
        FolderCase{"pics", "/home/ann", "", "/home/ann/Pictures/Stridemark"},
        FolderCase{nullptr, "/home/ann", "XDG_PICTURES_DIR=\"Pictures\"\n",
                   "/home/ann/Pictures/Stridemark"},
        // An unclosed quote or a commented line is not an assignment.
        FolderCase{nullptr, "/home/ann", "XDG_PICTURES_DIR=\"/srv/shots\n",
                   "/home/ann/Pictures/Stridemark"},
        FolderCase{nullptr, "/home/ann", "#XDG_PICTURES_DIR=\"/srv/shots\"\n",
                   "/home/ann/Pictures/Stridemark"},
        // "$HOMEWORK" is not "$HOME"; the last assignment wins, as in the shell.
        FolderCase{nullptr, "/home/ann", "XDG_PICTURES_DIR=\"$HOMEWORK/x\"\n",
                   "/home/ann/Pictures/Stridemark"},
        FolderCase{nullptr, "/home/ann", "XDG_PICTURES_DIR=\"/a\"\nXDG_PICTURES_DIR=\"$HOME/b/\"\n",
                   "/home/ann/b/Stridemark"}));

TEST(ScreenshotFolderHomeless, FallsBackToTheGameFolder) {
    setGameFolder("/tmp/stridemark-games");
    EXPECT_EQ(screenshotFolderFrom(nullptr, nullptr, "XDG_PICTURES_DIR=\"$HOME/P\"\n"),
              "/tmp/stridemark-games/screenshots");
    setGameFolder("");
}
} // namespace
