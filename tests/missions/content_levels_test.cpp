// The gameplay scene, the starting save tree and the catalogue describe the same chapters, levels
// and jets, and the test chapters cover every way to finish and every checkpoint kind.

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/log.h"

#include "level_fixture.h"
#include "missions/jet_ai.h"
#include "state/runtime_resources.h"

using namespace game;
using platform::Json;
using platform::SceneObject;

namespace {

class ContentLevelsTest : public LevelFixture {
 protected:
  SceneObject* At(const Json& ref) {
    if (!ref.is_string()) return nullptr;
    std::string path = ref.get<std::string>();
    if (const auto colon = path.find(':'); colon != std::string::npos) path.resize(colon);
    return world.FindObject(path);
  }
};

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

  std::set<std::string> kinds;
  int timed = 0, tutorials = 0;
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
      std::vector<const SceneObject*> points;
      CollectCheckpoints(*mission, points);
      ASSERT_FALSE(points.empty());
      int activeAtStart = 0;
      for (const SceneObject* p : points) {
        kinds.insert(Field(*p, "CheckPoints", "setCheckPoint").get<std::string>());
        activeAtStart += p->ActiveSelf() ? 1 : 0;
        // A chained checkpoint hides its marker when it hands over, so it needs one.
        if (At(Field(*p, "CheckPoints", "nextCheckPoint"))) {
          EXPECT_TRUE(At(Field(*p, "CheckPoints", "HUD"))) << p->Path();
        }
      }
      EXPECT_EQ(activeAtStart, 1) << "one checkpoint is live at the start, the chain shows the rest";
    }
  }
  for (const char* kind : {"Flag", "Final", "FinalLanded", "HotAirBalloon", "Star", "CrashSite", "AirRace",
                           "FireAeria", "Action", "FillAeria", "SpecialMission"})
    EXPECT_TRUE(kinds.count(kind)) << "no level has a " << kind << " checkpoint";
  EXPECT_GE(timed, 1);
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

}  // namespace
