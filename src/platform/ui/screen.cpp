/*
 * Keeps one shared screen size that the setter replaces whole.
 */
#include "platform/ui/screen.h"

namespace platform::ui {
namespace {
glm::vec2 gScreen{1280.0f, 720.0f};
}

glm::vec2 ScreenSize() {
  return gScreen;
}
void SetScreenSize(glm::vec2 pixels) {
  gScreen = pixels;
}

}  // namespace platform::ui
