// The gameplay scene, the starting save tree and the catalogue describe the same chapters, levels
// and jets, and the five chapters cover every way to finish and every checkpoint kind.

#include <fstream>
#include <functional>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/render/terrain.h"

#include "level_fixture.h"
#include "missions/jet_ai.h"
#include "state/runtime_resources.h"

using namespace game;
using platform::Json;
using platform::SceneObject;

namespace {

// Reads component fields as JSON from the loaded scene, so the checks compare what the content
// says without playing a level.
class ContentLevelsTest : public LevelFixture {
 protected:
  // Turns a scene reference into its object. A field that is not a string counts as unset and
  // gives null, which callers use to test optional links. A component suffix is cut off first, so
  // "A/B:C" is looked up as "A/B".
  SceneObject* At(const Json& ref) {
    if (!ref.is_string()) return nullptr;
    std::string path = ref.get<std::string>();
    if (const auto colon = path.find(':'); colon != std::string::npos) path.resize(colon);
    return world.FindObject(path);
  }
};

// Walks the tree depth first, starting with the object itself, and takes each object whose
// setCheckPoint reads as a string; without that component the field is not one. The pointers
// belong to the scene and are good only while it is loaded.
void CollectCheckpoints(const SceneObject& o, std::vector<const SceneObject*>& out) {
  if (LevelFixture::Field(o, "CheckPoints", "setCheckPoint").is_string()) out.push_back(&o);
  for (const auto& c : o.Children())
    CollectCheckpoints(*c, out);
}

TEST_F(ContentLevelsTest, CatalogueSaveTreeAndSceneAgree) {
  platform::log::Capture capture;
  level = world.LoadSceneNow("Envoirnment_a");
  ASSERT_NE(level, nullptr) << (capture.Lines().empty() ? "" : capture.Lines()[0].text);
  const RuntimeResources* catalogue = RuntimeResources::Instance();
  ASSERT_NE(catalogue, nullptr);
  const GameData& tree = *handler->data;

  SceneObject* chapters = world.FindObject("Chapters");
  ASSERT_NE(chapters, nullptr);
  const Json chapterRefs = Field(*chapters, "MissionManager", "chapters");
  ASSERT_EQ(chapterRefs.size(), catalogue->chapters.size());
  ASSERT_EQ(tree.chapters->size(), catalogue->chapters.size());

  const auto* terrain = world.FindObjectOfType<platform::render::Terrain>();
  ASSERT_NE(terrain, nullptr);
  std::set<std::string> kinds;
  int timed = 0, tutorials = 0, airborne = 0, restricted = 0, lastCash = 0;
  for (std::size_t c = 0; c < chapterRefs.size(); ++c) {
    SceneObject* chapter = At(chapterRefs[c]);
    ASSERT_NE(chapter, nullptr) << chapterRefs[c];
    const Json missions = Field(*chapter, "Chapter", "missions");
    const std::size_t levels = catalogue->chapters[c].chapterLevels.size();
    ASSERT_EQ(missions.size(), levels) << "chapter " << c;
    ASSERT_EQ((*tree.chapters)[c]->c_levels->size(), levels) << "chapter " << c;
    for (std::size_t l = 0; l < levels; ++l) {
      SCOPED_TRACE("chapter " + std::to_string(c) + " level " + std::to_string(l));
      SceneObject* mission = At(missions[l]);
      ASSERT_NE(mission, nullptr);
      EXPECT_TRUE(At(Field(*mission, "Mission", "startPosition"))) << "a start pose";
      EXPECT_FALSE(Field(*mission, "Mission", "breafingText").get<std::string>().empty());
      timed += Field(*mission, "Mission", "hasATimer").get<bool>() ? 1 : 0;
      if (Field(*mission, "Mission", "hasTutorial").get<bool>()) {
        ++tutorials;
        EXPECT_TRUE(At(Field(*mission, "Mission", "theTutorial")));
      }
      // The first level of a chapter opens with its fly-by, whose end sets the jet up in the air.
      const bool intro = At(Field(*mission, "Mission", "_director")) != nullptr;
      EXPECT_EQ(intro, l == 0) << "an intro cut-scene on each chapter's first level only";
      if (intro) {
        EXPECT_TRUE(Field(*mission, "Mission", "startAirborn").get<bool>());
      }
      airborne += Field(*mission, "Mission", "startAirborn").get<bool>() ? 1 : 0;
      const LevelInfo& info = catalogue->chapters[c].chapterLevels[l];
      restricted += info.jetType != JetType::All ? 1 : 0;
      EXPECT_GT(info.earnedCash, lastCash) << "rewards rise through the game";
      lastCash = info.earnedCash;

      std::vector<const SceneObject*> points;
      CollectCheckpoints(*mission, points);
      ASSERT_FALSE(points.empty());
      int chainHeads = 0;
      const SceneObject* head = nullptr;
      std::set<const SceneObject*> chained;
      for (const SceneObject* p : points)
        if (SceneObject* next = At(Field(*p, "CheckPoints", "nextCheckPoint"))) chained.insert(next);
      for (const SceneObject* p : points) {
        const std::string kind = Field(*p, "CheckPoints", "setCheckPoint").get<std::string>();
        kinds.insert(kind);
        // Clear of the ground, so no stretch of a level hides in a hill; a landing spot lies on it.
        const glm::vec3 at = p->GetTransform().Position();
        const auto* box = const_cast<SceneObject*>(p)->GetComponent<platform::physics::BoxCollider>();
        ASSERT_NE(box, nullptr) << p->Path();
        const float bottom = at.y + box->center.y - 0.5f * box->size.y;
        EXPECT_GE(bottom, terrain->SampleHeight(at.x, at.z) + (kind == "FinalLanded" ? -0.5f : 20.0f))
            << p->Path() << " reaches into the ground";
        SceneObject* next = At(Field(*p, "CheckPoints", "nextCheckPoint"));
        // A chained checkpoint hides its marker when it hands over, so it needs one.
        if (next) {
          EXPECT_TRUE(At(Field(*p, "CheckPoints", "HUD"))) << p->Path();
        }
        if (kind == "Star" || kind == "SpecialMission") {
          // A star collected in an earlier attempt removes itself at the start: inside the chain it
          // would leave the rest of the level unreachable on a replay. A special exit leaves the
          // level unfinished, so it can only be a way out beside the chain.
          EXPECT_FALSE(next) << p->Path() << " hands the chain on";
          EXPECT_FALSE(chained.count(p)) << p->Path() << " is a link of the chain";
          EXPECT_TRUE(p->ActiveSelf()) << p->Path() << " is a side extra, live from the start";
        } else {
          EXPECT_EQ(p->ActiveSelf(), !chained.count(p))
              << p->Path() << ": live exactly when no link leads to it";
          chainHeads += chained.count(p) ? 0 : 1;
          if (!chained.count(p)) head = p;
        }
      }
      EXPECT_EQ(chainHeads, 1) << "one chain carries the level";
      // Following the chain ends in a checkpoint that completes the level, or its reward and
      // stars could never be earned.
      std::string last;
      for (int links = 0; head && links < 64; ++links) {
        last = Field(*head, "CheckPoints", "setCheckPoint").get<std::string>();
        head = At(Field(*head, "CheckPoints", "nextCheckPoint"));
      }
      // (a water-fill zone completes once the tank is full)
      EXPECT_TRUE(last == "Final" || last == "FinalLanded" || last == "CrashSite" || last == "FillAeria")
          << "the chain ends in a " << last;
    }
  }
  EXPECT_EQ(chapterRefs.size(), 5u);
  EXPECT_GT(airborne, 0);
  EXPECT_LT(airborne, static_cast<int>(5 * 6)) << "some levels start on the runway";
  EXPECT_GE(restricted, 2);
  EXPECT_EQ(catalogue->Level(1, 3)->jetType, JetType::Fighter) << "the hangar's restricted level";
  for (const char* kind : {"Flag", "Final", "FinalLanded", "HotAirBalloon", "Star", "CrashSite", "AirRace",
                           "FireAeria", "Action", "FillAeria", "SpecialMission"})
    EXPECT_TRUE(kinds.count(kind)) << "no level has a " << kind << " checkpoint";
  EXPECT_GE(timed, 2);
  EXPECT_GE(tutorials, 1);

  // One jet object per hangar index, each wired to its own parts and carrying a parked autopilot.
  SceneObject* session = world.FindObject("GameManager");
  ASSERT_NE(session, nullptr);
  const Json jets = Field(*session, "GameManager", "_jets");
  ASSERT_EQ(jets.size(), tree.jets->size());
  ASSERT_EQ(jets.size(), catalogue->jets.size());
  for (const Json& ref : jets) {
    SceneObject* jet = At(ref);
    ASSERT_NE(jet, nullptr) << ref;
    EXPECT_EQ(jet->Tag(), "Player");
    const std::string own = jet->Path() + "/";
    EXPECT_EQ(Field(*jet, "SimpleAirPlaneController", "wheelColliders").get<std::string>().rfind(own, 0), 0u)
        << "each copy of the jet template steers its own wheels";
    auto* pilot = jet->GetComponent<JetAI>();
    ASSERT_NE(pilot, nullptr);
    EXPECT_FALSE(pilot->Enabled());
    EXPECT_GE(pilot->checkPoints.size(), 2u);
  }
  EXPECT_EQ(capture.Count(platform::log::Level::Error), 0);
}

// Every checkpoint volume a course flies through keeps well clear of the ground under all of it: no
// ring inside a hill, no zone reaching into the sea bed. Landing spots lie on the runway by design.
TEST_F(ContentLevelsTest, CourseVolumesKeepClearOfTheGroundBelowThem) {
  level = world.LoadSceneNow("Envoirnment_a");
  ASSERT_NE(level, nullptr);
  Frames(1);
  SceneObject* chapters = world.FindObject("Chapters");
  ASSERT_NE(chapters, nullptr);
  std::vector<const SceneObject*> points;
  CollectCheckpoints(*chapters, points);
  ASSERT_GT(points.size(), 40u);
  constexpr float kClearance = 30;  // metres from the volume's floor down to the ground
  for (const SceneObject* p : points) {
    if (Field(*p, "CheckPoints", "setCheckPoint").get<std::string>() == "FinalLanded") continue;
    const auto* box = p->GetComponent<platform::physics::BoxCollider>();
    ASSERT_NE(box, nullptr) << p->Path();
    const platform::Transform& t = p->GetTransform();
    const glm::vec3 half = 0.5f * box->size;
    // The floor of the box, sampled every 100 m or so across and along it.
    const int nx = 1 + static_cast<int>(box->size.x * t.LossyScale().x / 100.0f);
    const int nz = 1 + static_cast<int>(box->size.z * t.LossyScale().z / 100.0f);
    for (int i = 0; i <= nx; ++i)
      for (int k = 0; k <= nz; ++k) {
        const glm::vec3 local =
            box->center + glm::vec3(-half.x + box->size.x * static_cast<float>(i) / nx, -half.y,
                                    -half.z + box->size.z * static_cast<float>(k) / nz);
        const glm::vec3 floor = t.TransformPoint(local);
        platform::physics::RaycastHit hit;
        const bool ground =
            platform::physics::Physics::Raycast({floor.x, 3000.0f, floor.z}, {0, -1, 0}, 6000.0f,
                                                platform::physics::LayerMask::Everything(), hit);
        ASSERT_TRUE(ground) << p->Path() << " over nothing at " << floor.x << ", " << floor.z;
        EXPECT_GE(floor.y - hit.point.y, kClearance) << p->Path() << " at " << floor.x << ", " << floor.z
                                                     << ": floor " << floor.y << ", ground " << hit.point.y;
      }
  }
}

// The level pages of the menu: one page, one page-bar dot and one swipe position per chapter.
TEST_F(ContentLevelsTest, LevelPagesShowEveryChapter) {
  std::ifstream file(SKYLARK_SOURCE_DIR "/content/resources/Menu/LevelSelectionPanel.json");
  // Parsing without exceptions gives a discarded value for bad JSON and for a file that could not
  // be opened, so the next check catches both.
  const Json doc = Json::parse(file, nullptr, false);
  ASSERT_FALSE(doc.is_discarded());
  const std::size_t chapters = RuntimeResources::Instance()->chapters.size();
  // A std::function, since the lambda calls itself for the children. Objects without components or
  // children fall back to empty arrays and are passed over.
  std::function<void(const Json&)> visit = [&](const Json& o) {
    for (const Json& c : o.value("components", Json::array())) {
      if (c.value("type", "") == "LevelSelection") {
        EXPECT_EQ(c["chapters"].size(), chapters);
      }
      if (c.value("type", "") == "SwipeController") {
        // The page limit, the dots and the positions are separate fields, so adding a chapter
        // means changing each of them in the panel.
        EXPECT_EQ(c["maxPage"].get<std::size_t>(), chapters);
        EXPECT_EQ(c["barImage"].size(), chapters);
        EXPECT_EQ(c["Pos"].size(), chapters);
      }
      if (c.value("type", "") == "ChapterButton") {
        EXPECT_EQ(c["levelButtons"].size(), 6u) << o["name"];
      }
    }
    for (const Json& child : o.value("children", Json::array()))
      visit(child);
  };
  visit(doc["object"]);
}

}  // namespace
