#pragma once

#include "synth.h"

// Looping engine drones, one per jet family. Every component repeats a whole number of times over
// the loop, and filtered noise is run round the loop twice, so the end flows into the start.
namespace sound_gen {

constexpr double kEngineLoopSeconds = 2.0;

// Each renders `frames` frames of its drone; the signal repeats every kEngineLoopSeconds, so the
// default length is exactly one seamless loop.
Signal PropellerEngine(std::size_t frames = FramesFor(kEngineLoopSeconds));
Signal JetEngine(std::size_t frames = FramesFor(kEngineLoopSeconds));
Signal HeavyEngine(std::size_t frames = FramesFor(kEngineLoopSeconds));
// Two turbofans under the wings: a smooth low hum with the fans' blade tone beating gently.
Signal AirlinerEngine(std::size_t frames = FramesFor(kEngineLoopSeconds));
// A rocket motor: a deep roar with crackle, for the special jet.
Signal RocketEngine(std::size_t frames = FramesFor(kEngineLoopSeconds));

}  // namespace sound_gen
