/*
 * Moves a level's screen from briefing through flight and pause to the result and an exit, and
 * passes settings between the widgets, the save and the mission. Creation copies the saved
 * switches into the widgets, and EnsureStarted later subscribes to them, once. Each frame handles
 * the keys, advances the fill bar and asks the session to finish the level when the bar reaches
 * 100. Delayed steps, such as handing over control and showing stars, run as sequences on game
 * time, so the time scale governs them. The three exits share one latch, set in BeginExit.
 */
#include "hud/ui_manager.h"

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/single_instance.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/regen/regen.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image_view.h"
#include "platform/ui/selectable.h"

#include "ads/ads_plugin_script.h"
#include "audio/sound_manager.h"
#include "flight/simple_air_plane_controller.h"
#include "hud/hud_keys.h"
#include "missions/game_manager.h"
#include "missions/mission.h"
#include "missions/saved_level.h"
#include "scenes/custom_scene_manager.h"
#include "state/data_handler.h"
#include "state/statics.h"

namespace game {

using platform::Time;

namespace {

// The briefing, pause, resume and exit code set the scale through here with normal steps;
// EnsureStarted calls Time directly because it asks for fine steps.
void SetTimeScale(float scale) {
  Time::SetTimeScale(scale, Time::Steps::Normal);
}

// Looked up afresh on each call, because the session and its level can change. Null is an ordinary
// answer, for instance on a test bench, so callers must check it.
Mission* CurrentMission() {
  GameManager* session = GameManager::instance.Get();
  if (!session || !session->theLevel) return nullptr;
  return session->theLevel->GetComponent<Mission>();
}

SimpleAirPlaneController* PlayerJet() {
  GameManager* session = GameManager::instance.Get();
  return session ? session->playerJet.Get() : nullptr;
}

// The pointer is borrowed from the data handler. Fetch it again after a Load instead of keeping
// it.
GameData* SavedData() {
  DataHandler* handler = DataHandler::instance.Get();
  return handler ? handler->data.get() : nullptr;
}

// Searches the root objects in order and stops at the first one that holds a listener, so the
// order of the roots decides between several.
platform::audio::AudioListener* FindListener(const platform::Scene* scene) {
  if (!scene) return nullptr;
  std::vector<platform::audio::AudioListener*> found;
  for (const auto& root : scene->Roots()) {
    // Disabled ones too: a listener switched off by the sound setting is still the scene's.
    root->GetComponentsInChildren<platform::audio::AudioListener>(found, true);
    if (!found.empty()) return found.front();
  }
  return nullptr;
}

// Callers carry on after this returns: the reward, the fuel and the ad break are all handled once
// the load has been requested.
void LoadScene(const std::string& name, GameSession session) {
  if (CustomSceneManager* scenes = CustomSceneManager::instance.Get())
    scenes->LoadSceneAsync(name, session);
  else
    platform::log::Error("no scene manager to load " + name);
}

}  // namespace

void UI_Manager::OnCreate() {
  // An instance that fails to claim the slot leaves before it reads the save.
  if (!platform::ClaimInstance(instance, this)) return;
  // The switches and the steering scheme mirror the save; without a data handler (a test bench)
  // the configured values stand.
  if (GameData* data = SavedData()) {
    // Set without notifying, because this only mirrors the save; a notification would be taken for
    // a player's change and written back.
    if (music) music->SetIsOnWithoutNotify(data->musicOn);
    if (sound) sound->SetIsOnWithoutNotify(data->soundOn);
    // isGyro is the saved choice and isGyroControll the scheme in force. Settings_Check copies the
    // first to the second again later.
    isGyro = data->isGyro;
    isGyroControll = isGyro;
  }
}

// The toggle and slider callbacks capture a plain `this`, so they must be gone before the object
// is. The references kept at subscription time are used, not the public fields, which may since
// point to other widgets. A widget already destroyed reads as null and is skipped.
void UI_Manager::OnDestroyed() {
  if (platform::ui::Toggle* t = musicSubscribed_.Get()) t->onValueChanged.Unsubscribe(musicToken_);
  if (platform::ui::Toggle* t = soundSubscribed_.Get()) t->onValueChanged.Unsubscribe(soundToken_);
  if (platform::ui::Slider* s = progressSubscribed_.Get()) s->onValueChanged.Unsubscribe(progressToken_);
  platform::ReleaseInstance(instance, this);
}

void UI_Manager::OnEnable() {
  // Through a weak reference: a world torn down without its disable hooks leaves this listener on
  // the class-wide event, and it must then do nothing.
  controllerToken_ =
      SimpleAirPlaneController::OnControllerInitilized.Subscribe([self = platform::Ref<UI_Manager>(this)] {
        if (UI_Manager* hud = self.Get()) hud->OnControllerInitilized();
      });
  // With no event system the token stays 0, which OnDisable takes to mean there is nothing to
  // unsubscribe.
  if (platform::ui::EventSystem* events = platform::ui::EventSystem::Current())
    cancelToken_ = events->onCancel.Subscribe([self = platform::Ref<UI_Manager>(this)] {
      if (UI_Manager* hud = self.Get()) OnHudCancel(*hud);
    });
}

void UI_Manager::OnDisable() {
  SimpleAirPlaneController::OnControllerInitilized.Unsubscribe(controllerToken_);
  controllerToken_ = 0;
  // The event system may be gone by now, so it is looked up again instead of being remembered from
  // OnEnable.
  if (platform::ui::EventSystem* events = platform::ui::EventSystem::Current(); events && cancelToken_)
    events->onCancel.Unsubscribe(cancelToken_);
  cancelToken_ = 0;
}

void UI_Manager::OnStart() {
  EnsureStarted();
}

void UI_Manager::EnsureStarted() {
  if (started_) return;
  // Set before the session is started, so that a call back into this method from there returns at
  // once and cannot subscribe twice.
  started_ = true;
  if (GameManager* session = GameManager::instance.Get(); session && session->IsActiveAndEnabled())
    session->EnsureStarted();
  // A listener wired in the scene takes precedence; the search only fills an empty field.
  if (!listner) listner = FindListener(Owner().GetScene());
  if (platform::ui::Toggle* t = music.Get()) {
    musicSubscribed_ = t;
    musicToken_ = t->onValueChanged.Subscribe([this](bool on) { OnToggleValueChangedMusic(on); });
  }
  if (platform::ui::Toggle* t = sound.Get()) {
    soundSubscribed_ = t;
    soundToken_ = t->onValueChanged.Subscribe([this](bool on) { OnToggleValueChangedSound(on); });
  }
  // The fill bar's colour follows its value.
  if (platform::ui::Slider* s = progressSlider.Get()) {
    progressSubscribed_ = s;
    progressToken_ = s->onValueChanged.Subscribe([this](float) { ProgressSliderBehaviour(); });
    s->SetValue(0);
    // Called directly as well, so the bar gets its colour even if setting 0 raised no change
    // event.
    ProgressSliderBehaviour();
  }
  SetActive(gamePlay_UI, true);
  SetActive(gameOver_UI, false);
  Time::SetTimeScale(1, Time::Steps::Fine);
  if (isGyroControll) SetActive(controllerButtons, false);
  if (landingGear) landingGear->Owner().SetActive(false);  // the jet shows it from 70 m up
  // The flight controls have keys of their own, and the arrows steer: the menu focus stays off them.
  std::vector<platform::ui::Selectable*> controls;
  for (const auto* panel : {&gamePlay_UI, &fireFightUI})
    if (platform::SceneObject* o = panel->Get()) o->GetComponentsInChildren(controls, true);
  for (platform::ui::Selectable* control : controls)
    control->navigable = false;
}

void UI_Manager::OnFrame() {
  // Keys run on unscaled time and so keep working while the game is paused at scale 0. The fill
  // timer below uses game time and stands still then.
  ApplyHudKeys(*this, Time::UnscaledDeltaTime());
  // Each full second inside the area adds one incrementAmount. The overshoot is dropped: at 0.99
  // s, a 0.02 s frame gives 1.01, which adds one step and restarts the timer at 0.
  if (myBoolean) {
    elapsedTime += Time::DeltaTime();
    if (elapsedTime >= 1.0f) {
      if (progressSlider) progressSlider->SetValue(progressSlider->Value() + incrementAmount);
      elapsedTime = 0;
    }
  } else {
    // Leaving the area loses the part of a second collected so far, but the bar keeps its value.
    elapsedTime = 0;
  }
  // Tested every frame, so the session is called again for as long as the bar stands at 100 or
  // more.
  if (progressSlider && progressSlider->Value() >= 100)
    if (GameManager* session = GameManager::instance.Get()) session->LevelCompleteSequence();
  // The sound switch takes effect here: its handler only stores the setting, and the next frame
  // applies it to the listener.
  if (platform::audio::AudioListener* ears = listner.Get())
    if (const GameData* data = SavedData()) ears->SetEnabled(data->soundOn);
}

void UI_Manager::OnLateFrame() {
  // A timed sequence started before the end (the race start gives the controls back 5 s after the
  // gate) would otherwise lay the controls and the pause button over the level-end panel; a lesson
  // shown after the end (a checkpoint passed under the completion autopilot) would lay its box there.
  if (!gameOver_UI || !gameOver_UI->ActiveSelf()) return;
  if (gamePlay_UI && gamePlay_UI->ActiveSelf()) gamePlay_UI->SetActive(false);
  if (tutorial_UI && tutorial_UI->ActiveSelf()) tutorial_UI->SetActive(false);
}

void UI_Manager::OnToggleValueChangedMusic(bool isOn) {
  DataHandler* handler = DataHandler::instance.Get();
  if (!handler || !handler->data) return;
  handler->data->musicOn = isOn;
  handler->Save();
  handler->Load();
  // Comes last, so the sound manager is told only after the new setting has been stored and
  // reloaded.
  if (SoundManager::instance) SoundManager::instance->ApplyMusicSetting();
}

void UI_Manager::OnToggleValueChangedSound(bool isOn) {
  DataHandler* handler = DataHandler::instance.Get();
  if (!handler || !handler->data) return;
  handler->data->soundOn = isOn;
  handler->Save();
  handler->Load();
}

void UI_Manager::OnControllerInitilized() {
  platform::log::Info("--------------Init");
  AssignStartingSpeed();
}

void UI_Manager::AssignStartingSpeed() {
  // The start settings are the mission's: a jet started with no mission (a flight bench) keeps its own.
  Mission* mission = CurrentMission();
  if (!mission) return;
  if (acceleration) {
    // The limit is raised before the value, so the slider's range already includes the start
    // speed. The throttle therefore begins at the top of its range.
    acceleration->maxValue = mission->startSpeed;
    acceleration->SetValue(mission->startSpeed);
  }
  if (landingGear) landingGear->SetIsOn(false);
}

void UI_Manager::OnConfirmBreafing() {
  SetActive(gamePlay_UI, true);
  SetActive(Breafing_UI, false);
  // Must come before control is handed over below: that sequence waits in game time, which does
  // not advance at scale 0.
  SetTimeScale(1);
  if (Mission* mission = CurrentMission()) {
    mission->OnBriefingConfirmed();
    // The tutorial box and the mission's own lesson are separate objects, and both have to be
    // switched on.
    if (mission->hasTutorial) {
      SetActive(tutorial_UI, true);
      SetActive(mission->theTutorial, true);
    }
  }
  if (SoundManager::instance) SoundManager::instance->Play("readytotakeoff");
  StartSequence(EnableCanControll());
  // The gear switch is locked from take-off, and nothing in this class unlocks it again.
  if (landingGear) landingGear->interactable = false;
}

platform::Sequence UI_Manager::EnableCanControll() {
  co_await platform::Wait(1.5f);
  // The jet is looked up after the wait, not before, because it may have been replaced or
  // destroyed in the meantime.
  if (SimpleAirPlaneController* jet = PlayerJet()) jet->canControll = true;
}

void UI_Manager::OnPauseButton() {
  SetActive(gamePlay_UI, false);
  // Scale 0 also holds up the game-time waits of running sequences, so a pause during the control
  // delay only postpones it.
  SetTimeScale(0);
  SetActive(pause_UI, true);
}

void UI_Manager::OnResumeGame() {
  SetActive(pause_UI, false);
  SetTimeScale(1);
  SetActive(gamePlay_UI, true);
}

void UI_Manager::OnSprayButton() {
  if (SimpleAirPlaneController* jet = PlayerJet()) jet->isRaining = true;
  if (tutorial_UI && tutorial_UI->ActiveSelf()) tutorial_UI->SetActive(false);
}

void UI_Manager::ProgressSliderBehaviour() {
  if (!progressSlider || !progressSlider->fillRect) return;
  auto* fill = progressSlider->fillRect->Owner().GetComponent<platform::ui::ImageView>();
  if (!fill) return;
  const float v = progressSlider->Value();
  // Each limit belongs to the higher band: 24.9 is red, 25 yellow, 49.9 yellow and 50 green.
  if (v < 25)
    fill->color = {1, 0, 0, 1};
  else if (v < 50)
    fill->color = {1, 0.92156863f, 0.015686275f, 1};
  else
    fill->color = {0, 1, 0, 1};
}

void UI_Manager::LevelCompleteUI() {
  SetActive(gamePlay_UI, false);
  SetActive(tutorial_UI, false);
  SetActive(gameOver_UI, true);
  // The results are found by their position under gameOver_UI, so reordering its children in the
  // scene changes which one appears.
  if (gameOver_UI)
    if (platform::SceneObject* complete = gameOver_UI->Child(1)) complete->SetActive(true);
  StartSequence(ShowStars());
}

platform::Sequence UI_Manager::ShowStars() {
  // The save is read after this wait, so a result stored during that half second still counts.
  co_await platform::Wait(0.5f);
  int count = 0;
  if (DataHandler* handler = DataHandler::instance.Get()) {
    // The running session knows which level was played; the save's selected level stands in when
    // there is no session.
    const int level =
        GameManager::instance ? GameManager::instance->selectedLevel : handler->SelectedLevelIndex();
    if (const LevelData* saved = SavedLevel(handler->data.get(), handler->SelectedChapterIndex(), level))
      count = saved->stars;
  }
  // Three stored stars appear 1.0, 1.5 and 2.0 s after the sequence starts. A stored count larger
  // than the list of star objects is cut to the list's size.
  for (int i = 0; i < count && static_cast<std::size_t>(i) < stars.size(); ++i) {
    co_await platform::Wait(0.5f);
    SetActive(stars[static_cast<std::size_t>(i)], true);
  }
  co_await platform::Wait(2.0f);
}

// A new timed sequence needs its own branch here; an unknown name is logged and starts nothing.
void UI_Manager::StartSequenceByName(const std::string& name) {
  if (name == "EnableCanControll")
    StartSequence(EnableCanControll());
  else if (name == "ShowStars")
    StartSequence(ShowStars());
  else
    platform::log::Error("UI_Manager has no timed sequence named " + name);
}

void UI_Manager::LevelFailedUI() {
  if (SoundManager::instance) SoundManager::instance->Play("fail");
  SetActive(gamePlay_UI, false);
  SetActive(tutorial_UI, false);
  SetActive(gameOver_UI, true);
  if (gameOver_UI) {
    // Both results share one panel, so the complete screen is switched off before the failed one
    // is shown.
    if (platform::SceneObject* complete = gameOver_UI->Child(1)) complete->SetActive(false);
    if (platform::SceneObject* failed = gameOver_UI->Child(2)) failed->SetActive(true);
  }
}

bool UI_Manager::BeginExit(const char* which) {
  // A second press (of the same button or another exit) would start a second load and pay or
  // spend again: the first exit wins.
  if (exiting_) {
    platform::log::Info(std::string("a level exit is already under way; ignoring ") + which);
    return false;
  }
  // Nothing in this class clears the flag, so the latch holds for the rest of this HUD's life.
  exiting_ = true;
  // An exit from the pause screen arrives at scale 0, and without this the game would leave the
  // level with time still stopped.
  SetTimeScale(1);
  return true;
}

void UI_Manager::OnContinueButton() {
  if (!BeginExit("continue")) return;
  LoadScene("MainMenue", GameSession::MainMenu);
  // Continue is the one exit that pays the level's reward. If the save, the statics or the session
  // is absent the payment is skipped, but the load and the ad break still go ahead.
  const Statics* statics = Statics::Instance();
  if (DataHandler::instance && statics && GameManager::instance)
    DataHandler::instance->IncreamentData(statics->cash, GameManager::instance->lvlRewardCash);
  ShowIns();
}

void UI_Manager::OnHomeButton() {
  if (!BeginExit("home")) return;
  LoadScene("MainMenue", GameSession::MainMenu);
  ShowIns();
}

void UI_Manager::RestartMission() {
  if (!BeginExit("restart")) return;
  // The scene this HUD belongs to is the level being played.
  std::string scene = Owner().GetScene() ? Owner().GetScene()->Name() : std::string();
  // Used only when the HUD's own scene is absent or has no name.
  if (CustomSceneManager* scenes = CustomSceneManager::instance.Get(); scene.empty() && scenes)
    scene = scenes->currentScene;
  LoadScene(scene, GameSession::Story);
  // No check of the amount: a restart is never refused for want of fuel (at 0 nothing is spent).
  platform::regen::Get("fule").Use(1);
  ShowIns();
}

void UI_Manager::ShowIns() {
  AdsPluginScript* ads = AdsPluginScript::instance.Get();
  DataHandler* handler = DataHandler::instance.Get();
  // Checked before NextAdBreak, so the ad sequence is not consulted when no ad can be shown.
  if (!ads || !handler) return;
  if (handler->NextAdBreak() == AdBreak::Interstitial) {
    ads->ShowInterstitial();
  } else {
    // The ads script is shared and keeps the last type it was given, which the hangar sets to jet,
    // so it is reset before the video is requested.
    ads->rewardType = RewardType::normal;
    ads->ShowRewardedAd();
  }
}

}  // namespace game
