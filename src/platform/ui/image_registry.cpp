#include "platform/ui/image_registry.h"

#include <vector>

namespace platform::ui {
namespace {

std::vector<const Image*>& Slots() {
  // Never destroyed: pictures owned by other statics unregister during exit, in any order.
  static auto* slots = new std::vector<const Image*>{nullptr};  // slot 0 is the white texture
  return *slots;
}

const Image& White() {
  static const Image white{1, 1, 4, {255, 255, 255, 255}, 1};
  return white;
}

}  // namespace

TextureId RegisterImage(const Image* image) {
  Slots().push_back(image);
  return static_cast<TextureId>(Slots().size() - 1);
}

void UnregisterImage(TextureId id) {
  if (id != kWhiteTexture && id < Slots().size()) Slots()[id] = nullptr;
}

const Image* FindImage(TextureId id) {
  if (id == kWhiteTexture) return &White();
  return id < Slots().size() ? Slots()[id] : nullptr;
}

}  // namespace platform::ui
