#include "rewards/spin_wheel.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/tween/tween.h"
#include "platform/ui/image_view.h"

#include "rewards/persistence_canvas.h"
#include "state/data_handler.h"

namespace game {

namespace tween = platform::tween;
using platform::SceneObject;

namespace {

constexpr const char* kSpins = "spins";

void ShowChild(SceneObject& slot, std::size_t i, bool shown) {
  if (SceneObject* c = slot.Child(i)) c->SetActive(shown);
}

platform::ui::Text* LabelOf(SceneObject& slot, std::size_t i) {
  SceneObject* c = slot.Child(i);
  return c ? c->GetComponent<platform::ui::Text>() : nullptr;
}

}  // namespace

SpinWheel* SpinWheel::Instance() {
  if (!_instance && platform::World::HasCurrent())
    _instance = platform::World::Current().FindObjectOfType<SpinWheel>();
  return _instance.Get();
}

void SpinWheel::OnStart() {
  spinning = false;
  // Whole-number division, as the segment layout of the wheel art assumes; no prizes: no segments.
  const int count = static_cast<int>(prizes.size());
  // Eight prizes give 45 degrees each; seven give 51, not 51.43.
  anglePerItem = count > 0 ? static_cast<float>(360 / count) : 0.0f;
  lastAngle = GetTransform().LocalEulerAngles().z;
  UpdateWheel();
  started_ = true;
  StartSequence(RefreshEverySecond());
}

void SpinWheel::OnEnable() {
  // Before OnStart has run, the refresh loop is left to it; starting one here as well would leave
  // two running.
  if (started_) StartSequence(RefreshEverySecond());
}

void SpinWheel::OnDisable() {
  if (_instance.Get() == this) _instance.Reset();
  // Deactivation ends the running animation: the spin was paid for, so it lands at once and its prize
  // is stacked, and a wheel shown again is not left locked.
  if (spinning) FinishSpin(spinTarget_, spinSegment_);
  // The sequence that works off the queue ends with the deactivation too. A count left above zero
  // would keep SpinTheWheelFree from starting it again and would go on taking up stack places.
  queuedFreeSpins_ = 0;
}

platform::Sequence SpinWheel::RefreshEverySecond() {
  for (;;) {
    co_await platform::Wait(1.0f);
    UpdateWheel();
  }
}

int SpinWheel::Committed() const {
  // Two stacked prizes, a turning wheel and one queued spin make 4, which reaches kStackLimit, so
  // a further spin is refused.
  return static_cast<int>(prizesToClaim.size()) + (spinning ? 1 : 0) + queuedFreeSpins_;
}

void SpinWheel::UpdateWheel() {
  DataHandler* h = DataHandler::instance.Get();
  // Without a DataHandler the wallet counts as empty, which also disables the spin control.
  const int spins = h ? h->GetData(kSpins) : 0;
  if (platform::ui::Text* t = spinCount.Get()) t->text = std::to_string(spins);
  if (ButtonExtended* b = spinButton.Get())
    b->interactable = spins > 0 && !spinning && Committed() < kStackLimit;
}

void SpinWheel::SpinTheWheel() {
  // The same rule the spin control shows: a turning wheel or a full stack takes no paid spin, so a
  // prize never lands where no slot can show it.
  if (spinning || Committed() >= kStackLimit) return;
  DataHandler* h = DataHandler::instance.Get();
  const int spins = h ? h->GetData(kSpins) : 0;
  platform::log::Info(std::to_string(spins));
  if (spins <= 0) {
    OnInsufficentTags.Invoke();
    return;
  }
  // The spin is paid for only once it has started, so a wheel without prizes costs nothing. The
  // handler cannot be null below, because spins above zero came from it.
  if (!ChooseAndSpin()) return;
  h->DecreamentData(kSpins, 1);
  UpdateWheel();
}

void SpinWheel::SpinTheWheelFree() {
  if (Committed() >= kStackLimit) return;
  if (spinning) {
    // The video was watched: keep the spin and start it once the wheel stops.
    if (queuedFreeSpins_++ == 0) StartSequence(FreeSpinWhenStopped());
    return;
  }
  ChooseAndSpin();
}

platform::Sequence SpinWheel::FreeSpinWhenStopped() {
  while (queuedFreeSpins_ > 0) {
    // A named awaiter: the predicate lives in it, not as a temporary kept across the suspension.
    platform::WaitUntil stopped([this] { return !spinning; });
    co_await stopped;
    --queuedFreeSpins_;
    ChooseAndSpin();
  }
}

bool SpinWheel::ChooseAndSpin() {
  const int count = static_cast<int>(prizes.size());
  if (count == 0) {
    platform::log::Error("SpinWheel on " + Owner().Path() + ": no prizes to spin for");
    return false;
  }
  // The upper bound is excluded, giving 3, 4 or 5 full turns.
  randomTime = platform::random::Range(3, 6);
  int segment = -1;
  DataHandler* h = DataHandler::instance.Get();
  // Prizes scripted in the save come first, one per spin, and a fair draw follows when they run
  // out. With the script {2, 9} and eight prizes, the first spin lands on segment 2, the second
  // rejects 9 and draws, and later spins draw.
  if (h && h->data && h->data->wheelPrizes) {
    const auto& script = *h->data->wheelPrizes;
    std::int32_t& used = h->data->currentwheelPrize;
    if (used >= 0 && static_cast<std::size_t>(used) < script.size()) {
      segment = script[static_cast<std::size_t>(used)];
      // Advanced before the entry is checked, so a bad entry is passed over once and not met again
      // at the next spin.
      ++used;
      // The save is read from disk: an entry the wheel does not have falls back to a fair draw.
      if (segment < 0 || segment >= count) {
        platform::log::Error("save: wheelPrizes entry " + std::to_string(segment) + " is not a segment of " +
                             Owner().Path() + " (" + std::to_string(count) + " prizes); drawing one");
        segment = -1;
      }
    }
  }
  if (segment < 0) segment = platform::random::Range(0, count);
  itemNumber = segment;
  onWheelStart.Invoke();
  // With eight prizes, segment 3 and 4 turns, the target is 135 + 1440 = 1575 degrees. The
  // duration passed is 20, but the animation's timer runs at three times real time, so the turn
  // takes about 6.7 seconds.
  const float target = anglePerItem * static_cast<float>(segment) + static_cast<float>(randomTime) * 360.0f;
  StartSequence(SpinAnimation(static_cast<float>(randomTime) * 5.0f, target, segment));
  return true;
}

void SpinWheel::SetControls(bool interactable) {
  if (ButtonExtended* b = spinButton.Get()) b->interactable = interactable;
  if (ButtonExtended* b = ClaimBtn.Get()) b->interactable = interactable;
}

platform::Sequence SpinWheel::SpinAnimation(float duration, float target, int segment) {
  SetControls(false);
  spinning = true;
  spinTarget_ = target;
  spinSegment_ = segment;
  platform::Transform& wheel = GetTransform();
  float timer = 0.0f;
  const float start = wheel.LocalEulerAngles().z;
  const float rotation = target - start;
  const tween::Ease curve = prizesCurve.empty()
                                ? tween::Ease::OutQuad
                                : prizesCurve[static_cast<std::size_t>(
                                      platform::random::Range(0, static_cast<int>(prizesCurve.size())))];
  // Segment boundaries are counted on the unwrapped angle, so the pointer clicks once per segment
  // passed, however the read-back angle wraps at 360 and however fast the wheel turns.
  long passed = 0;
  while (timer < duration) {
    const float angle = start + rotation * tween::Evaluate(curve, timer / duration);
    wheel.SetLocalEulerAngles({0.0f, 0.0f, angle});
    timer += platform::Time::DeltaTime() * 3.0f;
    lastAngle = wheel.LocalEulerAngles().z;
    ClickUpTo(angle, start, passed);
    co_await platform::NextFrame();
  }
  ClickUpTo(target, start, passed);
  FinishSpin(target, segment);
}

void SpinWheel::ClickUpTo(float angle, float start, long& passed) {
  if (anglePerItem <= 0.0f) return;
  const long now = static_cast<long>(std::floor((angle - start) / anglePerItem));
  if (now == passed) return;
  const long clicks = std::labs(now - passed);
  passed = now;
  if (SceneObject* p = pointer.Get())
    tween::ShakePosition(p->GetTransform(), 0.01f, glm::vec3(2.0f), 2, 5.0f, true, false,
                         tween::ShakeRandomness::Full);
  for (long i = 0; i < clicks; ++i)
    onWheelTick.Invoke();
}

// Ends a spin for both the finished animation and OnDisable, so it relies on its arguments and not
// on how far the wheel got.
void SpinWheel::FinishSpin(float target, int segment) {
  platform::Transform& wheel = GetTransform();
  wheel.SetLocalEulerAngles({0.0f, 0.0f, target});
  lastAngle = wheel.LocalEulerAngles().z;
  // Cleared before onWheelEnd, so a listener that deactivates the wheel does not make OnDisable
  // finish the same spin again.
  spinning = false;
  onWheelEnd.Invoke();
  const auto index = static_cast<std::size_t>(segment);
  if (index < prizeImgs.size())
    if (SceneObject* img = prizeImgs[index].Get()) {
      // Back to full size first, so a punch still running from an earlier win does not become the
      // base of the new one.
      img->GetTransform().localScale = glm::vec3(1.0f);
      tween::PunchScale(img->GetTransform(), glm::vec3(1.4f), 0.3f, 2, 0.0f);
    }
  if (index < prizes.size()) {
    const Item prize = prizes[index];
    AddRewardToStack(prize);
    platform::log::Info("Prize: " + prize.itemID + " Eared :" + std::to_string(prize.rewardAmount));
  }
  SetControls(true);
  if (ButtonExtended* b = ClaimBtn.Get()) b->Owner().SetActive(true);
}

void SpinWheel::AddRewardToStack(const Item& item) {
  prizesToClaim.push_back(item);
  // The stack keeps every prize; only prizes that have a slot are drawn.
  if (currentStack >= 0 && static_cast<std::size_t>(currentStack) < collectedRewards.size())
    if (SceneObject* slot = collectedRewards[static_cast<std::size_t>(currentStack)].Get()) {
      for (std::size_t i = 0; i < 3; ++i)
        ShowChild(*slot, i, true);
      if (SceneObject* picture = slot->Child(0))
        if (auto* img = picture->GetComponent<platform::ui::ImageView>()) img->sprite = item.icon2;
      if (platform::ui::Text* name = LabelOf(*slot, 1)) name->text = item.itemID;
      if (platform::ui::Text* amount = LabelOf(*slot, 2))
        amount->text = item.isJet ? "Unlocked" : "+" + std::to_string(item.rewardAmount);
    }
  // Counts past the last slot as well, which is why the users of currentStack check it against the
  // slot count.
  ++currentStack;
}

void SpinWheel::ClaimRewards() {
  DataHandler* h = DataHandler::instance.Get();
  if (!prizesToClaim.empty()) {
    if (!h) {
      // Nothing can be granted: keep the prizes for a later claim rather than lose them.
      platform::log::Error("SpinWheel on " + Owner().Path() + ": no DataHandler to grant the prizes");
      return;
    }
    platform::log::Info("=============Claming Rewards");
    Rewards reward;
    reward.rewardId = "SpinWheel";
    reward.rewardItems = prizesToClaim;
    for (const Item& prize : reward.rewardItems) {
      if (prize.isJet) {
        // An id with no matching jet grants nothing, and the remaining prizes are still handled.
        if (auto jet = h->GetJetByID(prize.itemID)) {
          jet->unlocked = true;
          jet->bought = true;
        }
      } else {
        // For other prizes the itemID is itself the key of the amount to raise.
        h->IncreamentData(prize.itemID, prize.rewardAmount);
      }
    }
    if (PersistenceCanvas* canvas = PersistenceCanvas::Instance.Get())
      canvas->ShowReward(&reward);
    else
      platform::log::Error("SpinWheel: no PersistenceCanvas to show the claimed prizes on");
  }
  if (ButtonExtended* b = ClaimBtn.Get()) b->Owner().SetActive(false);
  ClearStack();
  if (h) {
    h->Save();
    h->Load();
  }
  // The emptied stack frees its places, so the spin control can open again at once if spins are
  // left.
  UpdateWheel();
}

void SpinWheel::ClearStack() {
  const std::size_t used = currentStack > 0 ? static_cast<std::size_t>(currentStack) : 0;
  for (std::size_t i = 0; i < used && i < collectedRewards.size(); ++i)
    if (SceneObject* slot = collectedRewards[i].Get())
      for (std::size_t c = 0; c < 3; ++c)
        ShowChild(*slot, c, false);
  currentStack = 0;
  prizesToClaim.clear();
}

}  // namespace game
