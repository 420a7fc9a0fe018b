#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/render/render_registry.h"

namespace platform::render {

enum class SimulationSpace { Local, World };

// CPU particles: spawned at the object along its forward axis within a cone, they fly, fall with
// gravity, grow or shrink and change colour over their life. Simulated each frame in scaled time;
// drawn as camera-facing soft sprites. Nothing is allocated after the first Play.
class ParticleSystem : public Component {
 public:
  struct Particle {
    glm::vec3 position;  // world or object space, by simulationSpace
    glm::vec3 velocity;  // metres per second, same space
    float age;           // seconds
    float lifetime;      // seconds
  };

  float emissionRate = 10.0f;  // particles per second while playing
  float duration = 5.0f;       // seconds of emission when not looping
  bool looping = true;
  bool playOnAwake = true;
  float lifetime = 2.0f;      // seconds each particle lives
  float startSpeed = 5.0f;    // metres per second
  float speedSpread = 0.2f;   // fraction of startSpeed varied at random
  float spreadAngle = 20.0f;  // degrees off the forward axis
  float shapeRadius = 0.0f;   // metres: particles start anywhere within this sphere
  bool fromRim = false;       // start on the circle of shapeRadius about the forward axis instead
  float startSize = 1.0f;     // metres at birth
  float endSize = 1.0f;       // metres at death
  glm::vec4 startColor{1.0f};
  glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
  float gravity = 0.0f;  // multiple of 9.81 m/s^2 pulling down
  float drag = 0.0f;     // fraction of speed lost per second
  SimulationSpace simulationSpace = SimulationSpace::World;
  int maxParticles = 256;
  bool additive = false;  // glows (fire) rather than covers (smoke, water)
  std::uint32_t seed = 1;

  ParticleSystem();
  ~ParticleSystem() override;

  void Play();
  // Stops emitting; live particles finish their lives unless `clear`.
  void Stop(bool clear = false);
  bool IsPlaying() const { return playing_; }
  // Spawns `count` particles now (a burst), playing or not.
  void Emit(int count);
  void Clear() { particles_.clear(); }
  int ParticleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& Particles() const { return particles_; }
  // Where a particle is in the world.
  glm::vec3 WorldPosition(const Particle& p) const;
  float SizeOf(const Particle& p) const;
  glm::vec4 ColorOf(const Particle& p) const;

  // Advances the simulation by `seconds` (the frame hook calls it with the frame's scaled time).
  void Simulate(float seconds);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnFrame() override;

 private:
  float Random01();
  void Spawn();

  std::vector<Particle> particles_;
  bool playing_ = false;
  float emitAccumulator_ = 0.0f;
  float playTime_ = 0.0f;
  std::uint32_t rng_ = 0;
  std::uint32_t seededWith_ = 0;
};

}  // namespace platform::render
