/*
 * Builds the shared content of render tests and benchmarks: one jet mesh assembled in code, and
 * functions that each add one object with one component to a scene the caller passes in. The mesh
 * is not tied to a scene; a caller hangs it on a renderer with a material of its own. Terrain and
 * camera come back as pointers, so a test can change heights, clip distance or position before it
 * draws a frame.
 */
#pragma once

#include <memory>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_builders.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/terrain.h"

// A small jet out of the procedural pieces, and a scene around it, for render tests and benchmarks.
namespace sample {

using namespace platform::render;

// Fuselage, nose, canopy, wings, tailplane and fin in one mesh; `detail` scales the segment counts.
inline std::shared_ptr<Mesh> JetMesh(int detail = 1) {
  auto m = std::make_shared<Mesh>();
  const int seg = 12 * detail;
  // The matrices multiply on the right, so a vertex is scaled first, then turned about z, x and y,
  // and moved last. Offsets are therefore in the jet's own metres, untouched by scale.
  auto place = [](glm::vec3 at, glm::vec3 eulerDeg, glm::vec3 scale = glm::vec3(1.0f)) {
    glm::mat4 t = glm::translate(glm::mat4(1.0f), at);
    t = glm::rotate(t, glm::radians(eulerDeg.y), glm::vec3(0, 1, 0));
    t = glm::rotate(t, glm::radians(eulerDeg.x), glm::vec3(1, 0, 0));
    t = glm::rotate(t, glm::radians(eulerDeg.z), glm::vec3(0, 0, 1));
    return glm::scale(t, scale);
  };
  const glm::u8vec4 body(225, 228, 235, 255), dark(60, 70, 90, 255), red(210, 40, 40, 255);
  // A turn of 90 degrees about x takes +y to +z, the jet's forward axis.
  m->Append(meshes::Cylinder(0.6f, 7.0f, seg), place({0, 0, 0}, {90, 0, 0}), body);
  m->Append(meshes::Cone(0.6f, 2.0f, seg), place({0, 0, 4.5f}, {90, 0, 0}), red);
  m->Append(meshes::Sphere(0.45f, 6 * detail, seg), place({0, 0.45f, 2.0f}, {0, 0, 0}, {1, 0.8f, 2.2f}),
            dark);
  m->Append(meshes::Wing(4.0f, 2.6f, 1.0f, 0.12f, 1.2f, 6 * detail), place({0.4f, -0.1f, 0.8f}, {0, 0, 0}),
            body);
  // The scale of -1 in x mirrors the wing above, so both calls must keep the same dimensions for
  // the jet to stay symmetrical.
  m->Append(meshes::Wing(4.0f, 2.6f, 1.0f, 0.12f, 1.2f, 6 * detail),
            place({-0.4f, -0.1f, 0.8f}, {0, 0, 0}, {-1, 1, 1}), body);
  m->Append(meshes::Wing(1.6f, 1.2f, 0.6f, 0.1f, 0.5f, 4 * detail), place({0.3f, 0.1f, -3.0f}, {0, 0, 0}),
            body);
  m->Append(meshes::Wing(1.6f, 1.2f, 0.6f, 0.1f, 0.5f, 4 * detail),
            place({-0.3f, 0.1f, -3.0f}, {0, 0, 0}, {-1, 1, 1}), body);
  // Turning 90 degrees about z takes +x to +y, which stands this wing upright as the fin.
  m->Append(meshes::Wing(1.6f, 1.4f, 0.6f, 0.1f, 0.7f, 4 * detail), place({0, 0.4f, -2.8f}, {0, 0, 90}), red);
  return m;
}

// A generated terrain of `size` metres with its corner at (-size/2, 0, -size/2).
inline Terrain* AddTerrain(platform::Scene& scene, float size, int resolution, unsigned seed = 7) {
  auto& o = scene.CreateObject("Terrain");
  o.GetTransform().localPosition = {-size * 0.5f, 0.0f, -size * 0.5f};
  auto* t = o.AddComponent<Terrain>();
  // Height follows the side length: 1000 m of ground gets a height range of 120 m.
  t->size = {size, size * 0.12f, size};
  t->GenerateHeights(resolution, seed, 0.5f);
  return t;
}

// The position is set before LookAt because the direction depends on it; moving the camera later
// keeps the old rotation until LookAt is called again.
inline Camera* AddCamera(platform::Scene& scene, glm::vec3 at, glm::vec3 lookAt) {
  auto& o = scene.CreateObject("Camera");
  o.GetTransform().localPosition = at;
  o.GetTransform().LookAt(lookAt);
  auto* c = o.AddComponent<Camera>();
  // Larger scenes must raise this: a 4000 m terrain is about 5657 m from corner to corner.
  c->farClip = 3000.0f;
  return c;
}

inline void AddSun(platform::Scene& scene) {
  auto& o = scene.CreateObject("Sun");
  // The pitch of 50 degrees tilts the light down from the horizontal, where 90 would shine
  // straight down.
  o.GetTransform().SetEulerAngles({50.0f, 30.0f, 0.0f});
  auto* l = o.AddComponent<Light>();
  l->type = LightType::Directional;
  l->color = {1.0f, 0.96f, 0.9f};
}

}  // namespace sample
