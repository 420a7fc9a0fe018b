#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "session_fixture.h"

namespace {

class SessionStartTest : public SessionFixture, public ::testing::WithParamInterface<bool> {};

// The first frame must read: session, then HUD, then mission manager, then the chapter's mission
// start. Each later step overrides an earlier one (the HUD shows the play panel and sets time scale 1
// with a 0.004 s step, the session hides the jet, the mission shows it with time scale 0.2), so the
// end state only comes out like this in that order.
TEST_P(SessionStartTest, FirstFrameRunsSessionHudManagerThenChapterWhateverTheCreationOrder) {
  Select(1, 2, 1);
  SavedLevel(1, 2).stars = 2;
  data->Save();
  Build(/*reversed=*/GetParam());
  Go();
  EXPECT_EQ(session->selectedChapter, 1);
  EXPECT_EQ(session->selectedLevel, 2);
  EXPECT_EQ(session->selectedJet, 1);
  ASSERT_EQ(session->playerJet.Get(), jets[1]);
  EXPECT_TRUE(jets[1]->Owner().ActiveSelf()) << "shown by the mission after the session hid it";
  EXPECT_FALSE(jets[0]->Owner().ActiveSelf());
  EXPECT_FLOAT_EQ(platform::Time::TimeScale(), 0.2f);
  EXPECT_FLOAT_EQ(platform::Time::FixedDeltaTime(), 0.02f * 0.2f * 0.2f);
  EXPECT_TRUE(briefing->ActiveSelf());
  EXPECT_FALSE(gamePlay->ActiveSelf()) << "the mission hides the play panel the HUD showed";
  EXPECT_EQ(briefingText->text, "Chapter 1 level 2");
  EXPECT_FLOAT_EQ(speedo->maxSpeed, jets[1]->maxSpeed);
  for (std::size_t c = 0; c < chapters.size(); ++c)
    EXPECT_EQ(chapters[c]->Owner().ActiveSelf(), c == 1) << "chapter " << c;
  for (std::size_t l = 0; l < missions[1].size(); ++l)
    EXPECT_EQ(missions[1][l]->Owner().ActiveSelf(), l == 2) << "level " << l;
  EXPECT_EQ(session->theLevel.Get(), &missions[1][2]->Owner());
  EXPECT_FALSE(gear->IsOn()) << "an airborne start raises the gear";
  EXPECT_FLOAT_EQ(throttle->maxValue, 80);
  EXPECT_FLOAT_EQ(throttle->Value(), 80) << "the jet's start event set the throttle to the start speed";
  EXPECT_EQ(jets[1]->GetTransform().Position().y, 300);
  Frames(1);
  EXPECT_EQ(Selected().gainedStars, 2) << "a replay starts its attempt at the stored stars";
}

INSTANTIATE_TEST_SUITE_P(CreationOrder, SessionStartTest, ::testing::Values(false, true),
                         [](const auto& p) { return p.param ? "Reversed" : "AsInTheScene"; });

TEST_F(SessionFixture, ASelectedJetOutsideTheListIsReportedAndJetZeroFlies) {
  Select(0, 0, 7);
  Build();
  platform::log::Capture capture;
  Go();
  EXPECT_EQ(session->playerJet.Get(), jets[0]);
  EXPECT_TRUE(jets[0]->Owner().ActiveSelf());
  EXPECT_EQ(capture.Count(platform::log::Level::Error), 1);
}

TEST_F(SessionFixture, AGroundedStartWithACutSceneIsSetUpInTheAirWhenTheCutSceneEnds) {
  Select(0, 1);
  Build();
  game::Mission& m = *missions[0][1];
  m.startAirborn = false;
  Object& rig = m.Owner().CreateChild("CutSceneRig");
  auto* director = rig.CreateChild("Director").AddComponent<platform::timeline::TimelinePlayer>();
  director->playOnAwake = false;
  m._director = director;
  Go();
  EXPECT_TRUE(gear->IsOn()) << "on the runway at activation";
  EXPECT_FALSE(jets[0]->rb->isKinematic);
  Frames(1);  // the mission's first frame subscribes to the cut-scene's end
  platform::log::Capture capture;
  director->Play();
  director->Stop();
  EXPECT_TRUE(capture.Contains(platform::log::Level::Info, "Cutscene has finished!"));
  EXPECT_FALSE(rig.ActiveSelf());
  EXPECT_FALSE(gear->IsOn());
  EXPECT_TRUE(jets[0]->rb->isKinematic) << "set up in the air";
  EXPECT_FLOAT_EQ(platform::Time::TimeScale(), 0.2f) << "the briefing again";
  EXPECT_TRUE(briefing->ActiveSelf());
}

// Behind the briefing the jet keeps its start pose, so no ring, balloon or ground is reached
// however long the player reads; FLY! lets it go.
TEST_F(SessionFixture, TheJetHoldsItsStartPoseUntilTheBriefingIsConfirmed) {
  Select(0, 0);
  Build();
  Go();
  game::SimpleAirPlaneController* jet = session->playerJet.Get();
  ASSERT_NE(jet, nullptr);
  const glm::vec3 start = jet->GetTransform().Position();
  const glm::quat attitude = jet->GetTransform().Rotation();
  GameFixture::Seconds(60);
  EXPECT_LT(glm::length(jet->GetTransform().Position() - start), 1.0f);
  EXPECT_GT(std::abs(glm::dot(jet->GetTransform().Rotation(), attitude)), 0.9999f);
  EXPECT_FLOAT_EQ(platform::Time::TimeScale(), 0.2f) << "the briefing's slow motion stays";
  hud->OnConfirmBreafing();
  GameFixture::Seconds(1);
  EXPECT_GT(glm::length(jet->GetTransform().Position() - start), 20.0f) << "flying after FLY!";
}

}  // namespace
