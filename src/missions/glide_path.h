#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace game {

// The approach lights of a landing spot: pairs of lit markers on a shallow slope that lead down to
// the spot's near end, laid out from the spot's own volume as the level starts, so every landing
// level shows them with no placing of its own. The approach comes from the end of the spot's long
// axis that faces the level's start (the mission's start position above it), else from its -z end.
class GlidePath : public platform::Component {
 public:
  float slopeDegrees = 4;  // the path's angle over the ground
  int pairs = 10;          // marker pairs, one every `spacing` metres back from the aim point
  float spacing = 110;     // metres between two pairs, along the ground
  float aimInset = 60;     // metres into the spot where the path meets the ground
  float sideOffset = 14;   // metres either side of the centre line
  std::string marker = "Missions/GlideLight";  // template of one marker

  // The approach: where the path meets the ground and the unit direction the jet flies along it.
  struct Approach {
    glm::vec3 aim{0.0f};
    glm::vec3 direction{0, 0, 1};
  };
  // Worked out from the spot's box and where the level starts (`from`).
  Approach ApproachFrom(const glm::vec3& from) const;
  // Where pair `index` (0: nearest the spot) has its centre.
  glm::vec3 PairCentre(const Approach& a, int index) const;

 protected:
  void OnStart() override;
};

}  // namespace game
