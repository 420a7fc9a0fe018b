#pragma once

#include "synth.h"

// Looping engine drones, one per jet family. Every component repeats a whole number of times over
// the loop, and filtered noise is run round the loop twice, so the end flows into the start.
namespace sound_gen {

constexpr double kEngineLoopSeconds = 2.0;

Signal PropellerEngine();
Signal JetEngine();
Signal HeavyEngine();

}  // namespace sound_gen
