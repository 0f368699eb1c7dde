// SPDX-License-Identifier: GPL-3.0-or-later
// Recording and replaying sessions: the seed, every pump call's input and every modal window's
// answer, one line each in a text file.
#include "platform/replay.h"

#include "platform/clock.h"
#include "platform/events_internal.h"
#include "platform/log.h"
#include "platform/modal.h"
#include "platform/random.h"
#include "platform/read_file.h"
#include "platform/window.h"

#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace {
// readSession compares a file's first line with this exactly, so changing it turns away every
// session recorded before.
constexpr const char* SESSION_HEADER = "stridemark-session 1";

// Lives from startRecording to stopRecording.
FILE* recordFile = nullptr;
// Live from startReplay to stopReplay.
struct RecordedInput {
    // The pump call the event belongs to. readSession keeps these numbers from ever going down,
    // and replayPumpCall relies on that order.
    uint64_t pump;
    InputEvent event;
};
// Matched to the windows the game opens by order, then by kind and name. The text is read back but
// not compared.
struct RecordedModal {
    ModalRequest request;
    ModalAnswer answer;
};
// True until stopReplay, even after the recording has run out; replayDone marks that earlier
// moment.
bool replayActive = false;
bool replayDone = false;
std::vector<RecordedInput> replayInput;
size_t replayInputNext = 0;
std::vector<RecordedModal> replayModals;
size_t replayModalNext = 0;
// The pump call from which the replay may finish, once all its input is delivered.
uint64_t replayEnd = 0;
// Outlives stopReplay, so that a caller can still ask for it after the session is over.
int mismatches = 0;

