#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace game {

// A reward button's cooldown: a countdown text in hours, minutes and seconds and a slider that fills
// from the last claim. Times are ticks of 100 ns since the start of year 1, UTC.
class TimedReward : public platform::Component {
 public:
  float rewardTime = 0;               // the cooldown, seconds
  std::uint64_t lastRewardClaim = 0;  // ticks
  float timeLeft = 0;                 // seconds left as last computed; 0 once run out
  bool completed = false;             // no time left
  std::vector<platform::Ref<platform::ui::Text>> timeTexts;
  platform::Ref<platform::ui::Slider> progressSlider;  // optional

  static constexpr std::uint64_t kTicksPerSecond = 10'000'000;
  // Ticks from the start of year 1 to the Unix epoch.
  static constexpr std::uint64_t kUnixEpochTicks = 621'355'968'000'000'000;

  // The current UTC time in ticks. Tests put a fixed clock in; an empty function restores the
  // system clock.
  using Clock = std::function<std::uint64_t()>;
  static void SetClock(Clock clock);
  static std::uint64_t UtcNowTicks();

  // "H:MM:SS" for a positive number of seconds (hours not limited to 24), empty otherwise.
  static std::string FormatTimeLeft(float seconds);

  // Recomputes the countdown, writes the labels and the slider; true when no time is left.
  virtual bool TimeLeft();
  // The periodic check: completed = TimeLeft(), and timeLeft reads 0 once it ran out.
  void CheckForReward();
  // Stamps the claim time with now.
  virtual void ClaimReward();

  static constexpr float kCheckInterval = 0.5f;  // seconds between two checks

 protected:
  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;
  void StartChecks();

 private:
  platform::Sequence CheckEvery();
  bool started_ = false;
  platform::SequenceId check_ = 0;
};

}  // namespace game
