// SPDX-License-Identifier: GPL-3.0-or-later
// Where the game's files live: the read-only asset root and the per-user game folder.
#pragma once

#include <string>

// The asset root holds images/, sounds/ and the pristine horse pool (horses/). It is the
// installed share folder, <prefix>/share/stridemark beside the running <prefix>/games, when the
// game runs from an install (a moved prefix works as well), the source tree's assets/
// otherwise. Tests point it at their own folder.
void setAssetRoot(const std::string& root);
const std::string& assetRoot();

// The game folder holds the working horse pool, settings.stn and buglog.txt:
// $XDG_DATA_HOME/stridemark, ~/.local/share/stridemark by default, made for its user alone.
// Tests point it at a temporary folder before anything is written.
void setGameFolder(const std::string& folder);
const std::string& gameFolder();

// The game folder when there is none for the game (neither XDG_DATA_HOME nor HOME is set): a
// path under /dev/null, so nothing can be read there or made there, and the game plays on
// without saving.
constexpr const char* NoGameFolder = "/dev/null/stridemark";
inline bool gameFolderMissing() {
    return gameFolder() == NoGameFolder;
}

// Screenshots (F12) go where a desktop keeps pictures, not into the game folder a player may
// delete to start over: Stridemark in $XDG_PICTURES_DIR, else in the pictures folder that
// user-dirs.dirs ($XDG_CONFIG_HOME, ~/.config) names, else in ~/Pictures. Tests point it at a
// temporary folder.
void setScreenshotFolder(const std::string& folder);
const std::string& screenshotFolder();
// The choice above from its inputs: the environment's values (null when unset) and the text of
// user-dirs.dirs (empty when there is none). Only absolute folders and "$HOME/..." count;
// without a home, the game folder's screenshots/ is left.
std::string screenshotFolderFrom(const char* picturesDir, const char* home,
                                 const std::string& userDirs);

// The game names its files as "images\\horses.bmp", "horses\\%i.txt"; these map such a name
// (backslashes or slashes) onto the right root.
std::string assetPath(const std::string& relative);
std::string gamePath(const std::string& relative);