// Strings are written as one token: every byte that would break the line or the token is %XX,
// and an empty string is a lone %.
std::string encode(const std::string& s) {
    if (s.empty()) {
        return "%";
    }
    std::string out;
    // Taken as unsigned, so that bytes of 0x80 and up count as large and not as negative, and are
    // escaped too. "a b%" becomes "a%20b%25"; since a percent sign in the text is itself escaped,
    // a lone % can only mean the empty string.
    for (unsigned char c : s) {
        if (c <= 0x20 || c >= 0x7F || c == '%') {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Takes lower-case digits as well, though encode writes upper-case ones. -1 marks a character that
// is no hex digit.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// The reverse of encode. False for an escape that is cut short or not hexadecimal; `out` then
// holds what was decoded up to there.
bool decode(const std::string& token, std::string* out) {
    out->clear();
    if (token == "%") {
        return true;
    }
    for (size_t i = 0; i < token.size(); ++i) {
        if (token[i] != '%') {
            *out += token[i];
            continue;
        }
        // Both digits must be present: in "a%2" the escape starts at 1, and 1 + 2 reaches the size
        // of 3, so the token is refused.
        if (i + 2 >= token.size()) {
            return false;
        }
        int hi = hexDigit(token[i + 1]);
        int lo = hexDigit(token[i + 2]);
        if (hi < 0 || lo < 0) {
            return false;
        }
        unsigned value = static_cast<unsigned>(hi * 16 + lo);
        *out += static_cast<char>(value);
        // Passes the two digits; the loop's own step passes the percent sign.
        i += 2;
    }
    return true;
}

const char* kindName(ModalKind kind) {
    switch (kind) {
    case ModalKind::Message:
        return "message";
    case ModalKind::YesNo:
        return "yesno";
    case ModalKind::Dialog:
        return "dialog";
    case ModalKind::Menu:
        return "menu";
    }
    return "?";
}

// Compares against kindName, so reading and writing share one set of names. A new kind has to join
// this list as well, or its recorded lines cannot be read back. `kind` is left alone on false.
bool kindFromName(const std::string& name, ModalKind* kind) {
    for (ModalKind k : {ModalKind::Message, ModalKind::YesNo, ModalKind::Dialog, ModalKind::Menu}) {
        if (name == kindName(k)) {
            *kind = k;
            return true;
        }
    }
    return false;
}

// Does nothing when no recording is open.
void writeLine(const std::string& line) {
    if (recordFile) {
        std::fputs(line.c_str(), recordFile);
        std::fputc('\n', recordFile);
        std::fflush(recordFile); // a session that ends in a crash is the one worth having
    }
}

// The modal line ends with the number of actions, and exactly that many "act" lines must follow
// it: readSession counts them down to know where the answer ends. Name and text are encoded so
// that spaces in them do not shift the fields after them.
void recordModal(const ModalRequest& request, const ModalAnswer& answer) {
    std::ostringstream line;
    line << pumpCount() << " modal " << kindName(request.kind) << ' ' << encode(request.name) << ' '
         << encode(request.text) << ' ' << answer.choice << ' ' << answer.actions.size();
    writeLine(line.str());
    for (const ModalAction& action : answer.actions) {
        std::ostringstream act;
        if (action.kind == ModalAction::Press) {
            act << "act press " << action.controlId;
        } else {
            act << "act text " << action.controlId << ' ' << encode(action.text);
        }
        writeLine(act.str());
    }
}

// What a modal window gets when the recording has nothing fitting: the answer that changes
// least (OK, No, Cancel, no menu item).
ModalAnswer safeAnswer(ModalKind kind) {
    // A Message falls through with the choice ModalAnswer starts with.
    ModalAnswer answer;
    if (kind == ModalKind::YesNo) {
        answer.choice = MODAL_NO;
    } else if (kind == ModalKind::Dialog) {
        answer.choice = MODAL_CANCEL;
    } else if (kind == ModalKind::Menu) {
        answer.choice = 0;
    }
    return answer;
}

// The modal responder during a replay. Answers are handed out strictly in recorded order, and one
// that does not fit is used up all the same, so the next window is compared with the next recorded
// one. Either kind of failure is logged, counted and met with safeAnswer, so the replay goes on.
ModalAnswer answerFromRecording(const ModalRequest& request) {
    if (replayModalNext >= replayModals.size()) {
        bugLogWritef("Replay: no recorded answer for %s \"%s\"", kindName(request.kind),
                     request.name.c_str());
        ++mismatches;
        return safeAnswer(request.kind);
    }
    const RecordedModal& recorded = replayModals[replayModalNext++];
    if (recorded.request.kind != request.kind || recorded.request.name != request.name) {
        bugLogWritef("Replay: expected %s \"%s\" but the game opened %s \"%s\"",
                     kindName(recorded.request.kind), recorded.request.name.c_str(),
                     kindName(request.kind), request.name.c_str());
        ++mismatches;
        return safeAnswer(request.kind);
    }
    return recorded.answer;
}

// The caller has already read the pump number and the verb, so `in` stands at the first field
// after them. False means an unknown verb or a missing or malformed field, and `out` may then be
// half filled.
bool parseInputLine(uint64_t pump, const std::string& verb, std::istringstream& in,
                    RecordedInput* out) {
    out->pump = pump;
    if (verb == "key" || verb == "button") {
        int value = 0;
        std::string dir;
        if (!(in >> value >> dir) || (dir != "down" && dir != "up")) {
            return false;
        }
        bool down = dir == "down";
        if (verb == "key") {
            out->event = {down ? InputEvent::KeyDown : InputEvent::KeyUp, value};
        } else {
            out->event = {down ? InputEvent::ButtonDown : InputEvent::ButtonUp, value};
        }
        // The word is optional: "key 65 down" and "key 65 down modal" are both good, while another
        // word in its place spoils the line.
        std::string where;
        if (in >> where) {
            if (where != "modal") {
                return false;
            }
            out->event.inModal = true;
        }
        return true;
    }
    if (verb == "move") {
        int x = 0, y = 0;
        if (!(in >> x >> y)) {
            return false;
        }
        out->event = {InputEvent::MouseMove, x, y};
        return true;
    }
    if (verb == "close") {
        out->event = {InputEvent::Close};
        return true;
    }
    if (verb == "wheel") {
        int steps = 0;
        if (!(in >> steps)) {
            return false;
        }
        out->event = {InputEvent::Wheel, steps};
        return true;
    }
    if (verb == "paint") {
        out->event = {InputEvent::Paint};
        return true;
    }
    if (verb == "away") {
        out->event = {InputEvent::FocusLost};
        return true;
    }
    return false;
}

// Appends to replayInput and replayModals and sets replayEnd, so these must be clear beforehand.
// On failure they keep what was read up to the bad line; startReplay clears them on both sides of
// the call.
bool readSession(const std::string& path, uint32_t* seed) {
    std::string bytes;
    if (!readWholeFile(path, SessionFileBytesMax, bytes)) {
        bugLogWritef("Replay: cannot open %s", path.c_str());
        return false;
    }
    std::istringstream file(bytes);
    std::string line;
    if (!std::getline(file, line) || line != SESSION_HEADER) {
        bugLogWritef("Replay: %s is not a session of this version", path.c_str());
        return false;
    }
    bool haveSeed = false;
    bool haveEnd = false;
    int lineNumber = 1;
    // How many "act" lines the last modal line still has coming. While it is above zero no other
    // line is accepted.
    size_t actionsOwed = 0;
    while (std::getline(file, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        // Blank lines are skipped but counted, so the number in the log matches the file.
        if (line.empty()) {
            continue;
        }
        std::istringstream in(line);
        std::string first;
        in >> first;
        bool ok = false;
        if (actionsOwed > 0) {
            std::string kind;
            int id = 0;
            ModalAction action{};
            if (first == "act" && in >> kind >> id) {
                action.controlId = id;
                if (kind == "press") {
                    action.kind = ModalAction::Press;
                    ok = true;
                } else if (std::string text; kind == "text" && in >> text) {
                    action.kind = ModalAction::SetText;
                    ok = decode(text, &action.text);
                }
            }
            if (ok) {
                // actionsOwed is raised only after a modal has been pushed, so back() is there and
                // is the window this action belongs to.
                replayModals.back().answer.actions.push_back(action);
                --actionsOwed;
            }
        } else if (first == "seed") {
            ok = static_cast<bool>(in >> *seed);
            haveSeed = ok;
        } else if (first == "clock") {
            // The mode must be present, but its value is not used: startReplay turns the
            // fixed-step clock on in either case.
            std::string mode;
            ok = static_cast<bool>(in >> mode);
        } else if (first == "end") {
            ok = static_cast<bool>(in >> replayEnd);
            haveEnd = ok;
        } else if (!first.empty() && first.size() < 19 &&
                   first.find_first_not_of("0123456789") == std::string::npos) {
            // The size check above allows 18 digits at most, which fit in 64 bits, so stoull
            // cannot throw here.
            uint64_t pump = std::stoull(first);
            std::string verb;
            in >> verb;
            if (verb == "modal") {
                RecordedModal modal;
                std::string kind, name, text;
                size_t count = 0;
                if (in >> kind >> name >> text >> modal.answer.choice >> count &&
                    kindFromName(kind, &modal.request.kind) && decode(name, &modal.request.name) &&
                    decode(text, &modal.request.text)) {
                    replayModals.push_back(modal);
                    actionsOwed = count;
                    ok = true;
                }
            } else {
                RecordedInput input;
                ok = parseInputLine(pump, verb, in, &input);
                // Equal numbers are fine, as one pump call may bring several events; only a step
                // back is refused.
                if (ok && !replayInput.empty() && pump < replayInput.back().pump) {
                    ok = false; // out of order: the file was edited or damaged
                }
                if (ok) {
                    replayInput.push_back(input);
                }
            }
        }
        if (!ok) {
            bugLogWritef("Replay: cannot read %s line %d", path.c_str(), lineNumber);
            return false;
        }
    }
    // Without the seed the draws cannot be repeated, and a file that stops among a window's
    // actions has only part of its answer. A missing end line is made up for below.
    if (!haveSeed || actionsOwed > 0) {
        bugLogWritef("Replay: %s is incomplete", path.c_str());
        return false;
    }
    // With the last input at pump call 41 the replay ends at 42. Modal lines do not count towards
    // this.
    if (!haveEnd) {
        // A session cut short by a crash ends after its last input.
        replayEnd = replayInput.empty() ? 0 : replayInput.back().pump + 1;
    }
    return true;
}

void clearReplay() {
    replayActive = false;
    replayDone = false;
    replayInput.clear();
    replayInputNext = 0;
    replayModals.clear();
    replayModalNext = 0;
    replayEnd = 0;
    mismatches = 0;
}
} // namespace

bool startRecording(const std::string& path) {
    // Finishes a recording still open, its end line included, before the new file is opened; even
    // a failed start therefore ends the old one.
    stopRecording();
    // Never written through a link planted where the recording goes.
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    recordFile = fd >= 0 ? ::fdopen(fd, "w") : nullptr;
    if (!recordFile) {
        if (fd >= 0) {
            ::close(fd);
        }
        return false;
    }
    // startReplay restarts the count too, so the numbers in the file and those of the replay run
    // from the same point.
    restartPumpCount();
    writeLine(SESSION_HEADER);
    // The seed has to be set before this: a later gameSrand is not written to the file.
    writeLine("seed " + std::to_string(gameRandSeed()));
    writeLine(std::string("clock ") + (fixedStepClock() ? "fixed" : "system"));
    setModalObserver(recordModal);
    return true;
}

void stopRecording() {
    if (!recordFile) {
        return;
    }
    // From here on a modal window no longer reaches recordModal, so the end line stays the last
    // one.
    setModalObserver(nullptr);
    writeLine("end " + std::to_string(pumpCount()));
    std::fclose(recordFile);
    recordFile = nullptr;
}

bool recording() {
    return recordFile != nullptr;
}

// The file is read in full before the seed, the clock or the responder is touched, so a bad file
// leaves those as they were. A replay already running is stopped either way.
bool startReplay(const std::string& path) {
    stopReplay();
    uint32_t seed = 0;
    if (!readSession(path, &seed)) {
        clearReplay();
        return false;
    }
    replayActive = true;
    mismatches = 0;      // a new session is judged on its own
    fixRandomSeed(seed); // start-up's seeding from the time then keeps it
    useFixedStepClock(true);
    restartPumpCount();
    setModalResponder(answerFromRecording);
    return true;
}

bool replayFinished() {
    return replayDone;
}

int replayMismatches() {
    return mismatches;
}

void stopReplay() {
    // The responder is taken away only if a replay put it there; one that someone else installed
    // stays. The fixed seed and the fixed-step clock that startReplay set are not undone here.
    if (replayActive) {
        setModalResponder(nullptr);
    }
    // clearReplay zeroes the count along with the rest, so it is carried across.
    int kept = mismatches;
    clearReplay();
    mismatches = kept;
}

// Unlike stopReplay, this forgets the mismatch count too.
void resetReplay() {
    stopRecording();
    stopReplay();
    mismatches = 0;
}

bool replaying() {
    return replayActive;
}

// Turns false as soon as the recording has run out, while replaying() holds until stopReplay.
bool replayingInput() {
    return replayActive && !replayDone;
}

// Delivers everything recorded up to this pump call. With events at 3, 3 and 5, call 3 delivers
// two, call 4 none and call 5 the last; comparing with <= also lets a late call catch up.
void replayPumpCall(uint64_t pumpIndex) {
    if (!replayActive || replayDone) {
        return;
    }
    while (replayInputNext < replayInput.size() && replayInput[replayInputNext].pump <= pumpIndex) {
        // The index moves on before deliverInput runs, so the same event is not delivered twice.
        deliverInput(replayInput[replayInputNext++].event);
    }
    // Both conditions count: with the last input at 41 and the end at 50, the game runs on until
    // call 50, as it did when recorded.
    if (replayInputNext == replayInput.size() && pumpIndex >= replayEnd) {
        replayDone = true;
        // The recording is over, not a player at the close button: nothing is asked.
        postQuitMessage(0);
    }
}

// Writes the lines parseInputLine reads, such as "120 key 65 down modal". A new kind of event
// needs a case in both: without one here the line would hold only the pump number, and readSession
// would refuse the whole file.
void recordInput(uint64_t pumpIndex, const InputEvent& e) {
    if (!recordFile) {
        return;
    }
    std::ostringstream line;
    line << pumpIndex << ' ';
    switch (e.kind) {
    case InputEvent::KeyDown:
    case InputEvent::KeyUp:
        line << "key " << e.a << (e.kind == InputEvent::KeyDown ? " down" : " up")
             << (e.inModal ? " modal" : "");
        break;
    case InputEvent::ButtonDown:
    case InputEvent::ButtonUp:
        line << "button " << e.a << (e.kind == InputEvent::ButtonDown ? " down" : " up")
             << (e.inModal ? " modal" : "");
        break;
    case InputEvent::MouseMove:
        line << "move " << e.a << ' ' << e.b;
        break;
    case InputEvent::Close:
        line << "close";
        break;
    case InputEvent::Paint:
        line << "paint";
        break;
    case InputEvent::Wheel:
        line << "wheel " << e.a;
        break;
    case InputEvent::FocusLost:
        line << "away";
        break;
    }
    writeLine(line.str());
}
