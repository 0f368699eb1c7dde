// SPDX-License-Identifier: GPL-3.0-or-later
// The game started headless on a damaged machine, one trial a row: how the game folder or the
// assets are damaged, what the player sees, and what is on disk afterwards. Every trial that
// starts also plays: a new game, its first card, one race's files written back, the saves.
// Each trial runs in a child process; under root the child gives up its rights, so folders
// without write or read permission mean what they mean for a player.
#include "data/atomic_file.h"
#include "data/game_folder.h"
#include "data/game_state.h"
#include "data/horse_file.h"
#include "data/players.h"
#include "data/runners.h"
#include "data/saved_game.h"
#include "data/settings_block.h"
#include "data/settings_file.h"
#include "data/text_file.h"
#include "platform/log.h"
#include "platform/modal.h"
#include "platform/paths.h"
#include "platform/random.h"
#include "platform/window.h"
#include "resources/dialogs.h"
#include "shell/game.h"
#include "shell/handlers.h"
#include "shell/menu_screens.h"
#include "support/game_fixture.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
// Where one trial's game looks: $XDG_DATA_HOME, the game folder in it, and the asset root.
struct Place {
    fs::path root; // the trial's own temporary folder
    // Stands for the data home one level above the game folder, so a trial can damage the parent
    // before the game folder exists.
    fs::path xdg;
    fs::path game;
    // The real asset folder unless the trial points it elsewhere.
    fs::path assets;
};

