#pragma once

namespace ulvar {

// Puts the derived-data engine into the hub's path (called first for every
// stored record) and the min/max tracker into the hub's first listener place.
// Start-up calls it once, before any source is connected.
void installDerivedDataServices();

// Takes both out of the hub again.
void uninstallDerivedDataServices();

}  // namespace ulvar
