// SPDX-License-Identifier: GPL-3.0-or-later
// A test fixture that starts every test from the game's start values, with the game folder in
// a fresh temporary directory, the fixed-step clock and a fixed random seed.
#pragma once

#include "platform/modal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

class GameFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The temporary game folder of this test.
    std::filesystem::path folder;

    // The lines of buglog.txt so far.
    std::vector<std::string> logLines() const;

    // Every modal window the test's code opened, answered with its default, and the same as
    // "title: text".
    std::vector<ModalRequest> shown;
    std::vector<std::string> messages;
};