// A file that cannot be opened gives an empty string and no error, so comparing it with a file
// that has content fails as a plain mismatch.
std::string bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Binary mode keeps the bytes as given, line ends included, and the temporary stream has closed
// the file by the end of the statement.
void put(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

fs::path pristine(int n) {
    return fs::path(STRIDEMARK_ASSET_DIR) / "horses" / (std::to_string(n) + ".txt");
}

// A game folder as an earlier game left it: the pool copied, a saved calendar.
void earlierGame(const Place& p) {
    fs::create_directories(p.game);
    fs::copy(fs::path(STRIDEMARK_ASSET_DIR) / "horses", p.game / "horses");
    // The block starts zeroed, so whatever is not set below is zero in the saved file.
    SettingsBlock block{};
    block.day = 14;
    block.month = 3;
    // A first start gives the year 2002, so finding 2005 or 2002 later tells whether this file was
    // used.
    block.year = 2005;
    block.daysUntilStakes = 4;
    block.raceNumber = 2;
    block.cardRace = 2;
    std::strcpy(block.highScores[0].name, "Ada");
    block.highScores[0].money = 5210;
    block.stakesRace = 1;
    block.announcerOn = 1;
    block.racesPerDay = 10;
    block.treesOn = 1;
    block.postTimeLength = 2;
    block.playerCount = 1;
    put(p.game / "settings.stn", encodeSettings(block));
}

// An asset root of links to the real assets, less `missing` (a path under the root) and with
// `replaced` given new bytes.
void assetsWithout(Place& p, const std::string& missing, const std::string& replaced = "") {
    const fs::path real = STRIDEMARK_ASSET_DIR;
    p.assets = p.root / "assets";
    for (const auto& entry : fs::recursive_directory_iterator(real)) {
        const fs::path rel = fs::relative(entry.path(), real);
        if (entry.is_directory()) {
            // Folders are made for real and only files are linked, so one file can be left out or
            // replaced inside this tree without changing the real assets.
            fs::create_directories(p.assets / rel);
        } else if (rel != missing && rel != replaced) {
            fs::create_symlink(entry.path(), p.assets / rel);
        }
    }
    if (!replaced.empty()) {
        // It begins with the two letters of a BMP, so the file is found and opened and only its
        // contents are wrong.
        put(p.assets / replaced, "BM this is not a picture");
    }
}

// What the trial saw and ended with, for the row's checks.
struct Outcome {
    // Stays false when the window or the start fails, and the fields filled during play keep their
    // zeros.
    bool started = false;
    std::vector<std::string> messages; // "title: text" of every message box
    int32_t day = 0, month = 0, year = 0, raceNumber = 0;
    // An empty slot is recorded as 0, which no horse file is numbered.
    std::vector<int> card; // horse numbers of the first card, slot order
    std::string stderrText;
};

struct Trial {
    const char* what; // how the folder is damaged
    // Runs in the child process before the game is told its folders, so it may change the paths in
    // Place as well as the files.
    std::function<void(Place&)> damage;
    // Whether Game_Init() is expected to succeed; when it is not, the checks of the date and the
    // card are skipped.
    bool starts;
    // What the player sees: one entry a message box, "title: " and a fragment of its text;
    // "{G}" stands for the game folder, "{A}" for the asset root.
    std::vector<std::string> sees;
    // Also runs in the child, after the game has shut down, so it can ask about the game's own
    // state as well as the files.
    std::function<void(const Place&, const Outcome&)> onDisk;
};
void PrintTo(const Trial& t, std::ostream* os) {
    *os << t.what;
}

std::string placed(std::string text, const Place& p) {
    for (auto [mark, with] : {std::pair{"{G}", p.game.string()}, {"{A}", p.assets.string()}}) {
        // Every occurrence is replaced, since a message may name the folder twice. The length 3 in
        // the replace is that of both marks.
        for (std::size_t at; (at = text.find(mark)) != std::string::npos;) {
            text.replace(at, 3, with);
        }
    }
    return text;
}

bool logHas(const fs::path& log, const std::string& text) {
    return bytesOf(log).find(text) != std::string::npos;
}

// Starts the game the way the entry does and, when it starts, plays the first race of a new
// one-player game as far as the files go.
Outcome play(const Place& p) {
    Outcome out;
    // Answers dialogs in place of a player. It is set before the folder is prepared, because
    // messages can come from that step already.
    setModalResponder([&out](const ModalRequest& r) {
        ModalAnswer answer;
        // The name dialog gets a name and a press of its start button; without them the new game
        // would not begin.
        if (r.kind == ModalKind::Dialog && r.name == "GET_1_NAME_DIALOG") {
            answer.actions = {{ModalAction::SetText, IDC_PLAYER_NAME, "Ann"},
                              {ModalAction::Press, IDC_START_GAME, ""}};
        } else if (r.kind == ModalKind::Message || r.kind == ModalKind::YesNo) {
            // Messages are kept in the order they appear, as title and text, which is the form the
            // rows expect. They get the default answer.
            out.messages.push_back(r.name + ": " + r.text);
        }
        return answer;
    });
    setUpGameFolder();
    if (!createMainWindow("Stridemark", 320, 200, mainWindowProc)) {
        ADD_FAILURE() << "no window";
        return out;
    }
    out.started = Game_Init() != 0;
    if (out.started) {
        openSettingsForNewGame();
        settings.playerCount = 1;
        runDialog("GET_1_NAME_DIALOG", gameDialogProc);
        // A few frames let the game take up the new game before its calendar and card are read.
        for (int i = 0; i < 5; ++i) {
            gameFrame();
        }
        out.day = settings.day;
        out.month = settings.month;
        out.year = settings.year;
        out.raceNumber = settings.raceNumber;
        for (const Runner& r : runners) {
            // The card is noted before the saves below, so the checks know which horse files may
            // have changed.
            out.card.push_back(r.filled ? r.fileNumber : 0);
            EXPECT_TRUE(isPrintableText(r.name, std::strlen(r.name)) && r.name[0])
                << "runner #" << r.fileNumber << " has no readable name";
        }
        for (const HighScore& h : settings.highScores) {
            EXPECT_TRUE(isPrintableText(h.name, std::strlen(h.name))) << "a high score of garbage";
            EXPECT_GE(h.money, 0);
        }
        // The race is over: its horses go back to their files, and the game is saved.
        for (int i = 0; i < RUNNER_COUNT; ++i) {
            // The horses get places 1 to 10 in slot order, so slot 0 is the winner when the
            // results go to the files.
            runners[i].place = i + 1;
        }
        saveRunners();
        saveSettings();
        saveGame();
    }
    // Reached after a failed start too, so both cases close down the same way.
    shutdownGame();
    destroyMainWindow();
    // The responder holds a reference to the local outcome, so it is removed before that goes out
    // of use.
    setModalResponder(nullptr);
    return out;
}

class DamagedFolder : public GameFixture, public ::testing::WithParamInterface<Trial> {};

TEST_P(DamagedFolder, TheGameSaysWhatIsWrongOnceAndPlays) {
    const Trial& trial = GetParam();
    const bool root = geteuid() == 0;
    if (root) {
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            // The whole folder goes to the unprivileged user that the child becomes, or the child
            // could not write even in a healthy one. lchown changes a link itself and not the file
            // it points to.
            ASSERT_EQ(lchown(entry.path().c_str(), 65534, 65534), 0);
        }
        ASSERT_EQ(chown(folder.c_str(), 65534, 65534), 0);
    }
    // Text still buffered at the fork would be in both processes and could be printed twice.
    std::fflush(stdout);
    // Each trial changes process-wide state: the environment, stderr, user rights, write hooks. In
    // a child all of it ends with the trial.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // The group goes first: once the user is no longer root, the group can no longer be
        // changed. Root ignores permission bits, so without this step the read-only trials would
        // test nothing.
        if (root && (setgid(65534) != 0 || setuid(65534) != 0)) {
            _exit(3);
        }
        // Only the data home is created below; the game folder is left to the trial, so that a
        // first start can be tried.
        Place p{folder, folder / "xdg", folder / "xdg" / "stridemark", STRIDEMARK_ASSET_DIR};
        fs::create_directories(p.xdg);
        setenv("XDG_CACHE_HOME", (folder / "cache").c_str(), 1);
        // The damage comes before the folders are set because it may replace p.game or p.assets.
        trial.damage(p);
        setGameFolder(p.game.string());
        setAssetRoot(p.assets.string());
        const fs::path errors = folder / "stderr.txt";
        const int fd = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // From here stderr goes to a file, so that log lines sent there can be searched after
        // play().
        dup2(fd, 2);
        Outcome out = play(p);
        // Flushed before the file is read back, or the last lines could be absent from it.
        std::fflush(stderr);
        out.stderrText = bytesOf(errors);

        EXPECT_EQ(out.started, trial.starts);
        EXPECT_EQ(out.messages.size(), trial.sees.size());
        for (std::size_t i = 0; i < trial.sees.size() && i < out.messages.size(); ++i) {
            const std::string want = placed(trial.sees[i], p);
            // The expected entry is split at its first colon and space. The message must begin
            // with the title, while the rest may stand anywhere in its text.
            const std::string title = want.substr(0, want.find(": ") + 2);
            EXPECT_EQ(out.messages[i].rfind(title, 0), 0u) << out.messages[i];
            EXPECT_NE(out.messages[i].find(want.substr(title.size())), std::string::npos)
                << "saw:  " << out.messages[i] << "\nwant: " << want;
        }
        // Surplus messages are listed one by one, so a failed count also shows what was said.
        for (std::size_t i = trial.sees.size(); i < out.messages.size(); ++i) {
            ADD_FAILURE() << "one message too many: " << out.messages[i];
        }
        if (trial.starts) {
            // A playable game: a real date and a full card of different horses.
            EXPECT_GE(out.day, 1);
            EXPECT_LE(out.day, 31);
            EXPECT_GE(out.month, 1);
            EXPECT_LE(out.month, 13);
            EXPECT_GE(out.year, 2002);
            EXPECT_GE(out.raceNumber, 1);
            EXPECT_LE(out.raceNumber, 10);
            const std::set<int> distinct(out.card.begin(), out.card.end());
            // Ten different numbers with no 0 among them mean a full card without a horse entered
            // twice.
            EXPECT_EQ(distinct.size(), 10u);
            EXPECT_EQ(distinct.count(0), 0u) << "an empty slot on the card";
        }
        // Called for trials that do not start as well; their checks look mostly at the log.
        trial.onDisk(p, out);
        std::fflush(stdout);
        // _exit ends the child here, without returning into the test runner or the fixture's
        // clean-up, which belong to the parent. The exit status carries the result across.
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child ended by a signal has no exit status, so a crash is told apart from failed checks.
    ASSERT_TRUE(WIFEXITED(status)) << "the trial crashed";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the trial's checks failed (see above)";
}

