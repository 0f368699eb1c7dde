// The input pump: turns the platform's events (or a replayed recording) into the live key and
// button state of the input layer and into window messages.
#pragma once

// Called by peekMessage and by every wait that must keep the window alive. Cheap when nothing
// is pending.
void pumpEvents();
