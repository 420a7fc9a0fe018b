/*
 * Builds a whole game session in code and keeps raw pointers to its parts, so that a test can
 * change them before the first frame and inspect them after it. SetUp starts the boot services; a
 * test then writes its choice with Select, calls Build, adjusts what it needs and calls Go. The
 * save drives the rest: Build sizes the chapter and mission lists from it, and Selected picks from
 * those lists by its indices. The level pointers stay null or empty until Build has run, so Go,
 * Selected and any tuning must come after it.
 */
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "platform/audio/audio_listener.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/data/scene_loader.h"
#include "platform/regen/regen.h"
#include "platform/ui/image_view.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

#include "../support/game_fixture.h"
#include "ads/ads_plugin_script.h"
#include "audio/sound_manager.h"
#include "flight/simple_air_plane_controller.h"
#include "hud/speedo_meter.h"
#include "hud/ui_manager.h"
#include "missions/chapter.h"
#include "missions/game_manager.h"
#include "missions/jet_ai.h"
#include "missions/mission.h"
#include "missions/mission_manager.h"
#include "missions/saved_level.h"
#include "scenes/custom_scene_manager.h"
#include "state/data_handler.h"
#include "state/player_run_time_data.h"

// The boot services (data handler, sounds, scene manager, ad manager) and a gameplay scene built in
// code: two jets from the real template, the HUD with every widget it drives, a mission manager and
// one chapter object per saved chapter with one mission per saved level. Build() makes it all under
// an inactive root, so a test can tune it; Go() switches it on and runs the first frame.
class SessionFixture : public GameFixture {
 protected:
  // The step that Go, Frames and FramesUntil all run with, so 30 frames make half a second.
  static constexpr float kDt = 1.0f / 60.0f;
  using Object = platform::SceneObject;

  // The regen clock's lambda reads this member at every call, so a test moves that clock by
  // changing it. Running frames leaves it as it is.
  double clockNow = 1'800'000'000.0;
  // Can take the base fixture's world here because base classes are constructed before members.
  platform::regen::RegenSystem regenSystem{world};

  game::DataHandler* data = nullptr;
  game::CustomSceneManager* scenes = nullptr;
  game::AdsPluginScript* ads = nullptr;
  // Scene names in the order their loads were announced.
  std::vector<std::string> loadsStarted;
  // The event is static and outlives the fixture, so the token is kept for TearDown to unsubscribe
  // with.
  platform::Event<std::string>::Token loadToken = 0;

  platform::Scene* level = nullptr;
  Object* root = nullptr;
  std::vector<game::SimpleAirPlaneController*> jets;
  game::GameManager* session = nullptr;
  game::UI_Manager* hud = nullptr;
  game::MissionManager* missionManager = nullptr;
  game::PlayerRunTimeData* runData = nullptr;
  std::vector<game::Chapter*> chapters;
  // Indexed [chapter][level] from 0, just like the save's selected indices.
  std::vector<std::vector<game::Mission*>> missions;

  Object *gamePlay = nullptr, *briefing = nullptr, *pausePanel = nullptr, *gameOver = nullptr;
  Object *completePanel = nullptr, *failedPanel = nullptr, *tutorial = nullptr, *timerPanel = nullptr;
  Object *controllerButtons = nullptr, *needle = nullptr;
  platform::ui::Text *briefingText = nullptr, *cashText = nullptr, *timerLabel = nullptr,
                     *speedLabel = nullptr;
  platform::ui::Slider *throttle = nullptr, *progress = nullptr;
  platform::ui::Toggle *gear = nullptr, *music = nullptr, *sound = nullptr;
  platform::ui::ImageView* progressFill = nullptr;
  std::vector<Object*> starImages;
  platform::audio::AudioListener* listener = nullptr;
  game::SpeedoMeter* speedo = nullptr;

  void SetUp() override {
    GameFixture::SetUp();
    // The clock is replaced before Reload, so anything that reads the time during the reload
    // already gets clockNow.
    platform::regen::SetClock([this] { return clockNow; });
    platform::regen::Reload();
    platform::Scene& boot = world.CreateScene("Boot");
    world.SetActiveScene(boot);
    data = boot.CreateObject("DataHandler").AddComponent<game::DataHandler>();
    ASSERT_NE(platform::Instantiate("SoundManager"), nullptr);
    Object& sceneManager = boot.CreateObject("SceneManager");
    // Held inactive while its fields are filled, so that code running on activation finds the
    // initial scene and the hint in place.
    sceneManager.SetActive(false);
    scenes = sceneManager.AddComponent<game::CustomSceneManager>();
    scenes->initialScene = "MainMenue";
    scenes->loadingHitns = {"Fly safe."};
    sceneManager.SetActive(true);
    ads = boot.CreateObject("Ads").AddComponent<game::AdsPluginScript>();
    // Subscribed ahead of the first frame, so a load announced during that frame is recorded too.
    loadToken = game::CustomSceneManager::OnSceneStartLoad.Subscribe(
        [this](const std::string& name) { loadsStarted.push_back(name); });
    world.RunFrame(kDt);
    scenes->StopAllSequences();  // no splash: the tests start their own loads
  }