// The text shared by the trials whose folder refuses writes; {G} is filled in when the row is
// compared.
const char* const NothingSaved =
    "Nothing will be saved: Stridemark cannot write in its folder {G} (Permission denied)";

// The pool in the game folder is as the game shipped it, but for the ten horses that raced.
void poolIsPristineButTheField(const Place& p, const Outcome& out) {
    // An outcome with an empty card means that no horse raced, and then every file must match its
    // original.
    const std::set<int> raced(out.card.begin(), out.card.end());
    for (int n = 1; n <= HorsePoolSize; ++n) {
        const std::string bytes = bytesOf(p.game / "horses" / (std::to_string(n) + ".txt"));
        if (raced.count(n)) {
            // A horse that raced has changed counts, so only the end mark of its name is looked
            // for; the other files are compared byte for byte.
            EXPECT_NE(bytes.find("~\r\n"), std::string::npos) << "horse " << n;
        } else {
            ASSERT_EQ(bytes, bytesOf(pristine(n))) << "horse " << n;
        }
    }
}

void nothingWrittenIn(const Place& p, const Outcome&) {
    // The pool must be in the folder already, since each horse file is compared with its original.
    EXPECT_FALSE(fs::exists(p.game / "settings.stn"));
    EXPECT_FALSE(fs::exists(p.game / "game.sav"));
    for (int n = 1; n <= HorsePoolSize; ++n) {
        ASSERT_EQ(bytesOf(p.game / "horses" / (std::to_string(n) + ".txt")), bytesOf(pristine(n)));
    }
}

// The field of the first card with its races written back: one race more each.
void fieldRacedOnce(const Place& p, const Outcome& out, const std::string& nameLength) {
    for (int n : out.card) {
        const std::string bytes = bytesOf(p.game / "horses" / (std::to_string(n) + ".txt"));
        // The name ends at the first ~, so the position of that mark is the length of the name
        // written back. A file without the mark gives npos and fails.
        EXPECT_EQ(bytes.find('~'), std::stoul(nameLength)) << bytes;
    }
}

