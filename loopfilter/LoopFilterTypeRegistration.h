// Registration of every loop-filter topology in the process-wide catalogue.
#pragma once

// Appends the 19 active charge-pump topologies.
void RegisterActiveChargePumpTypes();
// Puts the nine differential active topologies at the head.
void RegisterDifferentialActiveTypes();
// Fills the catalogue: passive 2-, 3- and 4-capacitor, active charge-pump, the
// differential topologies in front of them all, and the passive filter with
// inductor last. Does nothing once the catalogue holds entries.
void RegisterLoopFilterTypes();
