// SPDX-License-Identifier: GPL-3.0-or-later
// The shipped horse pool: every file in the format the game writes, names a racegoer can read,
// a clean record, and the generator reproducing the committed files.
#include "data/horse_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;

// The tests read the shipped files in place and do not write here; generated files go to a
// temporary folder.
const fs::path poolFolder = fs::path(STRIDEMARK_ASSET_DIR) / "horses";

std::string bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(HorsePool, EveryFileIsANewHorseInTheGamesFormat) {
    std::set<std::string> names;
    for (int n = 1; n <= HorsePoolSize; ++n) {
        SCOPED_TRACE("horse " + std::to_string(n));
        const fs::path path = poolFolder / (std::to_string(n) + ".txt");
        ASSERT_TRUE(fs::exists(path));
        const std::string bytes = bytesOf(path);

        std::vector<std::string> lines;
        std::size_t start = 0;
        // Splits at CR LF. After the loop, start is just past the last pair, so it equals the
        // file's size only if nothing follows the final line end.
        for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos;
             start = end + 2) {
            lines.push_back(bytes.substr(start, end - start));
        }
        ASSERT_EQ(start, bytes.size()) << "the last line ends with CR LF";
        ASSERT_EQ(lines.size(), 9u);
        // A lone CR or LF does not split a line above, so it would still be inside one.
        for (const std::string& line : lines) {
            EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos);
        }

        const std::string& first = lines[0];
        ASSERT_EQ(first.back(), '~');
        const std::string name = first.substr(0, first.size() - 1);
        EXPECT_GE(name.size(), 3u);
        EXPECT_LE(name.size(), 23u);
        // These are all one-byte characters, so the size limits above count characters as well as
        // bytes.
        EXPECT_EQ(name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz' "),
                  std::string::npos)
            << name;
        // insert reports false when the name is already in the set.
        EXPECT_TRUE(names.insert(name).second) << "name twice: " << name;

        const HorseFile horse = parseHorseFile(bytes);
        EXPECT_STREQ(horse.name, name.c_str());
        const float attributes[4] = {horse.earlyPace, horse.midPace, horse.latePace, horse.stamina};
        float sum = 0;
        for (int i = 0; i < 4; ++i) {
            EXPECT_GE(attributes[i], 5.0f);
            EXPECT_EQ(attributes[i], std::floor(attributes[i]));
            char text[16];
            // Writing the value back checks the text itself: "10" and "10.00" would parse to the
            // same number as "10.0" but are not what the game writes.
            std::snprintf(text, sizeof text, "%.1f", static_cast<double>(attributes[i]));
            EXPECT_EQ(lines[1 + i], text);
            sum += attributes[i];
        }
        EXPECT_EQ(sum, 40.0f);
        for (int i = 5; i < 9; ++i) {
            EXPECT_EQ(lines[i], "0");
        }
    }
    // No file may follow the last number, or the pool and HorsePoolSize would disagree.
    EXPECT_FALSE(fs::exists(poolFolder / (std::to_string(HorsePoolSize + 1) + ".txt")));
}

TEST(HorsePool, TheGeneratorReproducesTheCommittedFiles) {
    if (!fs::exists("/usr/bin/python3")) {
        GTEST_SKIP() << "no python3 to run the generator";
    }
    // The process number keeps test runs at the same time out of each other's folder.
    const fs::path out =
        fs::temp_directory_path() / ("stridemark-pool-" + std::to_string(getpid()));
    // Two steps up from horses/ lead past the asset folder to the one that holds tools/.
    const fs::path script =
        poolFolder.parent_path().parent_path() / "tools" / "horsepool" / "make_pool.py";
    // The quotes keep paths with spaces whole. Only normal output is discarded, so the script's
    // errors still appear.
    const std::string command =
        "/usr/bin/python3 '" + script.string() + "' --out '" + out.string() + "' > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (int n = 1; n <= HorsePoolSize; ++n) {
        const std::string file = std::to_string(n) + ".txt";
        ASSERT_EQ(bytesOf(out / file), bytesOf(poolFolder / file)) << file;
    }
    // A failed ASSERT returns before this line, which leaves the generated files there to compare.
    fs::remove_all(out);
}
} // namespace