// The same size and seed give the same bytes again, so a check can rebuild what the damage wrote
// without keeping it.
std::string randomBytes(std::size_t size, uint32_t seed) {
    gameSrand(seed);
    std::string out;
    for (std::size_t i = 0; i < size; ++i) {
        out += static_cast<char>(gameRand() & 0xFF);
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    Trials, DamagedFolder,
    ::testing::Values(
        // ---- A folder the game cannot write ----
        Trial{"settingsStnIsAFolder",
              [](Place& p) {
                  earlierGame(p);
                  fs::remove(p.game / "settings.stn");
                  // Only the settings are damaged; the pool and the rest of the folder stay
                  // usable.
                  fs::create_directory(p.game / "settings.stn");
              },
              true,
              {"Settings file error: Stridemark cannot read its settings file "
               "{G}/settings.stn (Is a directory)"},
              [](const Place& p, const Outcome& out) {
                  EXPECT_TRUE(fs::is_directory(p.game / "settings.stn"));
                  EXPECT_EQ(out.year, 2002); // the first-run calendar, in memory
                  // The settings cannot be written over a folder, yet the game itself is still
                  // saved beside it.
                  EXPECT_TRUE(fs::exists(p.game / "game.sav"));
                  poolIsPristineButTheField(p, out);
              }},
        Trial{"readOnlyGameFolder",
              [](Place& p) {
                  fs::create_directories(p.game);
                  fs::copy(fs::path(STRIDEMARK_ASSET_DIR) / "horses", p.game / "horses");
                  // Permission is taken away last, as the copy above needs it. The horses folder
                  // inside keeps its own permissions, so an unchanged pool shows that the game
                  // does not write there either.
                  chmod(p.game.c_str(), 0555);
              },
              true,
              {NothingSaved},
              [](const Place& p, const Outcome& out) {
                  EXPECT_EQ(out.day, 1);
                  EXPECT_EQ(out.month, 1);
                  EXPECT_EQ(out.year, 2002);
                  nothingWrittenIn(p, out);
                  EXPECT_FALSE(fs::exists(p.game / "buglog.txt"));
                  // With no log file possible in the folder, the opening line is expected on
                  // stderr.
                  EXPECT_NE(out.stderrText.find("Opening BugLog"), std::string::npos);
              }},
        Trial{"unwritableXdgDataHome",
              [](Place& p) { chmod(p.xdg.c_str(), 0555); },
              true,
              {NothingSaved},
              [](const Place& p, const Outcome& out) {
                  // The data home refuses new entries, so the game folder could not be made at
                  // all.
                  EXPECT_FALSE(fs::exists(p.game));
                  EXPECT_EQ(out.year, 2002);
                  // The log went to stderr, and the pristine pool raced without being written.
                  EXPECT_NE(out.stderrText.find("Opening BugLog"), std::string::npos);
                  EXPECT_NE(out.stderrText.find("Racing the pristine pool"), std::string::npos);
                  for (int n = 1; n <= HorsePoolSize; ++n) {
                      const std::string bytes = bytesOf(pristine(n));
                      // An original horse file ends in four zero counts, each "0" and a line end,
                      // 12 bytes together. This game raced straight from the assets, so the check
                      // shows that no result was added to them.
                      ASSERT_EQ(bytes.substr(bytes.size() - 12), "0\r\n0\r\n0\r\n0\r\n") << n;
                  }
              }},
        Trial{"readOnlyHorsesFolder",
              [](Place& p) {
                  earlierGame(p);
                  // Only the pool refuses writes; the settings, the log and the saved game still
                  // have a folder they can use.
                  chmod((p.game / "horses").c_str(), 0555);
              },
              true,
              {"Horse pool: Stridemark cannot write in its horse pool {G}/horses (Permission "
               "denied). You can play, but the horses' races will not be added"},
              [](const Place& p, const Outcome& out) {
                  for (int n = 1; n <= HorsePoolSize; ++n) {
                      ASSERT_EQ(bytesOf(p.game / "horses" / (std::to_string(n) + ".txt")),
                                bytesOf(pristine(n)));
                  }
                  // The saved calendar was still read, although the pool could not be written.
                  EXPECT_EQ(out.year, 2005);
                  EXPECT_TRUE(fs::exists(p.game / "game.sav")); // the rest is saved
                  // The player was told about the horses by the message, and that alone does not
                  // count as something not saved.
                  EXPECT_FALSE(somethingNotSaved());
              }},
        // ---- A full disk, and a game killed as it saved ----
        Trial{"aFullDisk",
              [](Place& p) {
                  earlierGame(p);
                  // Every line of the log and every save is refused for want of space.
                  bugLogFailWritesForTests(ENOSPC);
                  setAtomicWriteHook([](const std::string&) {
                      // errno is set before the refusal because the reason shown to the player
                      // comes from it.
                      errno = ENOSPC;
                      return false;
                  });
              },
              true,
              {"error: Unable to save game settings. The disk of {G} has "},
              [](const Place& p, const Outcome& out) {
                  // Both simulated failures are switched off first, so the checks run with normal
                  // writes.
                  setAtomicWriteHook(nullptr);
                  bugLogFailWritesForTests(0);
                  EXPECT_NE(out.messages[0].find(" free (No space left on device). The game "
                                                 "plays on; while its saves fail, \"Not saved\""),
                            std::string::npos);
                  // The saves that failed after the single message leave this state set instead of
                  // opening more boxes.
                  EXPECT_TRUE(somethingNotSaved());
                  // The log that explains it reached stderr, the later failures with it.
                  EXPECT_NE(out.stderrText.find("buglog.txt cannot be written (No space left on "
                                                "device); the log goes on here"),
                            std::string::npos);
                  EXPECT_NE(out.stderrText.find("Opening BugLog"), std::string::npos);
                  EXPECT_NE(out.stderrText.find("UNABLE TO SAVE GAME\n"), std::string::npos);
                  EXPECT_NE(out.stderrText.find("Not saved: " + (p.game / "game.sav").string()),
                            std::string::npos);
                  SettingsBlock kept{};
                  decodeSettings(bytesOf(p.game / "settings.stn"), kept);
                  // The old settings survive whole, because a refused write never takes the place
                  // of the file.
                  EXPECT_EQ(kept.day, 14);
                  EXPECT_FALSE(fs::exists(p.game / "game.sav"));
                  poolIsPristineButTheField(p, Outcome{}); // no horse written either
              }},
        Trial{"aGameKilledAsItSaved",
              [](Place& p) {
                  earlierGame(p);
                  // It held the folder's lock and was killed between its write and its rename.
                  const pid_t other = fork();
                  // This second child plays the earlier game, which dies in the middle of saving
                  // the settings.
                  if (other == 0) {
                      const int fd =
                          open((p.game / "stridemark.lock").c_str(), O_RDWR | O_CREAT, 0644);
                      // The kernel drops the lock when the process dies, so the lock file left
                      // behind must not keep the next game out.
                      flock(fd, LOCK_EX);
                      setAtomicWriteHook([](const std::string&) -> bool {
                          // SIGKILL cannot be caught, so no clean-up runs and the temporary file
                          // stays, as after a real kill.
                          kill(getpid(), SIGKILL);
                          return false;
                      });
                      const std::string bytes(2516, 'x');
                      writeFileAtomically((p.game / "settings.stn").string(), bytes.data(),
                                          bytes.size());
                      // Reached only if the hook was not called; the check for a signal then
                      // reports that the trial was not set up as meant.
                      _exit(0);
                  }
                  int status = 0;
                  waitpid(other, &status, 0);
                  EXPECT_TRUE(WIFSIGNALED(status));
                  // Confirms that exactly one temporary file is left, the one the log must later
                  // report as removed.
                  EXPECT_EQ(atomicTempsOf((p.game / "settings.stn").string()).size(), 1u);
              },
              true,
              {},
              [](const Place& p, const Outcome& out) {
                  // The temporary file of x characters never became the settings, so the earlier
                  // calendar is read.
                  EXPECT_EQ(out.year, 2005);
                  EXPECT_TRUE(atomicTempsOf((p.game / "settings.stn").string()).empty());
                  EXPECT_TRUE(logHas(p.game / "buglog.txt",
                                     "Removed 1 temporary file a stopped game left"));
              }},
        Trial{"aTinyDiskAtFirstStart",
              [](Place&) {
                  // Room for the folder and its small files, not for the pool.
                  setAtomicWriteHook([](const std::string& temp) {
                      errno = ENOSPC;
                      // Only writes into horses.partial are refused, the place where the pool is
                      // gathered before it gets its final name. Where the hook returns true the
                      // write goes ahead.
                      return temp.find("horses.partial") == std::string::npos;
                  });
              },
              true,
              {"error: Unable to copy the horse pool. The disk of {G} has "},
              [](const Place& p, const Outcome& out) {
                  setAtomicWriteHook(nullptr);
                  EXPECT_NE(out.messages[0].find("(No space left on device). The game plays on"),
                            std::string::npos);
                  // A pool that could not be copied whole leaves neither the finished folder nor
                  // the partial one.
                  EXPECT_FALSE(fs::exists(p.game / "horses"));
                  EXPECT_FALSE(fs::exists(p.game / "horses.partial"));
                  EXPECT_TRUE(somethingNotSaved());
                  EXPECT_TRUE(fs::exists(p.game / "game.sav")); // the rest is saved
              }},
        // ---- Links planted in the game's place, and no folder at all ----
        Trial{"linksPlantedInTheGameFolder",
              [](Place& p) {
                  earlierGame(p);
                  // A file of the player's outside the folder, and links to it where the game
                  // writes: none may be followed.
                  put(p.root / "letter.txt", "Dear Ann");
                  // The list covers the log and its older copy, the lock, the saved game and the
                  // write check.
                  for (const char* name : {"buglog.txt", "buglog.old.txt", "stridemark.lock",
                                           "game.sav", ".stridemark-write-check"}) {
                      fs::create_symlink(p.root / "letter.txt", p.game / name);
                  }
                  // Open to everyone on purpose, so that the check for 0700 shows the game closing
                  // the folder to others.
                  chmod(p.game.c_str(), 0777);
              },
              true,
              {"Saved game error: The saved game {G}/game.sav is damaged (line 1: it is not a "
               "Stridemark saved game"},
              [](const Place& p, const Outcome&) {
                  EXPECT_EQ(bytesOf(p.root / "letter.txt"), "Dear Ann");
                  EXPECT_TRUE(fs::is_symlink(p.game / "game.sav.bad")); // kept, as it was
                  // symlink_status looks at the entry itself, so a link to a regular file would
                  // not pass. The new save must be a file of its own.
                  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(p.game / "game.sav")));
                  struct stat st {};
                  ASSERT_EQ(stat(p.game.c_str(), &st), 0);
                  // The mask leaves the permission bits and drops the file type; 0700 gives access
                  // to the owner alone.
                  EXPECT_EQ(st.st_mode & 0777, 0700u) << "the game folder is not private";
                  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(p.game / "buglog.txt")));
                  EXPECT_TRUE(logHas(p.game / "buglog.txt", "Opening BugLog"));
              }},
        Trial{"noHomeAndNoXdgDataHome",
              [](Place& p) {
                  // Only this child's environment changes, so the other trials keep their HOME.
                  unsetenv("HOME");
                  unsetenv("XDG_DATA_HOME");
                  p.game = "";
                  fs::create_directories(p.root / "tmp" / "stridemark");
                  // A ready-made stridemark folder waits in the temporary place; it must stay
                  // empty, since the game is to save nothing rather than use a shared folder.
                  setenv("TMPDIR", (p.root / "tmp").c_str(), 1);
              },
              true,
              {"Nothing will be saved: Stridemark has no folder for its files: neither HOME nor "
               "XDG_DATA_HOME is set."},
              [](const Place& p, const Outcome& out) {
                  EXPECT_EQ(gameFolder(), NoGameFolder);
                  EXPECT_TRUE(fs::is_empty(p.root / "tmp" / "stridemark"))
                      << "the shared temporary folder was used";
                  EXPECT_NE(out.stderrText.find("Opening BugLog"), std::string::npos);
                  EXPECT_EQ(out.year, 2002);
              }},
        // ---- A settings file that exists but cannot be read ----
        Trial{"settingsStnWithoutReadPermission",
              [](Place& p) {
                  earlierGame(p);
                  // Writable but not readable: a save could go through, so the trial shows that
                  // the game itself leaves the file alone.
                  chmod((p.game / "settings.stn").c_str(), 0200);
              },
              true,
              {"Settings file error: Stridemark cannot read its settings file "
               "{G}/settings.stn (Permission denied). This game starts with a new calendar"},
              [](const Place& p, const Outcome& out) {
                  // Read permission is given back only so that the check can open the file.
                  chmod((p.game / "settings.stn").c_str(), 0600);
                  SettingsBlock kept{};
                  decodeSettings(bytesOf(p.game / "settings.stn"), kept);
                  EXPECT_EQ(kept.year, 2005) << "the unreadable file was written over";
                  EXPECT_EQ(std::string(kept.highScores[0].name), "Ada");
                  EXPECT_EQ(out.year, 2002);
              }},
        // ---- A damaged settings file gives a playable game ----
        Trial{"settingsStnOfNoBytes",
              [](Place& p) {
                  earlierGame(p);
                  put(p.game / "settings.stn", "");
              },
              true,
              {"Settings file error: The settings file {G}/settings.stn is damaged (it holds 0 of "
               "its 2516 bytes). It has been kept as {G}/settings.stn.bad, and the game goes on"},
              [](const Place& p, const Outcome& out) {
                  EXPECT_EQ(out.year, 2002);
                  EXPECT_EQ(out.raceNumber, 1);
                  EXPECT_TRUE(logHas(p.game / "buglog.txt", "holds 0 of 2516 bytes"));
                  EXPECT_EQ(bytesOf(p.game / "settings.stn.bad"), "");
                  SettingsBlock saved{};
                  // A return equal to the block's size means that the new file is complete, where
                  // the damaged one held nothing.
                  EXPECT_EQ(decodeSettings(bytesOf(p.game / "settings.stn"), saved), sizeof saved);
                  EXPECT_EQ(saved.year, 2002);
              }},
        Trial{"settingsStnOfTenBytes",
              [](Place& p) {
                  earlierGame(p);
                  // The length is given because the text contains zero bytes and would otherwise
                  // end at the first. Day and month are whole; of the year only the two low bytes
                  // are there, 0x07D3, which is 2003.
                  put(p.game / "settings.stn", std::string("\x05\0\0\0\x03\0\0\0\xD3\x07", 10));
              },
              true,
              {"Settings file error: The settings file {G}/settings.stn is damaged (it holds 10 of "
               "its 2516 bytes). It has been kept as {G}/settings.stn.bad"},
              [](const Place& p, const Outcome& out) {
                  EXPECT_EQ(out.day, 5);
                  EXPECT_EQ(out.month, 3);
                  EXPECT_EQ(out.year, 2003);
                  // The race number lies beyond the ten bytes, so it gets its starting value while
                  // the date read from the file is kept.
                  EXPECT_EQ(out.raceNumber, 1);
                  EXPECT_EQ(bytesOf(p.game / "settings.stn.bad"),
                            std::string("\x05\0\0\0\x03\0\0\0\xD3\x07", 10));
              }},
        Trial{"settingsStnOfRandomBytes",
              [](Place& p) {
                  earlierGame(p);
                  // The file has the right length, so it is the values and not the size that give
                  // the damage away.
                  put(p.game / "settings.stn", randomBytes(2516, 7));
              },
              true,
              {
                  "Settings file error: The settings file {G}/settings.stn is damaged (",
                  // the year repaired, the game saved after the new game: one message only
              },
              [](const Place& p, const Outcome&) {
                  EXPECT_TRUE(logHas(p.game / "buglog.txt", "Repaired settings: year"));
                  EXPECT_TRUE(logHas(p.game / "buglog.txt", "Repaired settings: daysUntilStakes"));
                  // The copy put aside holds the bytes as found, before any repair.
                  EXPECT_EQ(bytesOf(p.game / "settings.stn.bad"), randomBytes(2516, 7));
                  SettingsBlock saved{};
                  decodeSettings(bytesOf(p.game / "settings.stn"), saved);
                  // A second repair that finds nothing to do shows that the saved block was
                  // already the repaired one.
                  EXPECT_EQ(repairSettings(saved), 0) << "the repaired block was not saved";
              }},
        Trial{"settingsStnFromAnEarlierGame",
              earlierGame,
              true,
              {},
              [](const Place& p, const Outcome& out) {
                  EXPECT_EQ(out.year, 2005);
                  EXPECT_EQ(out.day, 14);
                  // An undamaged file must pass through without a single value being touched.
                  EXPECT_FALSE(logHas(p.game / "buglog.txt", "Repaired"));
              }},
        // ---- Horse files: no silent corruption ----
        Trial{"everyPoolNameFortyCharacters",
              [](Place& p) {
                  earlierGame(p);
                  for (int n = 1; n <= HorsePoolSize; ++n) {
                      const fs::path f = p.game / "horses" / (std::to_string(n) + ".txt");
                      std::string bytes = bytesOf(f);
                      // Fills the name up to 40 characters just before its end mark: a name of 12
                      // gets 28 more. The rest of the file only moves along.
                      bytes.insert(bytes.find('~'), std::string(40, 'x'), 0, 40 - bytes.find('~'));
                      put(f, bytes);
                  }
              },
              true,
              {},
              [](const Place& p, const Outcome& out) {
                  // The name is cut to 23 characters when read, so that is the length written back
                  // after the race.
                  fieldRacedOnce(p, out, "23");
                  EXPECT_TRUE(logHas(p.game / "buglog.txt", "name longer than 23 characters"));
              }},
        Trial{"everyPoolCountTenDigits",
              [](Place& p) {
                  earlierGame(p);
                  for (int n = 1; n <= HorsePoolSize; ++n) {
                      const fs::path f = p.game / "horses" / (std::to_string(n) + ".txt");
                      std::string bytes = bytesOf(f);
                      // Drops the last 12 bytes, the four zero counts of an original file, and
                      // writes four others with a first count of ten digits.
                      put(f, bytes.substr(0, bytes.size() - 12) + "1234567890\r\n7\r\n0\r\n2\r\n");
                  }
              },
              true,
              {},
              [](const Place& p, const Outcome& out) {
                  // Read whole and held at the ceiling, where a race more leaves it; wins and
                  // the rest in place.
                  const int first = out.card[0];
                  const std::string bytes =
                      bytesOf(p.game / "horses" / (std::to_string(first) + ".txt"));
                  // Slot 0 was given place 1, so its second count goes from 7 to 8 while the first
                  // is held at 99999999. The 0 and 2 behind them show that the long number did not
                  // shift the later counts.
                  EXPECT_NE(bytes.find("\r\n99999999\r\n8\r\n0\r\n2"), std::string::npos) << bytes;
              }},
        Trial{"allButTenPoolFilesGarbage",
              [](Place& p) {
                  earlierGame(p);
                  // Horses 1 to 10 stay readable. Above them odd numbers get random bytes, seeded
                  // by the number, and even ones an empty file.
                  for (int n = 11; n <= HorsePoolSize; ++n) {
                      put(p.game / "horses" / (std::to_string(n) + ".txt"),
                          n % 2 ? randomBytes(300, n) : "");
                  }
              },
              true,
              {},
              [](const Place& p, const Outcome& out) {
                  // Only ten usable horses are left, just enough for one card, so the card must
                  // consist of them.
                  EXPECT_EQ(std::set<int>(out.card.begin(), out.card.end()),
                            (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
                  // One file of each kind is looked at again: a horse that was left out must not
                  // be repaired or overwritten.
                  EXPECT_EQ(bytesOf(p.game / "horses" / "12.txt"), "");
                  EXPECT_EQ(bytesOf(p.game / "horses" / "13.txt"), randomBytes(300, 13));
              }},
        // ---- A missing or broken pool ----
        Trial{"emptyHorsesFolder",
              [](Place& p) {
                  earlierGame(p);
                  fs::remove_all(p.game / "horses");
                  // The folder itself exists and is writable, so only the horses have to be
                  // restored.
                  fs::create_directory(p.game / "horses");
              },
              true,
              {"Horse pool: 180 horses were missing from {G}/horses and restored from the "
               "original pool as fresh horses."},
              poolIsPristineButTheField},
        Trial{"threePoolFilesMissing",
              [](Place& p) {
                  earlierGame(p);
                  // Three numbers spread over the pool, its last horse included, so the search
                  // must cover the whole range.
                  for (int n : {4, 90, 180}) {
                      fs::remove(p.game / "horses" / (std::to_string(n) + ".txt"));
                  }
              },
              true,
              {"Horse pool: 3 horses were missing from {G}/horses"},
              poolIsPristineButTheField},
        Trial{"horsesIsAFile",
              [](Place& p) {
                  earlierGame(p);
                  fs::remove_all(p.game / "horses");
                  put(p.game / "horses", "not a folder");
              },
              true,
              {"Horse pool: {G}/horses was not a folder. It has been kept as {G}/horses.bad, "
               "and the pool of 180 horses has been restored as fresh horses."},
              [](const Place& p, const Outcome& out) {
                  EXPECT_EQ(bytesOf(p.game / "horses.bad"), "not a folder");
                  // The folder used while restoring must be gone once the pool stands in its final
                  // place.
                  EXPECT_FALSE(fs::exists(p.game / "horses.partial"));
                  poolIsPristineButTheField(p, out);
              }},
        // ---- Missing assets ----
        Trial{"noAssetFolder",
              [](Place& p) { p.assets = p.root / "no-such-folder"; },
              false,
              {"Error: Stridemark cannot find its pictures and sounds: there is no images and "
               "sounds folder in {A}."},
              [](const Place& p, const Outcome&) {
                  // The game folder is in order here, so the reason also reaches the log although
                  // the game did not start.
                  EXPECT_TRUE(logHas(p.game / "buglog.txt", "No images and sounds folder in"));
              }},
        Trial{"spritesBmpMissing",
              [](Place& p) { assetsWithout(p, "images/sprites.bmp"); },
              false,
              {"Error: Error loading sprites.bmp: the menus' buttons are drawn from it, and the "
               "game cannot be played without them. It was looked for in {A}/images."},
              [](const Place& p, const Outcome&) {
                  // The log gives the full path and the reason, which tells an absent picture from
                  // one that cannot be read.
                  EXPECT_TRUE(
                      logHas(p.game / "buglog.txt", "Unable to load image " + p.assets.string() +
                                                        "/images/sprites.bmp (no such file)"));
              }},
        Trial{"sprites4BmpDamaged",
              [](Place& p) { assetsWithout(p, "", "images/sprites4.bmp"); },
              false,
              {"Error: Error loading sprites4.bmp: the menus' buttons are drawn from it"},
              [](const Place& p, const Outcome&) {
                  EXPECT_TRUE(logHas(p.game / "buglog.txt",
                                     "Unable to load image " + p.assets.string() +
                                         "/images/sprites4.bmp (not a BMP the game can read)"));
              }},
        Trial{"aSoundMissing",
              [](Place& p) { assetsWithout(p, "sounds/cash.wav"); },
              true,
              {"error: Unable to load sound file: {A}/sounds/cash.wav"},
              [](const Place& p, const Outcome&) {
                  // A sound that cannot be loaded costs one message and a log line; the game still
                  // starts and plays.
                  EXPECT_TRUE(logHas(p.game / "buglog.txt",
                                     "Unable to load sound file: " + p.assets.string()));
              }},
        Trial{"aSceneryImageMissing",
              [](Place& p) { assetsWithout(p, "images/tree2.bmp"); },
              true,
              {"Error: Error loading tree2.bmp"},
              [](const Place& p, const Outcome&) {
                  EXPECT_TRUE(
                      logHas(p.game / "buglog.txt",
                             "Unable to load image " + p.assets.string() + "/images/tree2.bmp"));
                  // The scenery step reports its own failure in the log, after the line about the
                  // image itself.
                  EXPECT_TRUE(logHas(p.game / "buglog.txt", "Loading trees -- failed"));
              }}),
    [](const auto& info) { return std::string(info.param.what); });

