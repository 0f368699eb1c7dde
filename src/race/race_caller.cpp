// SPDX-License-Identifier: GPL-3.0-or-later
// The race caller: the announcer's calls by place, and the crowd, gallop and come-on sounds.
#include "race/race_caller.h"

#include "data/settings_block.h"
#include "platform/assets.h"
#include "platform/random.h"
#include "platform/sound.h"

// Chooses what the announcer says from the distance left and the runners' places, and sets the
// crowd, gallop and come-on sounds beside it. raceCallerStep is the way in during a race: it
// refreshes the busy flag from the sound slots, then offers the step to the stretch, they're-off,
// start, early, middle and late calls in that order. Whichever call plays a clip raises the flag,
// which shuts out the later ones in that step. All of them share raceCaller, and the variant drawn
// for one call can decide whether a later one is heard.
RaceCaller raceCaller{0, 0, 0, 0, 0, 15, 5000.0f};

namespace {
enum class FillerKind { Early, Middle };

// The flag goes up here at once, without waiting for the sound slots to be read again, so the busy
// tests later in the same step already see this clip.
void play(int slot) {
    raceCaller.announcerBusy = 1;
    playSound(slot, 0);
}

bool busy() {
    return raceCaller.announcerBusy != 0;
}

void theyreOffCall() {
    raceCaller.lastCallPick = gameRand() % 7;
    play(callTheirOff[raceCaller.lastCallPick + 1]);
}

// A draw of 1 or 2 praises whoever is in place 1, and 3 names whoever is in place 10. lastCallPick
// ends as a runner index (0..9), which the calm and struggling calls later read as their variant.
void startCall(const Runner (&field)[RUNNER_COUNT]) {
    raceCaller.callPick = gameRand() % 3 + 1;
    // Raised even if no runner holds the place asked for, so a start call that finds nobody still
    // keeps the early call out of this step.
    raceCaller.announcerBusy = 1;
    // Runners level in the place are each called.
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        if (raceCaller.callPick <= 2 && field[i].place == 1) {
            raceCaller.lastCallPick = i;
            play(callGoodStart[i + 1]);
        }
        if (raceCaller.callPick == 3 && field[i].place == 10) {
            raceCaller.lastCallPick = i;
            play(callBadStart[i + 1]);
        }
    }
}

// The calm and struggling calls take their variant from whatever the last call left behind.
void calmLeaderCall(int i) {
    if (busy()) {
        return;
    }
    // Only 0 and 1 have a clip. After a start call for runner index 4, for example, nothing is
    // said here until another call leaves 0 or 1 behind.
    if (raceCaller.lastCallPick == 0) {
        play(callUpFrontCalm[i + 1]);
    } else if (raceCaller.lastCallPick == 1) {
        play(callInCommandCalm[i + 1]);
    }
}

void strugglingCall(int i) {
    if (busy()) {
        return;
    }
    if (raceCaller.lastCallPick == 0) {
        play(callStruggling[i + 1]);
    } else if (raceCaller.lastCallPick == 1) {
        play(callStruggling2[i + 1]);
    }
}

void middleLeaderCall(int i) {
    if (busy()) {
        return;
    }
    // Drawn as 1..3, so entry 0 of the table is never used. A struggling call that follows finds a
    // clip only when this left 1.
    raceCaller.lastCallPick = gameRand() % 3 + 1;
    const int* family[4] = {nullptr, callUpFrontMed, callUpFrontMed2, callUpFrontMed3};
    play(family[raceCaller.lastCallPick][i + 1]);
}

// Not tested for busy: two runners level in front are both called.
void excitedLeaderCall(int i) {
    raceCaller.lastCallPick = gameRand() % 3;
    const int* family[3] = {callUpFrontEx, callUpFrontEx2, callUpFrontEx3};
    play(family[raceCaller.lastCallPick][i + 1]);
}

