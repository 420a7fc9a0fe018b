#pragma once

#include <string>
#include <vector>

#include "platform/audio/audio_listener.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/core/scene_object.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace game {

class SpeedoMeter;

// The gameplay scene's screen controller: the panels of a level, the controls the flight reads, the
// switches, the fill-area progress bar, the star display and the exits.
class UI_Manager : public platform::Component {
 public:
  static inline platform::Ref<UI_Manager> instance;

  bool isGyroControll = false;                       // tilt steering in force
  platform::Ref<platform::ui::Slider> acceleration;  // the throttle: cruise speed of the jet
  platform::Ref<platform::SceneObject> pause_UI;
  platform::Ref<platform::SceneObject> gameOver_UI;  // child 1: level complete, child 2: level failed
  platform::Ref<platform::SceneObject> gamePlay_UI;
  platform::Ref<platform::SceneObject> Breafing_UI;
  platform::Ref<platform::SceneObject> tutorial_UI;
  platform::Ref<platform::ui::Text> brefingText;
  platform::Ref<platform::ui::Text> cashEarnedText;
  platform::Ref<platform::SceneObject> doubleRewardButton;  // the complete panel's x2 video offer
  platform::Ref<SpeedoMeter> speedoMeter;
  platform::Ref<platform::ui::Slider> altitudeSlider;
  platform::Ref<platform::ui::Text> altitudeText;
  platform::Ref<platform::ui::Text> timerText;
  platform::Ref<platform::SceneObject> timer_UI;
  platform::Ref<platform::SceneObject> controllerButtons;
  platform::Ref<platform::ui::Toggle> landingGear;  // gear down while on
  std::vector<platform::Ref<platform::SceneObject>> stars;
  platform::Ref<platform::ui::Slider> xpSlider;
  platform::Ref<platform::SceneObject> fireFightUI;
  bool myBoolean = false;  // the jet is inside a fill area
  float incrementAmount = 0.1f;
  platform::Ref<platform::ui::Slider> progressSlider;
  platform::Ref<platform::ui::Toggle> music;
  platform::Ref<platform::ui::Toggle> sound;
  bool isGyro = false;
  platform::Ref<platform::audio::AudioListener> listner;
  platform::Ref<platform::SceneObject> curtin;

  void OnConfirmBreafing();
  void OnPauseButton();
  void OnResumeGame();
  void OnContinueButton();
  void OnHomeButton();
  void RestartMission();
  void OnSprayButton();
  void Settings_Check() { isGyroControll = isGyro; }
  void ProgressSliderBehaviour();
  void LevelCompleteUI();
  // Shows the level-failed screen.
  void LevelFailedUI();
  void AssignStartingSpeed();
  void OpenCurtins() {}
  void OnToggleValueChangedMusic(bool isOn);
  void OnToggleValueChangedSound(bool isOn);
  void OnControllerInitilized();
  // The ad break of every exit: two interstitials, then a rewarded video that pays nothing.
  void ShowIns();

  // Timed sequences, also started by name (StartSequenceByName): "EnableCanControll" gives the
  // pilot control 1.5 s of game time after the briefing; "ShowStars" shows the stored stars.
  platform::Sequence EnableCanControll();
  platform::Sequence ShowStars();
  void StartSequenceByName(const std::string& name);

  // Runs the first-frame step now if it has not run (after the level session's).
  void EnsureStarted();
  bool Started() const { return started_; }
  // An exit (continue, home, restart) was taken: later presses are ignored.
  bool Exiting() const { return exiting_; }

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  // Keeps the play panel hidden once the level is over, whatever showed it again this frame.
  void OnLateFrame() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroyed() override;

 private:
  bool BeginExit(const char* which);

  float elapsedTime = 0;
  bool started_ = false;
  bool exiting_ = false;
  platform::Event<>::Token controllerToken_ = 0;
  platform::Ref<platform::ui::Toggle> musicSubscribed_;
  platform::Ref<platform::ui::Toggle> soundSubscribed_;
  platform::Event<bool>::Token musicToken_ = 0;
  platform::Event<bool>::Token soundToken_ = 0;
  platform::Ref<platform::ui::Slider> progressSubscribed_;
  platform::Event<float>::Token progressToken_ = 0;
};

}  // namespace game
