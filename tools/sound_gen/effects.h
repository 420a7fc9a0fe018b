#pragma once

#include "synth.h"

// One-shot sound effects of the game's menus and levels.
namespace sound_gen {

Signal ButtonClick();
Signal BackClick();
Signal PlayWhoosh();
Signal CheckpointChime();
Signal StarChime();
Signal LevelComplete();
Signal LevelFail();
Signal ReadyToTakeOff();
Signal Crash();
Signal NotEnough();
Signal CountdownBeep();
Signal StallWarning();

}  // namespace sound_gen
