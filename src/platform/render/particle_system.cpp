#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/core/time.h"

namespace platform::render {

// Room for the usual count as the level loads: systems switched on mid-flight (the next ring's
// burst, say) then allocate nothing; only a system set larger grows when switched on.
ParticleSystem::ParticleSystem() {
  particles_.reserve(static_cast<std::size_t>(maxParticles));
}

ParticleSystem::~ParticleSystem() {
  RenderRegistry<ParticleSystem>::Remove(this);
}

void ParticleSystem::OnEnable() {
  RenderRegistry<ParticleSystem>::Add(this);
  // Sized when switched on, not when first played: a burst played later allocates nothing.
  particles_.reserve(static_cast<std::size_t>(std::max(0, maxParticles)));
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  RenderRegistry<ParticleSystem>::Remove(this);
}

void ParticleSystem::OnFrame() {
  Simulate(Time::DeltaTime());
}

void ParticleSystem::Play() {
  particles_.reserve(static_cast<std::size_t>(std::max(0, maxParticles)));
  playing_ = true;
  playTime_ = 0.0f;
  emitAccumulator_ = 0.0f;
}

void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  if (clear) particles_.clear();
}

float ParticleSystem::Random01() {
  // xorshift32: a stream per system, so one effect's particles never shift another's. A new seed
  // restarts the stream.
  if (seededWith_ != seed || rng_ == 0) {
    seededWith_ = seed;
    rng_ = seed ? seed : 1;
  }
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  return static_cast<float>(rng_ & 0xffffff) / static_cast<float>(0xffffff);
}

void ParticleSystem::Spawn() {
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  // A direction within the cone about +Z, uniformly over its cap.
  const float maxAngle = glm::radians(std::clamp(spreadAngle, 0.0f, 180.0f));
  const float cosA = 1.0f - Random01() * (1.0f - std::cos(maxAngle));
  const float sinA = std::sqrt(std::max(0.0f, 1.0f - cosA * cosA));
  const float phi = Random01() * 6.2831853f;
  glm::vec3 dir(sinA * std::cos(phi), sinA * std::sin(phi), cosA);
  glm::vec3 offset(0.0f);
  if (shapeRadius > 0 && fromRim) {
    // A ring's own edge: nothing starts in the hole the jet and its camera fly through.
    const float around = Random01() * 6.2831853f;
    offset = glm::vec3(std::cos(around), std::sin(around), 0.0f) * shapeRadius;
  } else if (shapeRadius > 0) {
    offset = glm::vec3(Random01() * 2 - 1, Random01() * 2 - 1, Random01() * 2 - 1) * shapeRadius;
  }
  const float speed = startSpeed * (1.0f + (Random01() * 2 - 1) * speedSpread);
  Particle p{offset, dir * speed, 0.0f, lifetime};
  if (simulationSpace == SimulationSpace::World) {
    const Transform& t = GetTransform();
    p.position = t.TransformPoint(offset);
    p.velocity = t.TransformDirection(p.velocity);
  }
  particles_.push_back(p);
}

void ParticleSystem::Emit(int count) {
  if (particles_.capacity() < static_cast<std::size_t>(std::max(0, maxParticles)))
    particles_.reserve(static_cast<std::size_t>(std::max(0, maxParticles)));
  for (int i = 0; i < count; ++i)
    Spawn();
}

void ParticleSystem::Simulate(float seconds) {
  if (seconds <= 0) return;
  // Gravity is along world down; in local space it is turned into the object's frame.
  glm::vec3 g(0.0f, -9.81f * gravity, 0.0f);
  if (simulationSpace == SimulationSpace::Local) g = GetTransform().InverseTransformDirection(g);
  const float keep = std::max(0.0f, 1.0f - drag * seconds);
  for (std::size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += seconds;
    if (p.age >= p.lifetime) {
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    p.velocity = (p.velocity + g * seconds) * keep;
    p.position += p.velocity * seconds;
    ++i;
  }
  if (!playing_) return;
  // A one-shot emits only for the part of this frame that is still within its duration.
  const float emitting = looping ? seconds : std::clamp(duration - playTime_, 0.0f, seconds);
  playTime_ += seconds;
  if (!looping && playTime_ >= duration) playing_ = false;
  emitAccumulator_ += emissionRate * emitting;
  // A small tolerance, so a rate that should give whole particles is not cut short by rounding.
  const int n = static_cast<int>(emitAccumulator_ + 1e-4f);
  emitAccumulator_ -= static_cast<float>(n);
  for (int i = 0; i < n; ++i)
    Spawn();
}

glm::vec3 ParticleSystem::WorldPosition(const Particle& p) const {
  return simulationSpace == SimulationSpace::World ? p.position : GetTransform().TransformPoint(p.position);
}

float ParticleSystem::SizeOf(const Particle& p) const {
  const float t = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
  return startSize + (endSize - startSize) * t;
}

glm::vec4 ParticleSystem::ColorOf(const Particle& p) const {
  const float t = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
  return startColor + (endColor - startColor) * t;
}

}  // namespace platform::render
