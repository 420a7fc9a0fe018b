#include "platform/camera/camera_system.h"

#include <algorithm>
#include <memory>

#include "platform/camera/camera_brain.h"
#include "platform/camera/virtual_camera.h"
#include "platform/core/time.h"
#include "platform/core/world.h"

namespace platform::camera {
namespace {
CameraSystem* gCurrent = nullptr;
}

CameraSystem::~CameraSystem() {
  if (gCurrent == this) gCurrent = nullptr;
}

CameraSystem& CameraSystem::Current() {
  if (!gCurrent) {
    // Owned by the world's stage list: it dies with the world, and the next world gets its own.
    auto owner = std::make_shared<CameraSystem>();
    gCurrent = owner.get();
    World::Current().AddStage(FrameStage::AfterLateFrame, [owner] { owner->Update(); });
  }
  return *gCurrent;
}

CameraSystem* CameraSystem::Existing() {
  return gCurrent;
}

std::uint64_t CameraSystem::Add(VirtualCamera& camera) {
  Remove(camera);
  cameras_.emplace_back(&camera);
  return ++nextStamp_;
}

void CameraSystem::Remove(VirtualCamera& camera) {
  std::erase_if(cameras_, [&](const Ref<VirtualCamera>& r) { return r.Id() == camera.Id(); });
}

void CameraSystem::Add(CameraBrain& brain) {
  Remove(brain);
  brains_.emplace_back(&brain);
}

void CameraSystem::Remove(CameraBrain& brain) {
  std::erase_if(brains_, [&](const Ref<CameraBrain>& r) { return r.Id() == brain.Id(); });
}

void CameraSystem::Update() {
  // A camera that died without being disabled (its world going down) just drops out.
  std::erase_if(cameras_, [](const Ref<VirtualCamera>& r) { return !r; });
  std::erase_if(brains_, [](const Ref<CameraBrain>& r) { return !r; });
  const float dt = Time::DeltaTime();
  // Index loops: a camera's or a brain's listeners may switch cameras while we walk.
  for (std::size_t i = 0; i < cameras_.size(); ++i)
    if (VirtualCamera* c = cameras_[i].Get()) c->UpdateCamera(dt);
  for (std::size_t i = 0; i < brains_.size(); ++i)
    if (CameraBrain* b = brains_[i].Get()) b->UpdateBrain(*this);
}

}  // namespace platform::camera
