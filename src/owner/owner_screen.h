// The owner screen: players buy, name, sell and schedule the horses of their stables.
#pragma once

#include <cstdint>

struct Dialog;

// The stable row 1..10 the scheduling commands edit; 0 when none is selected.
extern int32_t selectedHorse;

// Called by the frame loop in STATE_OWNER.
void ownerScreen();

// No horse selected, for test fixtures.
void resetOwnerScreen();

// Commands of BUYPRICE_DIALOG ("Set Price") and HORSE_CREATE_DIALOG ("B U Y").
void setPurchasePrice(Dialog* dialog);
void buyHorse(Dialog* dialog);

// A command of the scheduling pop-up for the selected horse of the current player; false when
// the id is not one of its commands.
bool applyScheduleCommand(uint32_t commandId);