// One draw in three gives a phrase from the ten shared by both kinds; the other two give one of
// the thirty clips of the given kind.
void fillerCall(FillerKind kind) {
    raceCaller.callPick = gameRand() % 3 + 1;
    if (raceCaller.callPick == 1) {
        if (!busy()) {
            raceCaller.lastCallPick = gameRand() % 10;
            play(callGenericPhrase[raceCaller.lastCallPick + 1]);
        }
        return;
    }
    raceCaller.lastCallPick = gameRand() % 30;
    if (!busy()) {
        play((kind == FillerKind::Early ? callGenericCalm
                                        : callGenericMed)[raceCaller.lastCallPick + 1]);
    }
}

// Of 31 equally likely picks, 0..8 name a runner by place and the other 22 go to filler. Pick 6,
// for instance, looks for place 10; if a short field has nobody there, nothing plays and a later
// step draws again. Of runners level in the place, the first by index to get a clip silences the
// rest through the busy test.
void earlyCall(const Runner (&field)[RUNNER_COUNT]) {
    const int pick = raceCaller.callPick = gameRand() % 31;
    if (pick >= 9) {
        fillerCall(FillerKind::Early);
        return;
    }
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        const int32_t place = field[i].place;
        if (((pick == 0 || pick == 1) && place == 1) || ((pick == 2 || pick == 3) && place == 2) ||
            ((pick == 4 || pick == 5) && place == 3)) {
            calmLeaderCall(i);
        }
        if ((pick == 6 && place == 10) || (pick == 7 && place == 9) || (pick == 8 && place == 8)) {
            strugglingCall(i);
        }
    }
}

// Same split as earlyCall with the places dealt differently: 2 and 7 mean second, 3 and 8 third,
// and 4, 5 and 6 mean tenth, ninth and eighth.
void middleCall(const Runner (&field)[RUNNER_COUNT]) {
    const int pick = raceCaller.callPick = gameRand() % 31;
    if (pick >= 9) {
        fillerCall(FillerKind::Middle);
        return;
    }
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        const int32_t place = field[i].place;
        if (((pick == 0 || pick == 1) && place == 1) || ((pick == 2 || pick == 7) && place == 2) ||
            ((pick == 3 || pick == 8) && place == 3)) {
            middleLeaderCall(i);
        }
        if ((pick == 4 && place == 10) || (pick == 5 && place == 9) || (pick == 6 && place == 8)) {
            strugglingCall(i);
        }
    }
}

void lateCall(const Runner (&field)[RUNNER_COUNT]) {
    raceCaller.callPick = gameRand() % 2 + 1;
    if (raceCaller.callPick == 1) {
        for (int i = 0; i < RUNNER_COUNT; ++i) {
            if (field[i].place == 1) {
                excitedLeaderCall(i);
            }
        }
        return;
    }
    raceCaller.callPick = gameRand() % 30;
    play(callGenericEx[raceCaller.callPick + 1]);
}

// Makes one call at most: of runners level in first place the highest index is named, and with
// nobody in first nothing is played.
void stretchCall(const Runner (&field)[RUNNER_COUNT]) {
    int leader = -1;
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        if (field[i].place == 1) {
            leader = i;
        }
    }
    if (leader < 0) {
        return;
    }
    raceCaller.lastCallPick = leader;
    play(callStretch[leader + 1]);
}

// Every announcer clip family with the numbers it is played by.
struct CallFamily {
    const int* slots;
    int first, last;
};
// The clip arrays are numbered from 1, and each range has to match the draws that index it, such
// as % 7 + 1 for callTheirOff. A family left out would be neither seen as playing nor stopped.
const CallFamily callFamilies[] = {
    {callGoodStart, 1, 10},     {callBadStart, 1, 10},      {callUpFrontCalm, 1, 10},
    {callInCommandCalm, 1, 10}, {callStruggling, 1, 10},    {callStruggling2, 1, 10},
    {callUpFrontMed, 1, 10},    {callUpFrontMed2, 1, 10},   {callUpFrontMed3, 1, 10},
    {callUpFrontEx, 1, 10},     {callUpFrontEx2, 1, 10},    {callUpFrontEx3, 1, 10},
    {callStretch, 1, 10},       {callGenericPhrase, 1, 10}, {callTheirOff, 1, 7},
    {callGenericCalm, 1, 30},   {callGenericMed, 1, 30},    {callGenericEx, 1, 30},
};
} // namespace

