// The game folder of a benchmark that draws cards: a temporary folder holding the shipped pool,
// copied as on a first start, with the log opened and problems written to it; the generator
// seeded and the calendar new. Removed when the benchmark ends.
#pragma once

#include "data/calendar.h"
#include "data/game_folder.h"
#include "platform/paths.h"
#include "platform/problem.h"
#include "platform/random.h"

#include <cstdlib>
#include <filesystem>
#include <string>

class ShippedPoolFolder {
  public:
    explicit ShippedPoolFolder(uint32_t seed) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "stridemark-bench-XXXXXX").string();
        folder = mkdtemp(pattern.data());
        setGameFolder(folder.string());
        setAssetRoot(STRIDEMARK_ASSET_DIR);
        setUpGameFolder();
        setProblemReporter(nullptr);
        gameSrand(seed);
        newCalendar();
    }
    ~ShippedPoolFolder() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    ShippedPoolFolder(const ShippedPoolFolder&) = delete;
    ShippedPoolFolder& operator=(const ShippedPoolFolder&) = delete;

  private:
    std::filesystem::path folder;
};
