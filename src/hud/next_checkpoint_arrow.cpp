/*
 * Each late frame the pointer searches the current level for a checkpoint, turns the needle by the
 * jet's bearing to it and updates the distance. Jet and level come from the session; without them,
 * or with no checkpoint left, the arrow and label are hidden. The search result is not kept for
 * the next frame, so disabling a trigger is enough to move the arrow on.
 */
#include "hud/next_checkpoint_arrow.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/physics/collider.h"

#include "flight/simple_air_plane_controller.h"
#include "missions/check_points.h"
#include "missions/game_manager.h"

namespace game {

namespace {

CheckPoints* Search(const platform::SceneObject& o) {
  // An inactive object cuts off its whole subtree, while a point whose collider is missing or
  // disabled is only passed over and its children are still searched.
  if (!o.ActiveSelf()) return nullptr;
  if (auto* point = o.GetComponent<CheckPoints>()) {
    const auto* trigger = o.GetComponent<platform::Collider>();
    if (point->Enabled() && trigger && trigger->Enabled()) return point;
  }
  for (const auto& child : o.Children())
    if (CheckPoints* found = Search(*child)) return found;
  return nullptr;
}

}  // namespace

CheckPoints* NextActiveCheckPoint(const platform::SceneObject& level) {
  return Search(level);
}

float BearingDegrees(const glm::vec3& jetPosition, const glm::vec3& jetForward, const glm::vec3& target) {
  const glm::vec2 ahead(jetForward.x, jetForward.z);
  const glm::vec2 to(target.x - jetPosition.x, target.z - jetPosition.z);
  // Lengths are squared here, so this catches flat vectors shorter than 1e-6, which have no usable
  // direction.
  if (glm::dot(ahead, ahead) < 1e-12f || glm::dot(to, to) < 1e-12f) return 0.0f;
  // x is to the right of +z seen from above (y up), so this cross term is positive for a right turn.
  const float cross = ahead.y * to.x - ahead.x * to.y;
  const float dot = glm::dot(ahead, to);
  // Facing +z with the target 10 units towards +x, cross is 1 * 10 - 0 * 0 = 10 and dot is 0,
  // giving 90. Neither vector needs unit length, since both terms scale alike.
  return glm::degrees(std::atan2(cross, dot));
}

void NextCheckpointArrow::Show(bool visible) {
  // The flag starts true, so a first Show(true) touches nothing: the widgets must begin active in
  // the scene.
  if (visible == visible_) return;
  visible_ = visible;
  if (platform::SceneObject* a = arrow.Get()) a->SetActive(visible);
  if (platform::ui::Text* label = distanceLabel.Get()) label->Owner().SetActive(visible);
}

void NextCheckpointArrow::OnLateFrame() {
  GameManager* session = GameManager::instance.Get();
  SimpleAirPlaneController* jet = session ? session->playerJet.Get() : nullptr;
  platform::SceneObject* level = session ? session->theLevel.Get() : nullptr;
  CheckPoints* next = level ? NextActiveCheckPoint(*level) : nullptr;
  if (!jet || !next) {
    target = {};
    Show(false);
    return;
  }
  target = platform::Ref<platform::SceneObject>(&next->Owner());
  Show(true);
  const platform::Transform& self = jet->GetTransform();
  const glm::vec3 goal = next->GetTransform().Position();
  if (platform::SceneObject* needle = arrow.Get())
    needle->GetTransform().SetLocalEulerAngles(
        {0, 0, -BearingDegrees(self.Position(), self.Forward(), goal)});
  if (platform::ui::Text* label = distanceLabel.Get()) {
    const float metres = glm::length(goal - self.Position());
    // The clamp keeps the cast in range and the text well inside 32 characters; a distance that is
    // not finite shows as 0, and 420.9 shows as 420.
    const auto whole = static_cast<long long>(std::clamp(std::isfinite(metres) ? metres : 0.0f, 0.0f, 1e7f));
    if (whole != shownMetres_) {
      shownMetres_ = whole;
      char text[32];
      const int n = std::snprintf(text, sizeof text, "%lld m", whole);
      label->text.assign(text, static_cast<std::size_t>(std::max(n, 0)));  // short: stays in place
    }
  }
}

}  // namespace game
