#include "menu/jet_selection.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/data/field_codec.h"
#include "platform/data/scene_loader.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/scrollbar.h"

#include "ads/claim_targets.h"
#include "menu/chapter_button.h"
#include "menu/jet_selection_button.h"
#include "menu/level_button.h"
#include "menu/level_selection.h"
#include "menu/menu_pannel.h"
#include "menu/menue_manager.h"
#include "menu/swipe_jets.h"
#include "menu_fixture.h"
#include "state/data_handler.h"
#include "state/runtime_resources.h"

namespace {

using game::JetSelection;
using game::JetType;

// Stands in for the hangar's ad-count button: the fields and operation the hangar reaches by name.
class CountingButton : public platform::Component {
 public:
  std::string rewardType = "jet";  // the reward type by name, as the real button publishes it
  std::string rewardString;
  int currentads = -1;
  int adsToReward = -1;
  void UpdateCount() { currentads = platform::prefs::GetInt(rewardString, 0); }
};

// The menu's three templates as the menu scene places them, with the save's jets and a panel stack.
class JetSelectionTest : public MenuFixture {
 protected:
  game::DataHandler* handler = nullptr;
  game::MenuPannel* stack = nullptr;
  JetSelection* hangar = nullptr;
  game::LevelSelection* levels = nullptr;

  void SetUp() override {
    MenuFixture::SetUp();
    platform::RegisterType<CountingButton>("CountingButton")
        .Field("rewardType", &CountingButton::rewardType)
        .Field("rewardString", &CountingButton::rewardString)
        .Field("currentads", &CountingButton::currentads)
        .Field("adsToReward", &CountingButton::adsToReward)
        .Op("UpdateCount", &CountingButton::UpdateCount);
    handler = scene->CreateObject("DataHandler").AddComponent<game::DataHandler>();
    stack = Widget("MainPanel").AddComponent<game::MenuPannel>();
    stack->panelQueue.emplace_back(stack);
    for (const char* t : {"Menu/HangarStand", "Menu/HangarPanel", "Menu/LevelSelectionPanel"})
      ASSERT_NE(platform::Instantiate(t), nullptr) << t;
    hangar = JetSelection::instance.Get();
    levels = game::LevelSelection::instance.Get();
    ASSERT_TRUE(hangar && levels);
    Frames(1);
  }

