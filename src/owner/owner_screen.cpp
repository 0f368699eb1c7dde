// The owner screen: players buy, name, sell and schedule the horses of their stables.
// Nothing is for sale yet; the frame loop and the handlers already call in here.
#include "owner/owner_screen.h"

int32_t selectedHorse = 0;

void ownerScreen() {}
void resetOwnerScreen() {
    selectedHorse = 0;
}
void setPurchasePrice(Dialog*) {}
void buyHorse(Dialog*) {}
bool applyScheduleCommand(uint32_t) {
    return false;
}
