#pragma once

#include "synth.h"

// The background track: sixteen bars in C major at 96 beats a minute (40 s), stereo, made to loop.
namespace sound_gen {

Signal MenuMusic();

}  // namespace sound_gen
