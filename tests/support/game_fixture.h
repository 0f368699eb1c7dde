// A test fixture that starts every test from the game's start values, with the game folder in
// a fresh temporary directory, the fixed-step clock and a fixed random seed.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

class GameFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The temporary game folder of this test.
    std::filesystem::path folder;

    // The lines of buglog.txt so far.
    std::vector<std::string> logLines() const;
};
