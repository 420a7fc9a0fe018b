// Feeds arbitrary bytes to the scene and template loaders, with every game type registered: the text
// is parsed within the content bounds and built as a scene file ({"objects": [...]}) or as one
// template. Whatever it is, the loader must answer with a tree or an error line, never crash or hang.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/data/resources.h"
#include "platform/data/scene_loader.h"
#include "platform/physics/physics_world.h"

#include "scenes/register_types.h"

namespace {

void Build(const platform::Json& description) {
  std::string error;
  auto tree = platform::BuildObjectTree(description, "fuzz", &error);
  if (!tree && error.empty()) __builtin_trap();  // a refusal always says why
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static platform::World* world = [] {
    platform::log::SetSink([](platform::log::Level, std::string_view) {});
    auto* w = new platform::World();
    static auto physics = platform::physics::PhysicsWorld::Install(*w);
    game::RegisterGameTypes();
    return w;
  }();
  (void)world;

  const std::string_view text(reinterpret_cast<const char*>(data), size);
  platform::Json doc;
  std::string error;
  if (!platform::resources::ParseJsonText(text, "fuzz", doc, &error)) {
    if (error.empty()) __builtin_trap();
    return 0;
  }
  if (doc.is_object()) {
    if (auto objects = doc.find("objects"); objects != doc.end() && objects->is_array()) {
      for (const platform::Json& o : *objects)
        Build(o);
      return 0;
    }
    if (auto object = doc.find("object"); object != doc.end()) {
      Build(*object);
      return 0;
    }
  }
  Build(doc);
  return 0;
}
