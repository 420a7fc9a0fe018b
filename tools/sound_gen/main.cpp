// Synthesises the game's sound assets at build time:
//   skylark_sound_gen OUT_DIR NAME...
// writes OUT_DIR/NAME.wav for every NAME it knows, and fails on a name it does not know.
#include <cstdio>
#include <filesystem>
#include <string_view>

#include "effects.h"
#include "engines.h"
#include "music.h"
#include "wav_writer.h"

namespace {

// Looks up each name from the command line in a table of render functions and writes the result as
// a WAV file. The output directory is made first, then the names are handled in order. The first
// failure ends the run, so files already written stay and later names are not tried.
struct Recipe {
  std::string_view name;
  sound_gen::Signal (*make)();
};

// The engines take a frame count, and a default argument is not part of a function's type, so only
// a captureless lambda fits `make`; it renders the default single loop.
constexpr Recipe kRecipes[] = {
    {"MM", sound_gen::MenuMusic},
    {"button", sound_gen::ButtonClick},
    {"back", sound_gen::BackClick},
    {"play", sound_gen::PlayWhoosh},
    {"checkpoint", sound_gen::CheckpointChime},
    {"star", sound_gen::StarChime},
    {"complete", sound_gen::LevelComplete},
    {"fail", sound_gen::LevelFail},
    {"readytotakeoff", sound_gen::ReadyToTakeOff},
    {"crash", sound_gen::Crash},
    {"notenough", sound_gen::NotEnough},
    {"countdown", sound_gen::CountdownBeep},
    {"stallwarning", sound_gen::StallWarning},
    {"engine_propeller", [] { return sound_gen::PropellerEngine(); }},
    {"engine_jet", [] { return sound_gen::JetEngine(); }},
    {"engine_heavy", [] { return sound_gen::HeavyEngine(); }},
    {"engine_airliner", [] { return sound_gen::AirlinerEngine(); }},
    {"engine_rocket", [] { return sound_gen::RocketEngine(); }},
};

}  // namespace

int main(int argc, char** argv) {
  // Exit status 2 means misuse, 1 a failed run.
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s OUT_DIR NAME...\n", argv[0]);
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  // A directory that already exists leaves `ec` clear, so repeated runs get past this.
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "sound_gen: cannot create %s: %s\n", dir.string().c_str(), ec.message().c_str());
    return 1;
  }
  for (int i = 2; i < argc; ++i) {
    const std::string_view name = argv[i];
    const Recipe* recipe = nullptr;
    for (const Recipe& r : kRecipes)
      if (r.name == name) recipe = &r;
    if (!recipe) {
      std::fprintf(stderr, "sound_gen: no recipe for the sound \"%s\"\n", argv[i]);
      return 1;
    }
    // WriteWav reports failure as a non-empty message.
    const std::string err = sound_gen::WriteWav(dir / (std::string(name) + ".wav"), recipe->make());
    if (!err.empty()) {
      std::fprintf(stderr, "sound_gen: %s\n", err.c_str());
      return 1;
    }
  }
  return 0;
}
