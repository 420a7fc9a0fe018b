// Feeds arbitrary bytes, one command a line, to the console's parser and dispatcher on a small world:
// objects with fields of several kinds, a reference that points back at its owner, a clickable and a
// draggable widget. Every line must end in output or one error line, never a crash or a hang.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/app/app_services.h"
#include "platform/app/clickable.h"
#include "platform/app/console.h"
#include "platform/app/console_input.h"
#include "platform/app/draggable.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/data/field_codec.h"
#include "platform/io/file_io.h"

namespace {

using namespace platform;

// Gives console lines fields of several kinds to read and write, and operations to call. A field
// added here also needs a line in Small::Reset, or a value set by one input is still there for the
// next.
struct Probe : Component {
  int count = 3;
  float speed = 1.5f;
  bool on = true;
  std::string label = "Play";
  std::vector<int> values{10, 20, 30};
  glm::vec3 offset{0.0f};
  Ref<SceneObject> target;
  Ref<Probe> next;

  int Add(int a, int b) { return a + b; }
  // Writes speed as well as returning it, so calls within one input add up: from 1.5, two calls
  // with 2 give 3 and then 6.
  float Scale(float f) { return speed *= f; }
  std::string Greet(std::string who) { return "hi " + who; }
};

struct Press : Component, Clickable {
  std::string Click() override { return {}; }
};

struct Knob : Component, Draggable {
  std::string Drag(glm::vec2) override { return {}; }
};

struct Small {
  World world;
  // Built from world, so it must stay declared after it: members are constructed in declaration
  // order and destroyed in reverse.
  app::Console console{world};
  Probe* probe = nullptr;
  SceneObject* jet = nullptr;

  Small() {
    RegisterType<Probe>("Probe")
        .Field("count", &Probe::count)
        .Field("speed", &Probe::speed)
        .Field("on", &Probe::on)
        .Field("label", &Probe::label)
        .Field("values", &Probe::values)
        .Field("offset", &Probe::offset)
        .Field("target", &Probe::target)
        .Field("next", &Probe::next)
        .Op("Add", &Probe::Add)
        .Op("Scale", &Probe::Scale)
        .Op("Greet", &Probe::Greet);
    RegisterType<Press>("Press");
    RegisterType<Knob>("Knob");
    console.SetOutput([](std::string_view) {});
    Scene& s = world.CreateScene("Main");
    SceneObject& canvas = s.CreateObject("Canvas");
    canvas.CreateChild("Play").AddComponent<Press>();
    canvas.CreateChild("Knob").AddComponent<Knob>();
    jet = &s.CreateObject("Jet");
    probe = jet->AddComponent<Probe>();
    probe->target = &canvas;
  }

  // Each input starts from the same world.
  void Reset() {
    jet->SetName("Jet");
    jet->SetActive(true);
    probe->SetEnabled(true);
    probe->count = 3;
    probe->speed = 1.5f;
    probe->on = true;
    probe->label = "Play";
    probe->values = {10, 20, 30};
    probe->offset = glm::vec3(0.0f);
    probe->target = world.FindObject("Canvas");
    // The probe refers to itself, so code that follows next without a limit would never finish.
    probe->next = probe;
    // This state lives outside the world, so restoring the objects above does not cover it.
    app::ConsoleInput::Get().Reset();
    app::ResetQuit();
    files::SimulateWriteFailure(0);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Built on the first call and kept for the whole process, which is why each input begins with
  // Reset. The log sink goes in first, so messages logged while the world is built are dropped
  // too.
  static Small* small = [] {
    log::SetSink([](log::Level, std::string_view) {});
    return new Small();
  }();
  small->Reset();
  std::string_view text(reinterpret_cast<const char*>(data), size);
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    const app::ConsoleResult r = small->console.Execute(line, "fuzz:1");
    // The range test sits inside a negation so that a NaN wait, which fails both comparisons,
    // traps as well.
    if (r.next == app::ConsoleResult::Next::Wait && !(r.waitSeconds >= 0 && r.waitSeconds <= 3600))
      __builtin_trap();
    // Without this break, npos + 1 wraps to 0, nothing is removed and the last line runs forever.
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return 0;
}
