// SPDX-License-Identifier: GPL-3.0-or-later
// The rules of the results screen: runners that finished level, and when the screen gives way
// to the next race's betting by itself.
#pragma once

// One step of the tie pass for runner `slot`: each other runner sharing its place (1..10)
// draws lots with it. Level for the lead (both at 1), the loser drops to 2; level lower down,
// the winner moves up one. Each comparison sees the places as the earlier ones left them, and
// the results screen runs the pass for slots 0..9 every frame, so a tie of three or more is
// untangled over the next frames. Places outside 1..10 (no race run) are left alone.
void resolveTiesOf(int slot);

// True once the post time has run down far enough for the results to be left by themselves:
// with Sim Mode to 0:30, otherwise by post-time length 1 → 0:30, 2 → 1:01, 3 and 4 → 2:01,
// 5 → 3:01.
bool resultsAdvanceDue();