bool announcerClipsBusy() {
    for (const CallFamily& family : callFamilies) {
        for (int i = family.first; i <= family.last; ++i) {
            if (soundStatus(family.slots[i]) != 0) {
                return true;
            }
        }
    }
    return false;
}

void silenceAnnouncer() {
    for (const CallFamily& family : callFamilies) {
        for (int i = family.first; i <= family.last; ++i) {
            stopSound(family.slots[i]);
        }
    }
    // Cleared by hand because only a caller step with the announcer on reads the slots again.
    raceCaller.announcerBusy = 0;
}

// The distance sets which calls are open: they're off between 4985 and 5000, early above 2600,
// middle from 2600 to 1200, late from 1000 to 100, all bounds excluded. Between 1200 and 1000, and
// from 100 down, no new place or filler call starts.
void raceCallerStep(const Runner (&field)[RUNNER_COUNT], float distanceLeft) {
    const float d = distanceLeft;
    // The stretch call comes on the step the distance crosses 1000, whatever the steps are.
    const bool crossedStretch = raceCaller.lastDistance > 1000.0f && d <= 1000.0f;
    raceCaller.lastDistance = d;
    if (settings.announcerOn && d != 5000.0f) {
        raceCaller.announcerBusy = announcerClipsBusy() ? 1 : 0;
        if (!busy()) {
            if (crossedStretch) {
                raceCaller.stretchCallPending = 1;
            }
            if (raceCaller.stretchCallPending) {
                stretchCall(field);
                raceCaller.stretchCallPending = 0;
            }
            if (!busy() && d > 4985.0f && d < 5000.0f) {
                // Stage 2 outlasts this step: the they're-off clip keeps the announcer busy, so
                // the start call waits for a later step that finds it finished. Coming through
                // here also re-arms the start call for each race, since startRaceCalls leaves the
                // stage alone.
                raceCaller.offCallStage = 1;
                theyreOffCall();
                raceCaller.offCallStage = 2;
            }
            if (!busy() && raceCaller.offCallStage == 2) {
                startCall(field);
                raceCaller.offCallStage = 3;
            }
            if (!busy() && d > 2600.0f) {
                earlyCall(field);
            }
            if (!busy() && d > 1200.0f && d < 2600.0f) {
                middleCall(field);
            }
            if (!busy() && d > 100.0f && d < 1000.0f) {
                lateCall(field);
            }
        }
    }
    // Outside the announcer test, so the sounds rise with the calls switched off too.
    if (d > 500.0f && d < 1000.0f) {
        setCrowdVolume(60);
        setSoundVolume(soundGallop, 85);
    }
    playSound(soundCrowd, 0);
    playSound(soundMainCrowd, 0);
    playSound(soundGallop, 0);
    if (d > 375.0f && d < 475.0f) {
        playSound(soundComeOn, 0);
    }
}

void preRaceCrowd() {
    // The volume starts at 15, so the first parade frame sets 16 and later frames skip the call
    // until something else changes it.
    if (raceCaller.crowdVolume != 16) {
        setCrowdVolume(16);
    }
    playSound(soundCrowd, 0);
    playSound(soundMainCrowd, 0);
}

void startRaceCalls() {
    setCrowdVolume(45);
    raceCaller.lastDistance = 5000.0f;
    raceCaller.stretchCallPending = 0;
}

// Crowd volume changes go through here to keep crowdVolume true, as preRaceCrowd relies on it to
// know whether 16 must be set again.
void setCrowdVolume(int32_t volume) {
    raceCaller.crowdVolume = volume;
    setSoundVolume(soundCrowd, volume);
    setSoundVolume(soundMainCrowd, volume);
}

void resetRaceCaller() {
    raceCaller = RaceCaller{0, 0, 0, 0, 0, 15, 5000.0f};
}
