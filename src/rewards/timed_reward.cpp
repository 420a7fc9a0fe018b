#include "rewards/timed_reward.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace game {

namespace {

TimedReward::Clock& ClockSlot() {
  static TimedReward::Clock clock;
  return clock;
}

}  // namespace

void TimedReward::SetClock(Clock clock) {
  ClockSlot() = std::move(clock);
}

std::uint64_t TimedReward::UtcNowTicks() {
  if (ClockSlot()) return ClockSlot()();
  const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  const auto ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch).count() / 100;
  return kUnixEpochTicks + static_cast<std::uint64_t>(ticks);
}

std::string TimedReward::FormatTimeLeft(float seconds) {
  if (!(seconds > 0)) return {};
  // A cooldown from broken scene data must not overflow the conversion: a million hours is plenty.
  const auto whole = static_cast<long long>(std::floor(std::min(static_cast<double>(seconds), 3.6e9)));
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60, whole % 60);
  return buffer;
}

bool TimedReward::TimeLeft() {
  // Unsigned on purpose: a claim stamped in the future (clock set back) wraps to a huge elapsed
  // time, so nothing is left rather than a cooldown that never ends.
  const std::uint64_t elapsedMs = (UtcNowTicks() - lastRewardClaim) / 10000;
  timeLeft = (rewardTime * 1000.0f - static_cast<float>(elapsedMs)) / 1000.0f;
  const std::string text = FormatTimeLeft(timeLeft);
  for (const auto& label : timeTexts)
    if (label) label->text = text;
  if (progressSlider) {
    // A cooldown of zero has nothing to wait for: full, rather than 0/0.
    float filled = rewardTime > 0 ? (rewardTime - timeLeft) / rewardTime : 1.0f;
    if (!std::isfinite(filled)) filled = 1.0f;
    progressSlider->SetValueWithoutNotify(filled);
  }
  return timeLeft <= 0;
}

void TimedReward::CheckForReward() {
  completed = TimeLeft();
  if (completed) timeLeft = 0;
}

void TimedReward::ClaimReward() {
  lastRewardClaim = UtcNowTicks();
}

void TimedReward::OnStart() {
  started_ = true;
  StartChecks();
}

// A button hidden and shown again (the hangar does so) resumes its checks.
void TimedReward::OnEnable() {
  if (started_) StartChecks();
}

void TimedReward::OnDisable() {
  if (check_ != 0) StopSequence(check_);
  check_ = 0;
}

void TimedReward::StartChecks() {
  if (check_ != 0 && SequenceRunning(check_)) return;
  check_ = StartSequence(CheckEvery());
}

platform::Sequence TimedReward::CheckEvery() {
  for (;;) {
    co_await platform::Wait(kCheckInterval);
    CheckForReward();
  }
}

}  // namespace game
