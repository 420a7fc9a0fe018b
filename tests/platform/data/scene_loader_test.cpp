/*
 * Writes JSON scenes and templates into a temporary content directory, loads them through the
 * World and checks the resulting objects or the logged error. Gauge is the component the files
 * describe: it is registered once for the suite, and its field and op names are the keys used in
 * the JSON. Good files are checked for values, references and events; bad ones must return null
 * and log one error each.
 */
#include "platform/data/scene_loader.h"

#include <fstream>

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/data/configured_event.h"
#include "platform/data/resources.h"

#include "temp_content_fixture.h"

using namespace platform;

namespace {

enum class Mood { Calm, Busy };

// Offers one field for each kind of value the scene files set: numbers, text, an enum, a list,
// references to a component and to an object, and an event.
struct Gauge : Component {
  int count = 1;
  float speed = 0;
  std::string label;
  Mood mood = Mood::Calm;
  std::vector<int> steps;
  Ref<Gauge> peer;
  Ref<SceneObject> panel;
  ConfiguredEvent onFull;
  // Stays -1 until OnCreate runs, then keeps the count seen at that moment, which shows whether
  // the file's fields were set first.
  int createdWithCount = -1;
  void OnCreate() override { createdWithCount = count; }
  void Add(int n) { count += n; }
};

}  // namespace

// A specialisation must stand in a namespace that encloses platform, so the unnamed namespace is
// closed around it. It also has to come before the Field call for mood, which is the first use of
// it. The names follow the order of the enumerators.
template <>
struct platform::EnumNames<Mood> {
  static constexpr const char* names[] = {"Calm", "Busy"};
};

namespace {

struct SceneLoaderTest : TempContentTest {
  static void SetUpTestSuite() {
    RegisterType<Gauge>("Gauge")
        .Field("count", &Gauge::count)
        .Field("speed", &Gauge::speed)
        .Field("label", &Gauge::label)
        .Field("mood", &Gauge::mood)
        .Field("steps", &Gauge::steps)
        .Field("peer", &Gauge::peer)
        .Field("panel", &Gauge::panel)
        .Field("onFull", &Gauge::onFull)
        .Op("Add", &Gauge::Add);
  }
};

TEST_F(SceneLoaderTest, BuildsOverSeveralFramesAndGoesLiveWithFieldsSet) {
  Write("resources/UI/Badge.json",
        R"({"object": {"name": "Badge", "components": [{"type": "Gauge", "count": 7}]}})");
  // A refers to B and B/Inner, which come later in the file, so its references can be wired only
  // once those objects exist. Badge2 takes its Gauge from the template but its name and active
  // flag from the scene.
  Write("scenes/Main.json", R"({"objects": [
    {"name": "A", "position": [1, 2, 3], "components": [{"type": "Gauge", "count": 5, "speed": 2.5, "label": "hi",
      "mood": "Busy", "steps": [1, 2], "peer": "@B/Inner", "panel": "@B",
      "onFull": [{"target": "@B/Inner", "type": "Gauge", "op": "Add", "arg": 10},
                 {"target": "@B", "type": "SceneObject", "op": "SetActive", "arg": false}]}]},
    {"name": "B", "children": [{"name": "Inner", "components": [{"type": "Gauge"}]},
                               {"template": "UI/Badge", "name": "Badge2", "active": false}]}
  ]})");
  auto op = world.LoadSceneAsync("Main");
  int frames = 0;
  // The cap of 10 frames ends the loop when a load hangs; the assertion on isDone then fails
  // instead of the test running forever.
  while (!op->isDone && frames < 10) {
    EXPECT_LT(op->progress, 1.0f);
    world.RunFrame(1 / 60.0f);
    ++frames;
  }
  ASSERT_TRUE(op->isDone);
  ASSERT_FALSE(op->failed) << op->error;
  // At least three frames shows that the work is spread out and not done in the first RunFrame.
  EXPECT_GE(frames, 3);
  EXPECT_FLOAT_EQ(op->progress, 1.0f);

  auto* a = world.FindObject("A")->GetComponent<Gauge>();
  EXPECT_EQ(a->createdWithCount, 5) << "fields are set before OnCreate";
  EXPECT_EQ(a->label, "hi");
  EXPECT_EQ(a->mood, Mood::Busy);
  EXPECT_EQ(a->steps, (std::vector<int>{1, 2}));
  EXPECT_FLOAT_EQ(a->GetTransform().localPosition.y, 2);
  ASSERT_TRUE(a->peer);
  EXPECT_EQ(&a->peer->Owner(), world.FindObject("B/Inner"));
  SceneObject* badge = world.FindObject("B/Badge2");
  ASSERT_NE(badge, nullptr);
  EXPECT_FALSE(badge->ActiveSelf());
  EXPECT_EQ(badge->GetComponent<Gauge>()->count, 7);

  // Both configured calls run: Add(10) on Inner's default count of 1 gives 11, and
  // SetActive(false) switches B off.
  a->onFull.Invoke();
  EXPECT_EQ(a->peer->count, 11);
  EXPECT_FALSE(world.FindObject("B")->ActiveSelf());
}

