#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/scene_object.h"
#include "platform/core/sequence.h"
#include "platform/data/configured_event.h"
#include "platform/tween/ease.h"
#include "platform/ui/text.h"

#include "menu/button_extended.h"
#include "state/item.h"

namespace game {

// The lucky wheel: a spin (one "spins" from the wallet, or free after a rewarded video) turns the
// wheel three to five times and stops on a segment whose prize goes onto a small stack; a claim
// grants the whole stack at once and shows it on the reward panel.
class SpinWheel : public platform::Component {
 public:
  // Most prizes the stack holds: the spin control's limit, and the number of slots scenes give it.
  static constexpr int kStackLimit = 4;

  std::vector<Item> prizes;  // segment i is under the pointer at a z rotation of anglePerItem * i
  std::vector<platform::Ref<platform::SceneObject>> prizeImgs;
  std::vector<platform::tween::Ease> prizesCurve;  // spin easing curves; one drawn per spin
  platform::Ref<platform::SceneObject> pointer;
  platform::Ref<ButtonExtended> spinButton;
  platform::Ref<ButtonExtended> ClaimBtn;
  platform::Ref<platform::ui::Text> spinCount;
  std::vector<platform::Ref<platform::SceneObject>> collectedRewards;  // picture, name, amount
  std::vector<Item> prizesToClaim;
  std::int32_t currentStack = 0;
  bool spinning = false;
  float anglePerItem = 0.0f;
  std::int32_t randomTime = 0;
  std::int32_t itemNumber = 0;
  float lastAngle = 0.0f;
  platform::ConfiguredEvent onWheelStart;
  platform::ConfiguredEvent onWheelEnd;
  platform::ConfiguredEvent onWheelTick;
  platform::ConfiguredEvent OnInsufficentTags;

  // The live wheel; found in the scene when none is held.
  static SpinWheel* Instance();

  // A paid spin: takes one "spins" from the wallet.
  void SpinTheWheel();
  // A free spin earned by a rewarded video. Arriving while the wheel turns, it starts when it stops.
  void SpinTheWheelFree();
  // Refreshes the spin count and whether the spin control takes presses.
  void UpdateWheel();
  void AddRewardToStack(const Item& item);
  // Grants every stacked prize once, presents them, and empties the stack.
  void ClaimRewards();
  void ClearStack();

 protected:
  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  static inline platform::Ref<SpinWheel> _instance;

  // Prizes stacked, plus the one a running spin is about to add.
  int Committed() const;
  // Picks the segment, raises onWheelStart and starts the animation; false when nothing can be won.
  bool ChooseAndSpin();
  platform::Sequence SpinAnimation(float duration, float target, int segment);
  platform::Sequence FreeSpinWhenStopped();
  platform::Sequence RefreshEverySecond();
  void SetControls(bool interactable);
  // Clicks the pointer once per segment boundary from `passed` (counted from `start`) up to `angle`.
  void ClickUpTo(float angle, float start, long& passed);

  void FinishSpin(float target, int segment);

  int queuedFreeSpins_ = 0;
  float spinTarget_ = 0.0f;  // where the running spin stops
  int spinSegment_ = 0;
  bool started_ = false;
};

}  // namespace game
