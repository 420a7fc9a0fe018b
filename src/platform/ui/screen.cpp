/*
 * Holds the screen size and one optional inset callback; each inset query calls it with the
 * current size, or yields zero bands without one.
 */
#include "platform/ui/screen.h"

namespace platform::ui {
namespace {
glm::vec2 gScreen{1280.0f, 720.0f};
InsetsSource gInsets = nullptr;
}  // namespace

glm::vec2 ScreenSize() {
  return gScreen;
}
void SetScreenSize(glm::vec2 pixels) {
  gScreen = pixels;
}

void SetSafeAreaSource(InsetsSource source) {
  gInsets = source;
}
InsetsSource SafeAreaSource() {
  return gInsets;
}
ScreenInsets SafeAreaInsets() {
  return gInsets ? gInsets(gScreen) : ScreenInsets{};
}

}  // namespace platform::ui
