// SPDX-License-Identifier: GPL-3.0-or-later
// The rules' one way to tell the player something went wrong (a horse file that will not open,
// settings that cannot be saved) without knowing how it is shown: the game points it at a
// message box, headless runs leave it writing to the log.
#pragma once

using ProblemReporter = void (*)(const char* title, const char* text);

// Shows or records the problem through the reporter in use; with none, writes
// "title: text" to the log. Called by the rules wherever the design shows a message box.
void reportProblem(const char* title, const char* text);

// Sets the reporter (nullptr: back to the log). The shell installs its message box at
// start-up; tests install whatever they observe.
void setProblemReporter(ProblemReporter reporter);
ProblemReporter problemReporter();
