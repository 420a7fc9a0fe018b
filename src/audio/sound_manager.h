#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/sequence.h"

#include "audio/sound.h"

namespace game {

// The one way the game plays its sound effects and background track: a table of named rows, each
// with its own channel on this object. Survives every scene change; reached through `instance`.
class SoundManager : public platform::Component {
 public:
  static inline platform::Ref<SoundManager> instance;

  std::vector<Sound> sounds;  // lookups take the first row of a name; channels are made in this order

  static constexpr const char* kMusic = "MM";  // the background track: silent while music is off

  // Starts the first row called `name` (restarting it if it sounds); an unknown name does nothing.
  // A row whose channel is not made yet plays as soon as it is, unless stopped before. With the
  // saved music switch off the background track is only marked as wanted.
  void Play(const std::string& name);
  // Stops the first row called `name`; an unknown name or a silent row does nothing.
  void Stop(const std::string& name);
  // True while the first row called `name` sounds (for checks from the console).
  bool IsPlaying(const std::string& name);
  // Follows the saved music switch: off silences the background track, on starts it again where the
  // game wants it (it was asked for and not stopped since). Called by both music switches.
  void ApplyMusicSetting();
  // The menus always want the background track (a level left during its intro had stopped it);
  // it sounds if the music switch is on, without restarting a track that already sounds.
  void ResumeMusic();
  // The saved music switch; on when there is no save.
  static bool MusicOn();
  // Makes one channel per row, 0.5 s of game time apart, from row 0 on; started once, at creation.
  platform::Sequence GenerateSound();

 protected:
  void OnCreate() override;

 private:
  Sound* Find(const std::string& name, std::size_t* index);
  // Rows asked to play before they had a channel.
  std::vector<std::size_t> waiting_;
  bool musicWanted_ = false;  // the background track was asked for and not stopped since
};

}  // namespace game
