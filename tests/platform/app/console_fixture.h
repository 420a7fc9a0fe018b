#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/app/app_services.h"
#include "platform/app/clickable.h"
#include "platform/app/console.h"
#include "platform/app/console_input.h"
#include "platform/app/draggable.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/data/field_codec.h"

namespace console_test {

enum class Mood { Calm, Angry };

struct Label : platform::Component {
  std::string text = "Play";
};

// Fields of several kinds, references, operations with arguments and results, a read-only record.
struct Probe : platform::Component {
  int count = 3;
  float speed = 1.5f;
  bool on = true;
  Mood mood = Mood::Calm;
  std::vector<int> values{10, 20, 30};
  glm::vec3 offset{0.0f};
  platform::Ref<Label> label;
  platform::Ref<platform::SceneObject> target;
  platform::Ref<Probe> next;
  int frames = 0;

  int Add(int a, int b) { return a + b; }
  float Scale(float f) { return speed *= f; }
  void Reset() { count = 0; }
  std::string Greet(std::string who) { return "hi " + who; }
  platform::Json Summary() {
    return {{"levels", platform::Json::array({{{"stars", 2}}, {{"stars", 0}}})}, {"name", "a"}};
  }

 protected:
  void OnFrame() override { ++frames; }
};

struct Button : platform::Component, platform::Clickable {
  int clicks = 0;
  bool interactable = true;
  std::string Click() override {
    if (!interactable) return "not interactable";
    ++clicks;
    return {};
  }
};

struct Knob : platform::Component, platform::Draggable {
  glm::vec2 moved{0.0f};
  std::string Drag(glm::vec2 delta) override {
    moved += delta;
    return {};
  }
};

// Ends the run from game code after a number of frames.
struct Quitter : platform::Component {
  int after = 5;
  int seen = 0;

 protected:
  void OnFrame() override {
    if (++seen == after) platform::app::Quit();
  }
};

void RegisterTestTypes();

// A world with one scene:
//   Canvas/Play (ProbeButton, ProbeLabel "Play"), Canvas/Hidden (inactive, ProbeButton),
//   Canvas/Knob (ProbeKnob),
//   Jet at (1, 2, 3) (Probe: label -> Canvas/Play:ProbeLabel, target -> Canvas, next -> itself).
class ConsoleFixture : public ::testing::Test {
 protected:
  platform::World world;
  platform::app::Console console{world};
  std::vector<std::string> out;
  platform::log::Capture log;
  Probe* probe = nullptr;
  Button* play = nullptr;
  Button* hidden = nullptr;
  Knob* knob = nullptr;

  void SetUp() override;
  void TearDown() override;

  // Runs one line; returns the output lines it printed.
  std::vector<std::string> Run(std::string_view line, platform::app::ConsoleResult* result = nullptr);
  std::vector<std::string> Errors() const;
};

}  // namespace console_test

template <>
struct platform::EnumNames<console_test::Mood> {
  static constexpr const char* names[] = {"Calm", "Angry"};
};