// Every file the game reads, in forms that must neither block the game nor take its memory: a
// link to /dev/zero, a pipe no one writes, and a sparse file of 100 MB. The game says it cannot
// read the file (a horse file is left out, as a damaged one is), leaves it as it is, and plays.
struct ReadFile {
    const char* name;               // for the row's name
    // More than one path marks the row of horse files, which gets its own checks further down.
    std::vector<std::string> paths; // under the game folder, or the asset root
    const char* sees;               // "" when the game says nothing, else "... ({R})"
    // When true, the paths are taken under the asset root and a linked copy of the assets is built
    // for the trial.
    bool asset = false;
};

struct SpecialForm {
    const char* name;
    // Takes the place of {R} in the message, so each form must be refused for its own reason.
    const char* reason;
    // Creates the form at a path that must be free, since neither a link nor a pipe can be made
    // over an existing file.
    std::function<void(const fs::path&)> make;
    // Asks whether the entry is still the one that was made, for the check that the game left it
    // as it was.
    std::function<bool(const fs::path&)> stillThere;
};

std::vector<Trial> specialFileTrials() {
    // Trial keeps bare pointers into these strings. A deque does not move its elements when it
    // grows at the end, so earlier pointers stay valid; in a vector, short names would move with
    // their strings.
    static std::deque<std::string> names; // the rows' names live as long as the rows
    std::vector<std::string> horses;
    // The first ten horses are spared, so there is still one full card and it is known in advance.
    for (int n = 11; n <= HorsePoolSize; ++n) {
        horses.push_back("horses/" + std::to_string(n) + ".txt");
    }
    const std::vector<ReadFile> files = {
        {"SettingsStn",
         {"settings.stn"},
         "Settings file error: Stridemark cannot read its settings file {G}/settings.stn ({R})"},
        {"GameSav",
         {"game.sav"},
         "Saved game error: Stridemark cannot read its saved game {G}/game.sav ({R}). A new game "
         "starts, and that file is left as it is."},
        {"HistoryTxt",
         {"history.txt"},
         "Race history error: Stridemark cannot read its race history {G}/history.txt ({R})"},
        {"HallTxt",
         {"hall.txt"},
         "Hall of fame error: Stridemark cannot read its hall of fame {G}/hall.txt ({R})"},
        {"OptionsTxt",
         {"options.txt"},
         "Options error: Stridemark cannot read its options file {G}/options.txt ({R})"},
        {"AllButTenHorseFiles", horses, ""},
        {"ASound",
         {"sounds/cash.wav"},
         "error: Unable to load sound file: {A}/sounds/cash.wav",
         true},
        {"ASceneryImage", {"images/tree2.bmp"}, "Error: Error loading tree2.bmp", true},
    };
    const std::vector<SpecialForm> forms = {
        {"AsALinkToDevZero", "not a plain file",
         [](const fs::path& f) { fs::create_symlink("/dev/zero", f); },
         [](const fs::path& f) { return fs::is_symlink(f); }},
        {"AsAPipe", "not a plain file",
         [](const fs::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0644), 0) << f; },
         [](const fs::path& f) { return fs::is_fifo(f); }},
        {"OfAHundredMegabytes", "larger than a file of its kind can be",
         [](const fs::path& f) {
             put(f, "");
             // Only the length is set, without writing any data, so the 104,857,600 bytes take
             // next to no room on the disk.
             fs::resize_file(f, 100u << 20);
         },
         [](const fs::path& f) {
             return fs::is_regular_file(f) && fs::file_size(f) == 100u << 20;
         }},
    };
    std::vector<Trial> trials;
    // Eight files in three forms give 24 rows, each named after the file and the form, such as
    // SettingsStnAsAPipe.
    for (const ReadFile& file : files) {
        for (const SpecialForm& form : forms) {
            names.push_back(std::string(file.name) + form.name);
            std::string sees = file.sees;
            // The messages about assets give no reason and have no {R}, so they stay as they are.
            if (const std::size_t at = sees.find("{R}"); at != std::string::npos) {
                sees.replace(at, 3, form.reason);
            }
            const bool horseFiles = file.paths.size() > 1;
            const bool gameSav = file.paths[0] == "game.sav";
            // The functions copy what they need, because they run long after this function's
            // tables are gone.
            trials.push_back(Trial{
                names.back().c_str(),
                [file, form](Place& p) {
                    earlierGame(p);
                    if (file.asset) {
                        // Needed before the paths are built below, because it sets p.assets to the
                        // tree of links. Without it the real asset would be removed.
                        assetsWithout(p, file.paths[0]);
                    }
                    for (const std::string& path : file.paths) {
                        const fs::path at = (file.asset ? p.assets : p.game) / path;
                        // Removing a path that does not exist is no error; an earlier game's
                        // folder has no history.txt, for example.
                        fs::remove(at);
                        form.make(at);
                    }
                },
                true, sees.empty() ? std::vector<std::string>{} : std::vector<std::string>{sees},
                [file, form, horseFiles, gameSav](const Place& p, const Outcome& out) {
                    for (const std::string& path : file.paths) {
                        // Whatever the game made of the file, it must not be replaced, renamed or
                        // deleted.
                        ASSERT_TRUE(form.stillThere((file.asset ? p.assets : p.game) / path))
                            << path << " was not kept";
                    }
                    if (horseFiles) {
                        // The ten plain files are the only usable horses, so they must form the
                        // card while the others are skipped.
                        EXPECT_EQ(std::set<int>(out.card.begin(), out.card.end()),
                                  (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
                        EXPECT_TRUE(logHas(p.game / "buglog.txt", "the horse is left out"));
                    }
                    if (gameSav) {
                        // Never saved over the file it could not read, and the screens say so.
                        EXPECT_TRUE(somethingNotSaved());
                        // The two states go together: something went unsaved, and no saved game is
                        // kept to go back to.
                        EXPECT_FALSE(savedGameKept());
                    }
                }});
        }
    }
    return trials;
}

// These rows run through the same test body as the table above, under a suite name of their own.
INSTANTIATE_TEST_SUITE_P(SpecialFiles, DamagedFolder, ::testing::ValuesIn(specialFileTrials()),
                         [](const auto& info) { return std::string(info.param.what); });
} // namespace
