// SPDX-License-Identifier: GPL-3.0-or-later
// The slots of every announcer clip the caller may play (the saddle-number families and the
// generic ones), for tests that listen to what the announcer says.
#pragma once

#include "platform/assets.h"

#include <vector>

inline std::vector<int> announcerClipSlots() {
    std::vector<int> slots;
    for (const int* family :
         {callGoodStart, callBadStart, callUpFrontCalm, callInCommandCalm, callStruggling,
          callStruggling2, callUpFrontMed, callUpFrontMed2, callUpFrontMed3, callUpFrontEx,
          callUpFrontEx2, callUpFrontEx3, callStretch, callGenericPhrase}) {
        slots.insert(slots.end(), family + 1, family + 11);
    }
    for (const int* family : {callGenericCalm, callGenericMed, callGenericEx}) {
        slots.insert(slots.end(), family + 1, family + 31);
    }
    slots.insert(slots.end(), callTheirOff + 1, callTheirOff + 8);
    return slots;
}
