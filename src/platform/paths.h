// Where the game's files live: the read-only asset root and the per-user game folder.
#pragma once

#include <string>

// The asset root holds images/, sounds/ and the pristine horse pool (horses/). It is the
// installed share folder, <prefix>/share/stridemark beside the running <prefix>/bin, when the
// game runs from an install (a moved prefix works as well), the source tree's assets/
// otherwise. Tests point it at their own folder.
void setAssetRoot(const std::string& root);
const std::string& assetRoot();

// The game folder holds the working horse pool, settings.stn, buglog.txt and screenshots:
// $XDG_DATA_HOME/stridemark, ~/.local/share/stridemark by default, made for its user alone. Tests
// point it at a temporary folder before anything is written.
void setGameFolder(const std::string& folder);
const std::string& gameFolder();

// The game folder when there is none for the game (neither XDG_DATA_HOME nor HOME is set): a
// path under /dev/null, so nothing can be read there or made there, and the game plays on
// without saving.
constexpr const char* NoGameFolder = "/dev/null/stridemark";
inline bool gameFolderMissing() {
    return gameFolder() == NoGameFolder;
}

// The game names its files as "images\\horses.bmp", "horses\\%i.txt"; these map such a name
// (backslashes or slashes) onto the right root.
std::string assetPath(const std::string& relative);
std::string gamePath(const std::string& relative);
