/*
 * Watches the altitude from the jet's ground check each frame, and waits while the jet or the
 * check is missing.
 */
#include "missions/tutorials/take_off_tutorial.h"

#include "flight/check_is_grounded.h"
#include "flight/simple_air_plane_controller.h"
#include "missions/tutorials/tutorial_manager.h"

namespace game {

namespace {

constexpr float kTakeOffAltitude = 90;  // metres

}  // namespace

void TakeOffTutorial::OnFrame() {
  const SimpleAirPlaneController* jet = PlayerJet();
  const CheckIsGrounded* ground = jet ? jet->groundCheck.Get() : nullptr;
  if (!ground || ground->currentAltitude < kTakeOffAltitude) return;
  // The next lesson is switched on before this one goes off; without a manager or next lesson,
  // this one still ends.
  if (TutorialManager* manager = TutorialManager::instance.Get())
    if (platform::SceneObject* next = manager->landingGearTutorial.Get()) next->SetActive(true);
  Finish();
}

}  // namespace game