// Each case carries a single fault and the piece of the message that must point to it. Faults in a
// field's value give the JSON path, such as /objects/0/components/0/count for the first component
// of the first object.
TEST_F(SceneLoaderTest, BrokenFilesAreRefusedWithFileAndPath) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
       "/objects/0/components/0/type: unknown component type \"Nope\""},
      {R"({"objects": [{"name": "A", "components": [{"type": "Gauge", "cuont": 1}]}]})",
       "has no field \"cuont\""},
      {R"({"objects": [{"name": "A", "components": [{"type": "Gauge", "count": "many"}]}]})",
       "/objects/0/components/0/count: expected an integer"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Gauge", "peer": "@Missing"}]}]})",
       "no object at \"Missing\""},
      {R"({"objects": [{"name": "A", "components": [{"type": "Gauge", "mood": "Angry"}]}]})",
       "expected one of Calm Busy"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Gauge", "onFull": [{"target": "@A", "type": "Gauge", "op": "Add"}]}]}]})",
       "takes 1 argument"},
      {R"({"objects": [{"template": "../../etc/passwd"}]})", "bad resource name"},
      {R"({"objects": [{"name": "A", "wings": 2}]})", "/objects/0/wings: unknown object key"},
      {R"({"objects": [{"name": "A",)", "parse error"},
      {R"({"things": []})", "expected {\"objects\""},
  };
  for (const Case& c : cases) {
    // Every case overwrites the same file, so the loader has to read it afresh on each call.
    Write("scenes/Bad.json", c.text);
    log::Capture capture;
    EXPECT_EQ(world.LoadSceneNow("Bad"), nullptr) << c.text;
    ASSERT_EQ(capture.Count(log::Level::Error), 1) << c.text;
    EXPECT_TRUE(capture.Contains(log::Level::Error, "Bad.json")) << capture.Lines()[0].text;
    EXPECT_TRUE(capture.Contains(log::Level::Error, c.expected)) << capture.Lines()[0].text;
    EXPECT_EQ(world.FindScene("Bad"), nullptr) << "a half-wired scene is never kept";
  }
}

TEST_F(SceneLoaderTest, TemplatePlacedTwiceWiresEachCopyToItsOwnPartsAndTakesOverrides) {
  // Inside the template, @Meter means its own root. The copies are renamed Left and Right, so the
  // references must be resolved within each copy and not by name in the scene.
  Write("resources/UI/Meter.json", R"({"object": {"name": "Meter",
    "components": [{"type": "Gauge", "count": 3, "panel": "@Meter/Needle", "peer": "@Meter/Needle:Gauge"}],
    "children": [{"name": "Needle", "components": [{"type": "Gauge"}]}]}})");
  Write("scenes/Two.json", R"({"objects": [
    {"name": "Dash", "children": [
      {"template": "UI/Meter", "name": "Left"},
      {"template": "UI/Meter", "name": "Right",
       "components": [{"type": "Gauge", "override": true, "count": 9, "label": "tuned"}]}]}
  ]})");
  // Only true is accepted for override; false is refused and not taken as a request for a second
  // Gauge.
  Write("scenes/BadOverride.json", R"({"objects": [
    {"template": "UI/Meter", "components": [{"type": "Gauge", "override": false}]}]})");
  ASSERT_NE(world.LoadSceneNow("Two"), nullptr);
  SceneObject* left = world.FindObject("Dash/Left");
  SceneObject* right = world.FindObject("Dash/Right");
  ASSERT_TRUE(left && right);
  auto* l = left->GetComponent<Gauge>();
  auto* r = right->GetComponent<Gauge>();
  ASSERT_EQ(right->Components().size(), 1u) << "an override adds no component";
  EXPECT_EQ(l->panel.Get(), left->Find("Needle"));
  EXPECT_EQ(r->panel.Get(), right->Find("Needle"));
  EXPECT_EQ(&r->peer->Owner(), right->Find("Needle"));
  // Left keeps the template's 3 while Right has 9, so an override changes its own copy and not the
  // shared template.
  EXPECT_EQ(l->count, 3);
  EXPECT_EQ(r->count, 9);
  EXPECT_EQ(r->label, "tuned");

  log::Capture capture;
  EXPECT_EQ(world.LoadSceneNow("BadOverride"), nullptr);
  EXPECT_TRUE(capture.Contains(log::Level::Error, "/objects/0/components/0/override: expected true"));
}

