#pragma once

#include "platform/core/component.h"

namespace game {

class TerrainQualitySettings : public platform::Component {
 public:
  // Applies the row of the quality table for `level` to the active terrain; levels outside the table
  // change nothing. The component calls it once, on its first frame, with the current level.
  static void Apply(int level);

 protected:
  void OnStart() override;
};

}  // namespace game
