/*
 * Lays pairs of marker lights once, at start, along a straight slope down to a landing spot.
 * OnStart picks the point the level starts from, ApproachFrom turns it and the spot's box into an
 * aim point and a flight direction, and PairCentre steps back from that aim point for each pair.
 */
#include "missions/glide_path.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/data/scene_loader.h"
#include "platform/physics/box_collider.h"

#include "missions/mission.h"

namespace game {

GlidePath::Approach GlidePath::ApproachFrom(const glm::vec3& from) const {
  const platform::Transform& t = GetTransform();
  glm::vec3 centre = t.Position();
  glm::vec3 size(0.0f);
  if (const auto* box = Owner().GetComponent<platform::physics::BoxCollider>()) {
    centre = t.TransformPoint(box->center);
    size = box->size * t.LossyScale();
  }
  // The longer horizontal side is the landing direction; equal sides, or no box at all, use z.
  const bool alongX = std::fabs(size.x) > std::fabs(size.z);
  glm::vec3 axis = t.TransformDirection(alongX ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1));
  axis.y = 0;
  // An axis pointing straight up flattens to zero length, which cannot be normalized; world z
  // stands in.
  axis = glm::dot(axis, axis) > 1e-8f ? glm::normalize(axis) : glm::vec3(0, 0, 1);
  const float halfLength = 0.5f * std::fabs(alongX ? size.x : size.z);
  // Fly in from the end the level starts nearer to.
  const float side = glm::dot(from - centre, axis) > 0 ? 1.0f : -1.0f;
  Approach a;
  a.direction = -side * axis;
  // With a half length of 500 and an inset of 60 the aim lies 440 from the centre, on the approach
  // side. The fmin keeps it from passing the far end of a short spot.
  a.aim = centre + side * axis * halfLength + a.direction * std::fmin(aimInset, 2 * halfLength);
  a.aim.y = centre.y - 0.5f * std::fabs(size.y);
  return a;
}

glm::vec3 GlidePath::PairCentre(const Approach& a, int index) const {
  // With the defaults, index 0 lies 110 m back and about 7.7 m up, index 9 1100 m back and about
  // 77 m up.
  const float back = spacing * static_cast<float>(index + 1);
  const float height = back * std::tan(slopeDegrees * 3.14159265f / 180.0f);
  return a.aim - a.direction * back + glm::vec3(0, height, 0);
}

void GlidePath::OnStart() {
  glm::vec3 from = GetTransform().Position() - GetTransform().Forward();
  if (const Mission* mission = Owner().GetComponentInParent<Mission>(); mission && mission->startPosition)
    from = mission->startPosition->GetTransform().Position();
  const Approach a = ApproachFrom(from);
  // The direction is level, so its cross product with up cannot vanish.
  const glm::vec3 across = glm::normalize(glm::cross(glm::vec3(0, 1, 0), a.direction));
  for (int i = 0; i < pairs; ++i) {
    const glm::vec3 centre = PairCentre(a, i);
    for (const float s : {-1.0f, 1.0f}) {
      platform::SceneObject* light = platform::Instantiate(marker, &Owner());
      if (!light) return;  // the template's error line was logged; no half-laid path
      light->GetTransform().SetPosition(centre + across * (s * sideOffset));
    }
  }
}

}  // namespace game
