#pragma once

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/scene_object.h"
#include "platform/ui/text.h"

namespace game {

class CheckPoints;

// The checkpoint the mission waits for: the first active CheckPoints under `level` (depth first, in
// child order) whose trigger is still enabled; null when none is left. Walks the tree without
// allocating, so the HUD and the bot may call it every frame.
CheckPoints* NextActiveCheckPoint(const platform::SceneObject& level);

// Heading from the jet's nose to `target` seen from above, in degrees: 0 straight ahead, positive to
// the right, within -180..180. Banking does not turn it; a target straight above or below reads 0.
float BearingDegrees(const glm::vec3& jetPosition, const glm::vec3& jetForward, const glm::vec3& target);

// The play panel's pointer to the next checkpoint of the mission and its distance in metres.
class NextCheckpointArrow : public platform::Component {
 public:
  platform::Ref<platform::SceneObject> arrow;       // turned about its z axis; points up when ahead
  platform::Ref<platform::ui::Text> distanceLabel;  // "420 m"
  platform::Ref<platform::SceneObject> target;      // what it points at now (read-only from outside)

 protected:
  void OnLateFrame() override;

 private:
  void Show(bool visible);

  long long shownMetres_ = -1;  // the label's number, so an unchanged distance is not re-laid out
  bool visible_ = true;
};

}  // namespace game
