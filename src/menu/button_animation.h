#pragma once

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"

namespace game {

// A click bounce: the button swells to upScale for 0.1 s and settles back in the next 0.1 s.
class ButtonAnimation : public platform::Component {
 public:
  platform::Ref<platform::ui::Button> btn;
  glm::vec3 upScale{1.1f, 1.1f, 1.0f};

  void Anim();

 protected:
  void OnCreate() override;
  void OnDestroyed() override;

 private:
  platform::Event<>::Token token_ = 0;
};

}  // namespace game