TEST_F(SceneLoaderTest, DeepNestingAndUnknownScenesFailCleanly) {
  // Each round wraps the text in an object and an array, so 200 rounds give some 400 levels of
  // JSON, well past the bound of 256.
  std::string deep = R"({"name": "x"})";
  for (int i = 0; i < 200; ++i)
    deep = R"({"name": "x", "children": [)" + deep + "]}";
  Write("scenes/Deep.json", R"({"objects": [)" + deep + "]}");
  log::Capture capture;
  EXPECT_EQ(world.LoadSceneNow("Deep"), nullptr);
  EXPECT_TRUE(capture.Contains(log::Level::Error, "nested deeper"));
  EXPECT_EQ(world.LoadSceneNow("Nowhere"), nullptr);
  EXPECT_EQ(world.LoadSceneNow("../scenes/Deep"), nullptr);
  // One error for each of the three loads: too deep, not found, and a name that climbs out of the
  // scenes folder.
  EXPECT_EQ(capture.Count(log::Level::Error), 3);
}

TEST_F(SceneLoaderTest, HostileFilesHitTheNestingAndSizeBounds) {
  log::Capture capture;
  // Arrays inside arrays are refused before parsing, at the byte where the bound is crossed.
  Write("scenes/Arrays.json", R"({"objects": [{"name": "a", "position": )" + std::string(5000, '[') +
                                  std::string(5000, ']') + "}]}");
  // The text before the brackets is 39 bytes long and opens three levels. The 254th bracket makes
  // level 257, and its offset counted from zero is 39 + 253 = 292.
  EXPECT_EQ(world.LoadSceneNow("Arrays"), nullptr);
  EXPECT_TRUE(capture.Contains(log::Level::Error, "Arrays.json: at byte 292: nested deeper than 256"));
  // Templates of ten templates each multiply a few lines into a million objects: the build stops.
  for (int level = 0; level < 6; ++level) {
    // Fan0 to Fan4 each place ten of the next level and Fan5 places none, which would come to 1 +
    // 10 + 100 + 1000 + 10000 + 100000 = 111111 objects. These files hold the object directly,
    // without the "object" wrapper that Badge.json has; both forms load.
    std::string kids;
    for (int i = 0; i < 10; ++i)
      kids += std::string(i ? ", " : "") + R"({"template": "Fan)" + std::to_string(level + 1) + "\"}";
    Write("resources/Fan" + std::to_string(level) + ".json",
          R"({"name": "f", "children": [)" + (level < 5 ? kids : std::string()) + "]}");
  }
  Write("scenes/Fan.json", R"({"objects": [{"template": "Fan0"}]})");
  EXPECT_EQ(world.LoadSceneNow("Fan"), nullptr);
  EXPECT_TRUE(capture.Contains(log::Level::Error, "objects and components in one build"));
  // A number beyond a double is a broken file too, not an exception out of the loader.
  Write("scenes/Huge.json", R"({"objects": [{"name": "a", "layer": 44444e44444}]})");
  EXPECT_EQ(world.LoadSceneNow("Huge"), nullptr);
  EXPECT_TRUE(
      capture.Contains(log::Level::Error, "Huge.json: [json.exception.out_of_range.406] number overflow"));
  EXPECT_EQ(capture.Count(log::Level::Error), 3);
}

}  // namespace
