/*
 * Builds the small world that the console tests act on and collects what the console prints. Types
 * are registered once per process, while SetUp makes the scene again for each test and clears
 * state that outlives a fixture. Printed lines arrive through the output callback and failures
 * through the log capture, so a test can check the two separately.
 */
#include "console_fixture.h"

#include "platform/core/scene_object.h"

namespace console_test {

using namespace platform;

void RegisterTestTypes() {
  // A second registration would add every field and operation again.
  static bool registered = false;
  if (registered) return;
  registered = true;
  // Console paths use the registered name, not the C++ one: this type is reached as ProbeLabel.
  RegisterType<Label>("ProbeLabel").Field("text", &Label::text);
  RegisterType<Probe>("Probe")
      .Field("count", &Probe::count)
      .Field("speed", &Probe::speed)
      .Field("on", &Probe::on)
      .Field("mood", &Probe::mood)
      .Field("values", &Probe::values)
      .Field("offset", &Probe::offset)
      .Field("label", &Probe::label)
      .Field("target", &Probe::target)
      .Field("next", &Probe::next)
      .Field("frames", &Probe::frames)
      .Property("summary", &Probe::Summary)
      .Op("Add", &Probe::Add)
      .Op("Scale", &Probe::Scale)
      .Op("Reset", &Probe::Reset)
      .Op("Greet", &Probe::Greet);
  RegisterType<Button>("ProbeButton");
  RegisterType<Knob>("ProbeKnob");
  RegisterType<Quitter>("Quitter").Field("after", &Quitter::after);
}

void ConsoleFixture::SetUp() {
  RegisterTestTypes();
  // The error count, the quit request and the console input are not fixture members, so what one
  // test leaves in them would reach the next.
  log::ResetErrorCount();
  app::ResetQuit();
  app::ConsoleInput::Get().Reset();
  console.SetOutput([this](std::string_view line) { out.emplace_back(line); });
  Scene& s = world.CreateScene("Main");
  SceneObject& canvas = s.CreateObject("Canvas");
  SceneObject& playObj = canvas.CreateChild("Play");
  play = playObj.AddComponent<Button>();
  auto* label = playObj.AddComponent<Label>();
  SceneObject& hiddenObj = canvas.CreateChild("Hidden");
  hidden = hiddenObj.AddComponent<Button>();
  hiddenObj.SetActive(false);
  knob = canvas.CreateChild("Knob").AddComponent<Knob>();
  SceneObject& jet = s.CreateObject("Jet");
  jet.GetTransform().localPosition = glm::vec3(1, 2, 3);
  probe = jet.AddComponent<Probe>();
  probe->label = label;
  probe->target = &canvas;
  // Pointing at itself allows paths of any length: Probe.next.next.count is the same field as
  // Probe.count.
  probe->next = probe;
}

void ConsoleFixture::TearDown() {
  app::ResetQuit();
  log::ResetErrorCount();
}

std::vector<std::string> ConsoleFixture::Run(std::string_view line, app::ConsoleResult* result) {
  // Only the printed lines are cleared here. Logged errors pile up across calls until a test calls
  // log.Clear().
  out.clear();
  app::ConsoleResult r = console.Execute(line);
  if (result) *result = r;
  return out;
}

std::vector<std::string> ConsoleFixture::Errors() const {
  std::vector<std::string> errors;
  for (const auto& l : log.Lines())
    if (l.level == log::Level::Error) errors.push_back(l.text);
  return errors;
}

}  // namespace console_test