  // Both hooks capture this, so leaving either behind would let a later test call into a destroyed
  // fixture. The clock is cleared before Reload, in the same order as in SetUp.
  void TearDown() override {
    game::CustomSceneManager::OnSceneStartLoad.Unsubscribe(loadToken);
    platform::regen::SetClock(nullptr);
    platform::regen::Reload();
    GameFixture::TearDown();
  }

  // Goes through the handler on each call, so it stays right even if Load puts another object into
  // data->data.
  game::GameData& Save() { return *data->data; }
  // The result of the lookup is dereferenced unchecked, so the chapter and level must exist in the
  // save.
  game::LevelData& SavedLevel(int c, int l) { return *game::SavedLevel(data->data.get(), c, l); }
  game::ChapterData& SavedChapter(int c) { return *game::SavedChapter(data->data.get(), c); }

  // Writes the selection into the save, as level selection and the hangar do.
  void Select(int chapter, int levelIndex, int jet = 0) {
    Save().selectedChapterIndex = chapter;
    Save().selectedLevelIndex = levelIndex;
    Save().selectedJetIndex = jet;
    // Saving has to come before loading: a Load on its own would bring back the selection stored
    // earlier.
    data->Save();
    data->Load();
  }

  // Reads the indices at the time of the call, without a range check. A Select after Go therefore
  // changes what this returns, whatever the session has already started.
  game::Mission& Selected() {
    return *missions[static_cast<std::size_t>(Save().selectedChapterIndex)]
                    [static_cast<std::size_t>(Save().selectedLevelIndex)];
  }

  template <class T>
  T* Widget(Object& parent, const char* name) {
    // The layout goes on before the widget, so the widget has one beside it from the moment it is
    // added.
    Object& o = parent.CreateChild(name);
    o.AddComponent<platform::ui::RectLayout>();
    return o.AddComponent<T>();
  }

  // `reversed` makes the chapters, then the mission manager, then the HUD, then the session, so the
  // first-frame order cannot come from creation order.
  void Build(bool reversed = false) {
    level = &world.CreateScene("Envoirnment_a");
    world.SetActiveScene(*level);
    root = &level->CreateObject("Level");
    // Must come before the first child is made: under an active root, objects could start up
    // before the code below has wired them.
    root->SetActive(false);
    for (int i = 0; i < 2; ++i) {
      Object* jet = platform::Instantiate("Jets/Jet01", root);
      // An ASSERT_ macro returns from the function it stands in, so a missing template ends Build
      // here, before the session or the HUD exists.
      ASSERT_NE(jet, nullptr);
      jet->SetName("Jet" + std::to_string(i));
      jets.push_back(jet->GetComponent<game::SimpleAirPlaneController>());
      // Each jet carries one, but neither is flown by it until something enables it.
      jet->AddComponent<game::JetAI>()->SetEnabled(false);
    }
    auto* ears = &root->CreateChild("Camera");
    listener = ears->AddComponent<platform::audio::AudioListener>();
    runData = root->CreateChild("RunTimeData").AddComponent<game::PlayerRunTimeData>();
    // Each maker needs only the root and the save, never the result of another maker, so they can
    // run in either order. Links between their objects are made after the loop.
    std::vector<void (SessionFixture::*)()> makers = {&SessionFixture::MakeSession, &SessionFixture::MakeHud,
                                                      &SessionFixture::MakeMissionManager,
                                                      &SessionFixture::MakeChapters};
    if (reversed) std::reverse(makers.begin(), makers.end());
    for (auto make : makers)
      (this->*make)();
    // The position in this list is what selectedJetIndex picks: index 1 flies Jet1.
    session->_jets = {&jets[0]->Owner(), &jets[1]->Owner()};
    for (game::Chapter* c : chapters)
      missionManager->chapters.emplace_back(&c->Owner());
  }

  // Runs a single frame. What a mission does in its own first update, such as subscribing to its
  // cut-scene's end, needs one more.
  void Go() {
    root->SetActive(true);
    world.RunFrame(kDt);
  }

  void MakeSession() { session = root->CreateChild("GameManager").AddComponent<game::GameManager>(); }

