#pragma once

#include <cstdint>

#include "platform/camera/virtual_camera.h"
#include "platform/core/event.h"
#include "platform/core/object.h"

namespace platform {
template <class E>
struct EnumNames;
}

namespace platform::camera {

class CameraSystem;

// Shape of a blend between two virtual cameras.
enum class BlendStyle : std::uint8_t { Cut, EaseInOut, EaseIn, EaseOut, Linear };

// Sits on the main camera's object, next to its render::Camera. Every frame, in the camera stage, it
// picks the live virtual camera with the highest priority (the most recently activated among equals),
// blends to it from the previous view when the pick changes, and writes the result to its object's
// world pose and the lens's field of view. Without a live virtual camera the view stays where it is.
class CameraBrain : public Component {
 public:
  BlendStyle defaultBlendStyle = BlendStyle::EaseInOut;  // curve of every camera switch
  float defaultBlendTime = 2.0f;                         // seconds; 0 cuts
  bool ignoreTimeScale = false;                          // blends in unscaled time

  // The camera shown (blended towards, during a blend), or nullptr.
  VirtualCamera* LiveCamera() const { return live_.Get(); }
  Ref<VirtualCamera> LiveCameraRef() const { return live_; }
  bool IsBlending() const { return blending_; }

  // Fires in the camera stage when a newly picked camera has fully taken over: at the end of its
  // blend, or at once on a cut. Listeners may activate and deactivate cameras (that takes effect in the
  // next frame's pick); they must not destroy the brain's object.
  Event<VirtualCamera&> blendFinished;

  // Picks and blends for this frame. Called by the camera stage.
  void UpdateBrain(const CameraSystem& system);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  VirtualCamera* Pick(const CameraSystem& system) const;
  void Show(const CameraState& state);

  Ref<VirtualCamera> live_;
  Ref<VirtualCamera> from_;  // the outgoing camera while it stays live; else fromState_ is frozen
  CameraState fromState_;
  CameraState output_;
  bool hasOutput_ = false;
  bool blending_ = false;
  float blendElapsed_ = 0.0f;
};

}  // namespace platform::camera

template <>
struct platform::EnumNames<platform::camera::BlendStyle> {
  static constexpr const char* names[] = {"Cut", "EaseInOut", "EaseIn", "EaseOut", "Linear"};
};
