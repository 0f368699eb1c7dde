// Race scheduling of stable horses. Nothing is scheduled yet.
#include "owner/scheduling.h"

void ownerRaceUpdate() {}
void armOwnerRaceUpdate() {}