  void MakeHud() {
    Object& o = root->CreateChild("HUD");
    hud = o.AddComponent<game::UI_Manager>();
    gamePlay = &o.CreateChild("GamePlay");
    throttle = Widget<platform::ui::Slider>(*gamePlay, "Throttle");
    gear = Widget<platform::ui::Toggle>(*gamePlay, "Gear");
    controllerButtons = &gamePlay->CreateChild("ControllerButtons");
    speedo = gamePlay->CreateChild("Speedo").AddComponent<game::SpeedoMeter>();
    speedLabel = Widget<platform::ui::Text>(speedo->Owner(), "Label");
    needle = &speedo->Owner().CreateChild("Needle");
    speedo->speedLabel = speedLabel;
    speedo->arrow = needle;
    // The two ends lie 240 apart around 0, so a needle moving linearly would stand at 0 at half
    // speed.
    speedo->minSpeedArrowAngle = 120;
    speedo->maxSpeedArrowAngle = -120;
    briefing = &o.CreateChild("Briefing");
    briefingText = Widget<platform::ui::Text>(*briefing, "Text");
    pausePanel = &o.CreateChild("Pause");
    pausePanel->SetActive(false);
    gameOver = &o.CreateChild("GameOver");
    gameOver->CreateChild("Backdrop");
    completePanel = &gameOver->CreateChild("Complete");
    failedPanel = &gameOver->CreateChild("Failed");
    completePanel->SetActive(false);
    failedPanel->SetActive(false);
    cashText = Widget<platform::ui::Text>(*completePanel, "Cash");
    for (int i = 0; i < 3; ++i) {
      Object& star = completePanel->CreateChild("Star" + std::to_string(i));
      star.SetActive(false);
      starImages.push_back(&star);
    }
    tutorial = &o.CreateChild("Tutorial");
    tutorial->SetActive(false);
    timerPanel = &o.CreateChild("Timer");
    timerPanel->SetActive(false);
    timerLabel = Widget<platform::ui::Text>(*timerPanel, "Label");
    progress = Widget<platform::ui::Slider>(o, "Progress");
    progress->maxValue = 100;
    // One object serves two readers: the slider gets its layout as the fill, and progressFill
    // gives tests the image on it.
    Object& fill = progress->Owner().CreateChild("Fill");
    progress->fillRect = fill.AddComponent<platform::ui::RectLayout>();
    progressFill = fill.AddComponent<platform::ui::ImageView>();
    music = Widget<platform::ui::Toggle>(o, "Music");
    sound = Widget<platform::ui::Toggle>(o, "Sound");
    // Assigned while the root is inactive, so the HUD finds these references when Go activates it.
    hud->acceleration = throttle;
    hud->landingGear = gear;
    hud->gamePlay_UI = gamePlay;
    hud->Breafing_UI = briefing;
    hud->brefingText = briefingText;
    hud->pause_UI = pausePanel;
    hud->gameOver_UI = gameOver;
    hud->cashEarnedText = cashText;
    hud->tutorial_UI = tutorial;
    hud->timer_UI = timerPanel;
    hud->timerText = timerLabel;
    hud->controllerButtons = controllerButtons;
    hud->speedoMeter = speedo;
    hud->progressSlider = progress;
    hud->music = music;
    hud->sound = sound;
    for (Object* s : starImages)
      hud->stars.emplace_back(s);
  }

  void MakeMissionManager() {
    missionManager = root->CreateChild("MissionManager").AddComponent<game::MissionManager>();
  }

  void MakeChapters() {
    const std::size_t count = Save().chapters->size();
    // Both lists get their full size first, so a chapter without levels still has an entry, an
    // empty one, and the indices keep matching the save.
    chapters.assign(count, nullptr);
    missions.assign(count, {});
    for (std::size_t k = 0; k < count; ++k) {
      Object& c = root->CreateChild("Chapter" + std::to_string(k));
      chapters[k] = c.AddComponent<game::Chapter>();
      const int levels = game::SavedLevelCount(&SavedChapter(static_cast<int>(k)));
      for (int l = 0; l < levels; ++l) {
        Object& m = c.CreateChild("Mission" + std::to_string(l));
        auto* mission = m.AddComponent<game::Mission>();
        Object& start = m.CreateChild("Start");
        // Defaults for an airborne start at height 300 and speed 80. A test may overwrite them
        // between Build and Go, as the cut-scene test does with startAirborn.
        start.GetTransform().localPosition = {0, 300, 0};
        mission->startPosition = &start;
        mission->startSpeed = 80;
        mission->startAirborn = true;
        // The text carries both indices, so the briefing shows which mission ran: [1][2] gives
        // "Chapter 1 level 2".
        mission->breafingText = "Chapter " + std::to_string(k) + " level " + std::to_string(l);
        missions[k].push_back(mission);
        chapters[k]->missions.emplace_back(&m);
      }
    }
  }

  void Frames(int n) { GameFixture::Frames(n, kDt); }
  // Runs frames until `done` holds, at most `limit`; returns how many ran.
  template <class F>
  int FramesUntil(F done, int limit = 100000) {
    int n = 0;
    // The condition is tested before each frame, so the result is 0 when it holds already. A
    // result equal to `limit` can mean either outcome, so the caller should check the condition
    // again.
    while (!done() && n < limit) {
      world.RunFrame(kDt);
      ++n;
    }
    return n;
  }
};
