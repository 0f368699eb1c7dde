// SPDX-License-Identifier: GPL-3.0-or-later
// Recording a session (the seed, every pump call's input, every modal window's answer) to a
// text file, and playing one back headless so a bug a player hit becomes a repeatable run.
#pragma once

#include <string>

// Starts writing the session to `path`: the seed last given to gameSrand, then as they happen
// the input of each pump call (numbered from 0 here) and each modal window with its answer.
// The generator is left as it is, so the entry calls it once the game's seed is final: after
// Game_Init (which seeds from the time), and on the clock the replay will use. A session
// replays to the same end state when it was recorded on the fixed-step clock (paced, for a
// person); one recorded on the system clock replays the same input, but frames that measured
// other times may differ. False when the file cannot be written.
bool startRecording(const std::string& path);
// Writes the number of pump calls made and closes the file; the file stays readable up to the
// last event even when the game dies before this.
void stopRecording();
bool recording();

// Reads the session at `path`, fixes the generator to its seed (fixRandomSeed), switches to the
// fixed-step clock and from the next pump call on delivers the recorded input in place of the
// platform's (the close button still works) and answers every modal window from the file, in order.
// A modal window that differs in kind or name from the recorded one is logged ("Replay: ...") and
// counted in replayMismatches(). When the recorded calls are used up the pump posts the close,
// so the game ends. Called where startRecording would be, before Game_Init. False, with a log line,
// when the file cannot be read.
bool startReplay(const std::string& path);
// True once every recorded pump call has been delivered.
bool replayFinished();
// Modal windows that did not match the recording, or came when it had no answer left.
int replayMismatches();
// Ends a replay: the platform's input and modal windows work again (the clock stays fixed).
void stopReplay();
bool replaying();
// Ends any recording and replay and forgets their counts, for test fixtures.
void resetReplay();
