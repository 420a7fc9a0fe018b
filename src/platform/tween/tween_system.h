#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/object.h"
#include "platform/tween/tween.h"

namespace platform::tween {

// The tweens of one world: a pool of tween records reused through a free list, and the list of live
// ones in start order. Created with its frame stage on first use in a world and destroyed with that
// world; the free functions of tween.h go through it.
class TweenSystem {
 public:
  // What a tween writes.
  enum class Property : std::uint8_t { LocalPosition, Position, LocalRotation, Rotation, LocalScale, Value };
  // How it gets there.
  enum class Motion : std::uint8_t { To, LookAt, Punch, Shake };

  struct Setup {
    Property property = Property::LocalPosition;
    Motion motion = Motion::To;
    ObjectId target;
    glm::vec4 goal{0.0f};    // end value; Euler degrees for rotations; the world point for LookAt
    glm::vec3 amount{0.0f};  // punch or shake strength; the up vector for LookAt
    float duration = 0.0f;
    std::uint8_t axes = 0b111;  // position components written (bit 0: x, 1: y, 2: z)
    RotateMode rotateMode = RotateMode::Fast;
    int vibrato = 10;
    float elasticity = 1.0f;
    float randomness = 90.0f;
    bool snapping = false;
    bool fadeOut = true;
    ShakeRandomness randomnessMode = ShakeRandomness::Full;
    detail::ValueAccess access;
  };

  TweenSystem() = default;
  ~TweenSystem();
  TweenSystem(const TweenSystem&) = delete;
  TweenSystem& operator=(const TweenSystem&) = delete;

  // The current world's system, created (with its stage) when missing.
  static TweenSystem& Current();
  // The current world's system if one was created, else nullptr.
  static TweenSystem* Existing();

  Handle Start(const Setup& setup);
  // Advances every live tween by this frame's time (the stage calls it).
  void Update();

  int Kill(ObjectId target, bool complete);
  int KillById(int id, bool complete);
  void KillAll();
  bool IsTweening(ObjectId target) const;
  int ActiveCount() const;
  // Tween records allocated so far (live plus free): the pool's high-water mark.
  std::size_t Capacity() const { return pool_.size(); }

  // Handle operations.
  struct Slot;
  Slot* Find(const Handle& handle);
  const Slot* Find(const Handle& handle) const;
  void KillHandle(const Handle& handle, bool complete);
  void ReplaceOthers(const Handle& handle);

  struct Slot {
    std::uint64_t tag = 0;  // unique per started tween; 0 while free
    bool alive = false;
    bool started = false;
    bool relative = false;
    bool unscaled = false;
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    int loops = 1;
    int id = 0;
    float delay = 0.0f;
    float elapsed = 0.0f;
    Setup setup;
    glm::vec4 from{0.0f};  // start value; rotations as a quaternion (x, y, z, w) or Euler angles
    glm::vec4 to{0.0f};    // end value in the same form
    // Shake state: the loop and point being walked, the segment's ends and the last direction.
    int shakeLoop = -1;
    int shakePoint = -1;
    glm::vec3 shakeFrom{0.0f};
    glm::vec3 shakeTo{0.0f};
    glm::vec3 shakeDir{0.0f, 1.0f, 0.0f};
    std::function<void()> onComplete;
  };

 private:
  void Step(std::uint32_t index, float dt);
  void Begin(Slot& s, Object& target);
  void Apply(Slot& s, Object& target, float progress, int loop);
  void Finish(std::uint32_t index);
  void CompleteNow(std::uint32_t index);
  void Compact();

  std::vector<Slot> pool_;
  std::vector<std::uint32_t> free_;
  std::vector<std::uint32_t> order_;  // live tweens, oldest first
};

}  // namespace platform::tween
