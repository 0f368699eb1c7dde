// SPDX-License-Identifier: GPL-3.0-or-later
// Where the game's files live: the read-only asset root and the per-user game folder.
#include "platform/paths.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {
// Both live for the whole run; resolved on first use unless a caller set them.
std::string assetRootPath;
std::string gameFolderPath;
std::string screenshotFolderPath;

// An installed game is <prefix>/games/stridemark (or bin/) with its assets in
// <prefix>/share/stridemark, wherever the prefix has been put; a game built in place uses the
// source tree's. An install whose share folder has lost its images still counts as the
// install, so the message about the missing folder names the folder a player can repair.
std::string findAssetRoot() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        fs::path installed = exe.parent_path().parent_path() / "share" / "stridemark";
        if (fs::is_directory(installed, ec)) {
            return installed.string();
        }
    }
    return STRIDEMARK_ASSET_DIR;
}

std::string findGameFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return (fs::path(xdg) / "stridemark").string();
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return (fs::path(home) / ".local" / "share" / "stridemark").string();
    }
    // Never a shared folder such as /tmp, where anyone may make the game's folder first.
    return NoGameFolder;
}

// The value of XDG_PICTURES_DIR in user-dirs.dirs: a shell assignment of a double-quoted
// "$HOME/..." or absolute path, the last one winning as the shell would have it.
std::string userDirsPictures(const std::string& text, const char* home) {
    std::string found;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(at, end - at);
        at = end + 1;
        const size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, 18, "XDG_PICTURES_DIR=\"") != 0) {
            continue;
        }
        const size_t open = start + 18;
        const size_t close = line.find('"', open);
        if (close == std::string::npos) {
            continue;
        }
        std::string value = line.substr(open, close - open);
        if (value.rfind("$HOME", 0) == 0 && (value.size() == 5 || value[5] == '/')) {
            if (!home || *home != '/') {
                continue;
            }
            value = std::string(home) + value.substr(5);
        }
        if (!value.empty() && value[0] == '/') {
            found = value;
        }
    }
    return found;
}

std::string readUserDirs() {
    fs::path config;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') {
        config = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home == '/') {
        config = fs::path(home) / ".config";
    } else {
        return {};
    }
    std::ifstream in(config / "user-dirs.dirs", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string join(const std::string& root, std::string relative) {
    for (char& c : relative) {
        if (c == '\\') {
            c = '/';
        }
    }
    return (fs::path(root) / relative).string();
}
} // namespace

void setAssetRoot(const std::string& root) {
    assetRootPath = root;
}

const std::string& assetRoot() {
    if (assetRootPath.empty()) {
        assetRootPath = findAssetRoot();
    }
    return assetRootPath;
}

void setGameFolder(const std::string& folder) {
    gameFolderPath = folder;
}

const std::string& gameFolder() {
    if (gameFolderPath.empty()) {
        gameFolderPath = findGameFolder();
    }
    return gameFolderPath;
}

std::string screenshotFolderFrom(const char* picturesDir, const char* home,
                                 const std::string& userDirs) {
    fs::path pictures;
    if (picturesDir && *picturesDir == '/') {
        pictures = picturesDir;
    } else if (std::string named = userDirsPictures(userDirs, home); !named.empty()) {
        pictures = named;
    } else if (home && *home == '/') {
        pictures = fs::path(home) / "Pictures";
    } else {
        return (fs::path(gameFolder()) / "screenshots").string();
    }
    return (pictures / "Stridemark").lexically_normal().string();
}

void setScreenshotFolder(const std::string& folder) {
    screenshotFolderPath = folder;
}

const std::string& screenshotFolder() {
    if (screenshotFolderPath.empty()) {
        screenshotFolderPath = screenshotFolderFrom(std::getenv("XDG_PICTURES_DIR"),
                                                    std::getenv("HOME"), readUserDirs());
    }
    return screenshotFolderPath;
}

std::string assetPath(const std::string& relative) {
    return join(assetRoot(), relative);
}

std::string gamePath(const std::string& relative) {
    return join(gameFolder(), relative);
}
