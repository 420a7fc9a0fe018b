// A fault inside a template is reported against the template's own file, where it has to be mended,
// and the scene that places it is refused.
#include <fstream>

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/data/field_codec.h"
#include "platform/data/resources.h"
#include "platform/data/scene_loader.h"

#include "temp_content_fixture.h"

using namespace platform;

namespace {

struct Dial : Component {
  int count = 0;
};

struct TemplateErrorsTest : TempContentTest {
  static void SetUpTestSuite() { RegisterType<Dial>("Dial").Field("count", &Dial::count); }
};

TEST_F(TemplateErrorsTest, TheInnermostBrokenTemplateIsNamedWithItsJsonPath) {
  Write("resources/UI/Knob.json",
        R"({"object": {"name": "Knob", "components": [{"type": "Dial", "count": "many"}]}})");
  Write("resources/UI/Panel.json", R"({"object": {"name": "Panel", "children": [{"template": "UI/Knob"}]}})");
  struct Case {
    const char* scene;
    const char* file;  // the file the error must name, below the content folder
    const char* path;  // and where in it
  } cases[] = {
      {R"({"objects": [{"template": "UI/Knob"}]})", "resources/UI/Knob.json",
       ": /components/0/count: expected an integer"},
      {R"({"objects": [{"name": "Root", "children": [{"template": "UI/Panel"}]}]})", "resources/UI/Knob.json",
       ": /components/0/count: expected an integer"},
      {R"({"objects": [{"template": "UI/Gone"}]})", "resources/UI/Gone.json", "cannot open"},
  };
  for (const Case& c : cases) {
    Write("scenes/Placed.json", c.scene);
    resources::ReleaseAll();
    log::Capture capture;
    EXPECT_EQ(world.LoadSceneNow("Placed"), nullptr) << c.scene;
    ASSERT_EQ(capture.Count(log::Level::Error), 1) << c.scene;
    const std::string line = capture.Lines()[0].text;
    EXPECT_NE(line.find("Placed.json"), std::string::npos) << line;
    EXPECT_NE(line.find((dir / c.file).string()), std::string::npos) << line;
    EXPECT_NE(line.find(c.path), std::string::npos) << line;
    EXPECT_EQ(world.FindScene("Placed"), nullptr);
  }
}

}  // namespace
