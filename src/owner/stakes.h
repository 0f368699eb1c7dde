// The stakes series as it runs from race to race. Its field (the round tables, the series
// start and the ranking of the pool) is data work that the card builder needs, so it lives in
// data/stakes_field.h; the eliminations, round advances and the series' end join it here.
#pragma once

#include "data/stakes_field.h"
