// SPDX-License-Identifier: GPL-3.0-or-later
// The rules' seam for problems the player must hear about.
#include "platform/problem.h"

#include "platform/log.h"

namespace {
// Lives for the whole run; set once by the shell.
ProblemReporter reporterInUse = nullptr;
} // namespace

void reportProblem(const char* title, const char* text) {
    if (reporterInUse) {
        reporterInUse(title, text);
        return;
    }
    bugLogWritef("%s: %s", title, text);
}

void setProblemReporter(ProblemReporter reporter) {
    reporterInUse = reporter;
}

ProblemReporter problemReporter() {
    return reporterInUse;
}
