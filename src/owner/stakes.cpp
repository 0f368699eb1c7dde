// The stakes series from race to race: eliminations, round advances and qualifiers.
// Not run yet: a series started by the card builder stays in its first round.
#include "owner/stakes.h"

void eliminateStakesLosers() {}
void advanceStakes() {}
void promoteQualifiers(int) {}
