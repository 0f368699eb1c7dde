// SPDX-License-Identifier: GPL-3.0-or-later
// Links the whole rules library and nothing else: the build fails if a rule needs the display,
// the sound, the input or a modal window. Run, it only says so.
#include <cstdio>

int main() {
    std::puts("the rules link on their own");
    return 0;
}
