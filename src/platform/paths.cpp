// Where the game's files live: the read-only asset root and the per-user game folder.
#include "platform/paths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {
// Both live for the whole run; resolved on first use unless a caller set them.
std::string assetRootPath;
std::string gameFolderPath;

// An installed game is <prefix>/bin/stridemark with its assets in <prefix>/share/stridemark,
// wherever the prefix has been put; a game built in place uses the source tree's. An install
// whose share folder has lost its images still counts as the install, so the message about
// the missing folder names the folder a player can repair.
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

std::string assetPath(const std::string& relative) {
    return join(assetRoot(), relative);
}

std::string gamePath(const std::string& relative) {
    return join(gameFolder(), relative);
}
