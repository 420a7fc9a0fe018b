#include "missions/tutorials/pitch_tutorial.h"

#include "flight/simple_air_plane_controller.h"

namespace game {

namespace {

constexpr float kClimbGoal = 25;  // metres above the height where the lesson began

}  // namespace

void PitchTutorial::OnEnable() {
  TutorialLesson::OnEnable();
  measuring_ = false;
}

void PitchTutorial::OnFrame() {
  const SimpleAirPlaneController* jet = PlayerJet();
  if (!jet) return;
  const float height = jet->GetTransform().Position().y;
  // The lesson may come up before the jet is placed, so the height is taken at its first frame.
  if (!measuring_) {
    measuring_ = true;
    startHeight_ = height;
    return;
  }
  if (height - startHeight_ >= kClimbGoal) FinishLast();
}

}  // namespace game
