#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/object.h"

namespace platform::camera {

class VirtualCamera;
class CameraBrain;

// The live virtual cameras and camera brains of one world, and the camera stage that drives them after
// the late-frame hooks: every live virtual camera computes its pose, then every brain picks and blends.
// Created with its stage on first use in a world and destroyed with that world.
class CameraSystem {
 public:
  CameraSystem() = default;
  ~CameraSystem();
  CameraSystem(const CameraSystem&) = delete;
  CameraSystem& operator=(const CameraSystem&) = delete;

  static CameraSystem& Current();
  static CameraSystem* Existing();

  // Registers a camera that became live; returns its activation stamp.
  std::uint64_t Add(VirtualCamera& camera);
  void Remove(VirtualCamera& camera);
  void Add(CameraBrain& brain);
  void Remove(CameraBrain& brain);

  // Live virtual cameras in activation order.
  const std::vector<Ref<VirtualCamera>>& Cameras() const { return cameras_; }

  // The camera stage.
  void Update();

 private:
  std::vector<Ref<VirtualCamera>> cameras_;
  std::vector<Ref<CameraBrain>> brains_;
  std::uint64_t nextStamp_ = 0;
};

}  // namespace platform::camera
