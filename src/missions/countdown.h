#pragma once

#include <string>

#include "platform/core/sequence.h"
#include "platform/core/time.h"
#include "platform/ui/text.h"

namespace game {

// The countdown of a timed level, in game time: shows t, waits a second, counts down, and fails the
// level when it reaches 0; a stopped timer holds t. Each second is measured from the previous one's
// due time, not from the frame that noticed it, so a long countdown does not drift by a frame a
// second. Nothing counts while the owner's CountdownHeld() (the briefing is still up): the first
// second starts when it is let go. `Owner` has stopTimer, CountdownHeld(), UpdateTimerDisplay(float)
// and MissionFailed(); it outlives the sequence, which it owns.
template <class Owner>
platform::Sequence RunCountdown(Owner& owner, float duration) {
  constexpr double kTolerance = 1e-4;  // seconds: far below a frame, above the clock's rounding
  float t = duration;
  double due = platform::Time::GameTime();
  bool held = false;
  bool briefing = false;
  for (;;) {
    if (owner.CountdownHeld()) {
      briefing = true;
      co_await platform::NextFrame();
      continue;
    }
    // FLY! came before this frame's time step, so that step already counts.
    if (briefing) due = platform::Time::GameTime() - platform::Time::DeltaTime();
    briefing = false;
    if (!(t > 0)) {
      if (!owner.stopTimer) owner.MissionFailed();
      co_return;
    }
    if (owner.stopTimer) {
      held = true;
      co_await platform::NextFrame();
      continue;
    }
    if (held) due = platform::Time::GameTime();
    held = false;
    owner.UpdateTimerDisplay(t);
    due += 1.0;
    const double* dueAt = &due;
    co_await platform::WaitUntil([dueAt] { return platform::Time::GameTime() + kTolerance >= *dueAt; });
    t -= 1;
  }
}

// The "00:00" text of a countdown value: whole minutes and the remaining seconds, each rounded and
// at least two digits (6000 gives "100:00").
std::string TimerText(float time);

// The end of a countdown: fails the level (unless it is already complete: then nothing changes), puts
// the game into slow motion and "Tim Up" into `timerText`. A mission also slows the physics step with
// the time scale; a stand-alone timer leaves the step as the failure set it. False when ignored.
bool FailOnTimeUp(platform::ui::Text* timerText, bool slowPhysicsStep);

}  // namespace game