  game::JetData& Jet(const std::string& name) { return *handler->data->GetJetByID(name); }
  bool Shown(const platform::Ref<platform::SceneObject>& o) { return o && o->ActiveSelf(); }
  std::vector<std::string> VisibleEntries() {
    std::vector<std::string> names;
    for (auto& e : hangar->jetButton)
      if (e->Owner().ActiveSelf()) names.push_back(e->Owner().Name());
    return names;
  }
  int ModelShown() {
    int shown = -1;
    for (std::size_t i = 0; i < hangar->jets.size(); ++i)
      if (hangar->jets[i]->ActiveSelf()) shown = shown == -1 ? static_cast<int>(i) : -2;
    return shown;
  }
  // Opens the hangar the way the player gets there.
  void OpenFromLevel(int chapter, int level) {
    stack->AddQueue(levels);
    levels->chapters[static_cast<std::size_t>(chapter)]
        ->levelButtons[static_cast<std::size_t>(level)]
        ->OnButtonClick();
  }
  void OpenFromMenu() {
    handler->comingFromLevels = false;
    stack->AddQueue(hangar);
  }
};

TEST_F(JetSelectionTest, FromALevelOnlyItsCategoryIsListedAndTheLastOfThemShown) {
  Jet("Kestrel").bought = true;
  OpenFromLevel(1, 3);  // a Fighter level
  ASSERT_TRUE(hangar->active);
  EXPECT_EQ(VisibleEntries(), (std::vector<std::string>{"Kestrel", "Falcon"}));
  EXPECT_EQ(hangar->currentSelected, 4);
  EXPECT_EQ(ModelShown(), 4);
  // Falcon is not bought: buy and watch, no play.
  EXPECT_FALSE(Shown(hangar->playButton));
  EXPECT_FALSE(Shown(hangar->selectJetButtton));
  EXPECT_TRUE(Shown(hangar->getJetButton));
  EXPECT_TRUE(Shown(hangar->getJetByAdButton));

  hangar->SelectJet(1);  // the bought Kestrel: play only, and it becomes the saved jet
  EXPECT_TRUE(Shown(hangar->playButton));
  EXPECT_FALSE(Shown(hangar->selectJetButtton));
  EXPECT_FALSE(Shown(hangar->getJetButton));
  EXPECT_EQ(handler->data->selectedJetIndex, 1);

  // Back from the hangar to the level pages, and from there to the menu.
  ASSERT_TRUE(hangar->backButton->Press());
  EXPECT_FALSE(hangar->active);
  EXPECT_TRUE(levels->active);
  ASSERT_TRUE(levels->backButton->Press());
  EXPECT_FALSE(levels->active);
  EXPECT_TRUE(stack->active);
}

TEST_F(JetSelectionTest, FromTheMenuEveryJetIsListed) {
  const std::vector<std::string> all{"Sparrow", "Kestrel", "Albatross", "Pelican", "Falcon", "Phoenix"};
  // Last prepared level of a category: the saved selected jet is shown.
  levels->levelInfo.jetType = JetType::Fighter;
  handler->data->selectedJetIndex = 0;
  hangar->currentSelected = 3;
  OpenFromMenu();
  EXPECT_EQ(VisibleEntries(), all);
  EXPECT_EQ(hangar->currentSelected, 0);
  EXPECT_TRUE(Shown(hangar->selectJetButtton));  // Sparrow is bought
  EXPECT_TRUE(Shown(hangar->playButton));

  // A level of category All keeps the jet shown last.
  stack->RemoveQueue();
  levels->levelInfo.jetType = JetType::All;
  hangar->currentSelected = 2;
  stack->AddQueue(hangar);
  EXPECT_EQ(VisibleEntries(), all);
  EXPECT_EQ(ModelShown(), 2);
  EXPECT_EQ(hangar->jetButton[0]->priceText->text, "0");
  EXPECT_EQ(hangar->jetButton[2]->priceText->text, "9000");
  EXPECT_TRUE(hangar->jetButton[0]->owned->ActiveSelf());
  EXPECT_TRUE(hangar->jetButton[2]->lockImg->ActiveSelf());
}

TEST_F(JetSelectionTest, ShowingABoughtJetSelectsAndSavesItAnUnboughtOneChangesNothing) {
  Jet("Albatross").bought = true;
  OpenFromMenu();
  hangar->SelectJet(3);  // Pelican, not bought
  EXPECT_EQ(handler->data->selectedJetIndex, 0);

  hangar->SelectJet(2);
  EXPECT_EQ(handler->data->selectedJetIndex, 2);
  EXPECT_EQ(handler->data->selectedJet, handler->data->GetJetByID("Albatross"));
  EXPECT_TRUE(hangar->jetButton[2]->selectionSprite->ActiveSelf());
  // On disk: a reload brings the same choice back.
  handler->data->selectedJetIndex = 0;
  handler->Load();
  EXPECT_EQ(handler->data->selectedJetIndex, 2);
  EXPECT_EQ(handler->data->selectedJet->jetName, "Albatross");

  hangar->SelectJet(99);  // no such jet: ignored
  EXPECT_EQ(hangar->currentSelected, 2);
}

TEST_F(JetSelectionTest, PurchaseChecksTheWalletAsItIsNow) {
  int notEnough = 0;
  auto token = game::MenueManager::OnNotEnoughCash.Subscribe([&] { ++notEnough; });
  OpenFromMenu();
  hangar->SelectJet(1);  // Kestrel, 6000

  struct Case {
    int cash;
    bool bought;
    int cashAfter;
  };
  for (const Case& c : {Case{5999, false, 5999}, Case{6000, true, 0}}) {
    SCOPED_TRACE(c.cash);
    auto& wallet = *handler->data->player->playerData;
    *wallet.Find("cash") = c.cash;
    handler->Save();
    hangar->cashInHand = 1'000'000;  // a stale balance must not decide
    notEnough = 0;
    hangar->PurchaseJet();
    EXPECT_EQ(Jet("Kestrel").bought, c.bought);
    EXPECT_EQ(handler->GetData("cash"), c.cashAfter);
    EXPECT_EQ(notEnough, c.bought ? 0 : 1);
  }
  // Bought: shown, selected and saved.
  EXPECT_EQ(handler->data->selectedJetIndex, 1);
  EXPECT_TRUE(Shown(hangar->playButton));
  EXPECT_TRUE(hangar->jetButton[1]->owned->ActiveSelf());
  handler->Load();
  EXPECT_TRUE(Jet("Kestrel").bought);

  // Buying an owned jet again takes nothing.
  handler->IncreamentData("cash", 7000);
  hangar->PurchaseJet();
  EXPECT_EQ(handler->GetData("cash"), 7000);
  game::MenueManager::OnNotEnoughCash.Unsubscribe(token);
}

// After a video claim unlocks the shown jet, the hangar shows that jet again, not the one selected when
// it opened (here a jet the Fighter filter hides), and the unlocked jet becomes the selected one.
TEST_F(JetSelectionTest, AJetUnlockedByVideosStaysShownAndBecomesTheSelectedJet) {
  Jet("Kestrel").bought = true;
  OpenFromLevel(1, 3);
  hangar->SelectJet(1);
  hangar->SelectJet(4);
  ASSERT_EQ(handler->data->selectedJetIndex, 1);
  Jet("Falcon").unlocked = Jet("Falcon").bought = true;  // what the claim does before it reselects
  game::claim_targets::ReselectHangarJet();
  EXPECT_EQ(hangar->currentSelected, 4);
  EXPECT_EQ(ModelShown(), 4);
  EXPECT_TRUE(Shown(hangar->playButton));
  EXPECT_EQ(handler->data->selectedJetIndex, 4);
}

TEST_F(JetSelectionTest, AdButtonCountsUnderTheJetsKey) {
  auto* counter = hangar->getJetByAdButton->AddComponent<CountingButton>();
  hangar->buyWithAdBtn = counter;
  platform::prefs::SetInt("jet_Falcon", 4);
  OpenFromMenu();
  hangar->SelectJet(4);
  EXPECT_EQ(counter->rewardString, "jet_Falcon");
  EXPECT_EQ(counter->currentads, 4);
  EXPECT_EQ(counter->adsToReward, 10);
  hangar->SelectJet(3);  // never counted: 0
  EXPECT_EQ(counter->rewardString, "jet_Pelican");
  EXPECT_EQ(counter->currentads, 0);
  EXPECT_EQ(counter->adsToReward, 8);
}

TEST_F(JetSelectionTest, SwipeJetsSnapsToTheNearestEntryAndZoomsIt) {
  platform::SceneObject& list = scene->CreateObject("List");
  auto* swipe = list.AddComponent<game::SwipeJets>();
  platform::SceneObject& barObject = Widget("Bar");
  auto* bar = barObject.AddComponent<platform::ui::Scrollbar>();
  swipe->scrollBar = &barObject;
  platform::SceneObject* only = &list.CreateChild("Only");
  Frames(5);  // a single child: nothing to snap between
  EXPECT_TRUE(swipe->pos.empty());
  EXPECT_EQ(only->GetTransform().localScale, glm::vec3(1.0f));

  for (int i = 1; i < 5; ++i)
    list.CreateChild("Entry" + std::to_string(i));
  swipe->scroll_pos = 0.6f;
  bar->SetValue(0.6f);
  Frames(120);
  EXPECT_EQ(swipe->pos, (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f, 1.0f}));
  EXPECT_NEAR(bar->Value(), 0.5f, 1e-3f);
  EXPECT_NEAR(list.Child(2)->GetTransform().localScale.x, 1.0f, 1e-3f);
  EXPECT_NEAR(list.Child(0)->GetTransform().localScale.y, 0.8f, 1e-3f);
  EXPECT_FLOAT_EQ(list.Child(4)->GetTransform().localScale.z, 0.0f);
}

}  // namespace
