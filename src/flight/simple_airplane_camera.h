#pragma once

#include "platform/camera/orbit_follow_camera.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/scene_object.h"
#include "platform/ui/text.h"

namespace game {

class SimpleAirPlaneController;

// On the main camera rig: narrows the jet camera's view under turbo and shows speed lines when fast.
// It also holds the mouse for tilt steering on a desktop: the cursor is locked only while the pilot
// flies by tilt with no panel, pop-up or ad up, so every visible control stays clickable. Escape frees
// it (the hint on the HUD says so) until the player clicks the view again.
class SimpleAirplaneCamera : public platform::Component {
 public:
  platform::Ref<SimpleAirPlaneController> airPlaneController;
  platform::Ref<platform::camera::OrbitFollowCamera> freeLook;
  float cameraDefaultFov = 60;
  float cameraTurboFov = 40;
  platform::Ref<platform::SceneObject> windEffect;

  // Whether mouse steering may hold the cursor now: flying by tilt, nothing but the play panel up.
  bool MouseSteeringWanted() const;

 protected:
  void OnStart() override;
  void OnFrame() override;
  void OnDisable() override;

 private:
  void UpdateCursorLock();
  bool ClickedTheView() const;  // a press this frame on no widget
  void ShowHint(const char* text);

  bool locked_ = false;         // this camera asked for the lock
  bool freedByPlayer_ = false;  // Escape freed it while steering by mouse was wanted
  platform::Ref<platform::ui::Text> hint_;
};

}  // namespace game
