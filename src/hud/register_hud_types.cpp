/*
 * Publishes the HUD components to the reflection registry under text names. Each type has one
 * chained statement that binds names to member pointers: Field for data members, Property for
 * values read through a getter, and Op for methods that can be called by name. The compiler checks
 * the member pointers but not the strings, so a mistyped name still builds.
 */
#include "hud/register_hud_types.h"

#include "platform/data/field_codec.h"

#include "hud/next_checkpoint_arrow.h"
#include "hud/speedo_meter.h"
#include "hud/stall_warning.h"
#include "hud/ui_manager.h"

namespace game {

void RegisterHudTypes() {
  static bool done = false;
  // The flag lives as long as the program, so the chains below run once however many callers ask
  // for them.
  if (done) return;
  done = true;
  // The strings repeat the members' own spelling, including Breafing_UI, listner and curtin.
  // Anything that looks a member up by name needs that exact text, so renaming a member in C++
  // does not call for a new string, and correcting a string alone changes the published name. The
  // last entry is the exception to the matching names: "StartSequence" is bound to
  // StartSequenceByName.
  platform::RegisterType<UI_Manager>("UI_Manager")
      .Field("isGyroControll", &UI_Manager::isGyroControll)
      .Field("acceleration", &UI_Manager::acceleration)
      .Field("pause_UI", &UI_Manager::pause_UI)
      .Field("gameOver_UI", &UI_Manager::gameOver_UI)
      .Field("gamePlay_UI", &UI_Manager::gamePlay_UI)
      .Field("Breafing_UI", &UI_Manager::Breafing_UI)
      .Field("tutorial_UI", &UI_Manager::tutorial_UI)
      .Field("brefingText", &UI_Manager::brefingText)
      .Field("cashEarnedText", &UI_Manager::cashEarnedText)
      .Field("doubleRewardButton", &UI_Manager::doubleRewardButton)
      .Field("speedoMeter", &UI_Manager::speedoMeter)
      .Field("altitudeSlider", &UI_Manager::altitudeSlider)
      .Field("altitudeText", &UI_Manager::altitudeText)
      .Field("timerText", &UI_Manager::timerText)
      .Field("timer_UI", &UI_Manager::timer_UI)
      .Field("controllerButtons", &UI_Manager::controllerButtons)
      .Field("landingGear", &UI_Manager::landingGear)
      .Field("stars", &UI_Manager::stars)
      .Field("xpSlider", &UI_Manager::xpSlider)
      .Field("fireFightUI", &UI_Manager::fireFightUI)
      .Field("myBoolean", &UI_Manager::myBoolean)
      .Field("incrementAmount", &UI_Manager::incrementAmount)
      .Field("progressSlider", &UI_Manager::progressSlider)
      .Field("music", &UI_Manager::music)
      .Field("sound", &UI_Manager::sound)
      .Field("isGyro", &UI_Manager::isGyro)
      .Field("listner", &UI_Manager::listner)
      .Field("curtin", &UI_Manager::curtin)
      .Property("Exiting", &UI_Manager::Exiting)
      .Op("OnConfirmBreafing", &UI_Manager::OnConfirmBreafing)
      .Op("OnPauseButton", &UI_Manager::OnPauseButton)
      .Op("OnResumeGame", &UI_Manager::OnResumeGame)
      .Op("OnContinueButton", &UI_Manager::OnContinueButton)
      .Op("OnHomeButton", &UI_Manager::OnHomeButton)
      .Op("RestartMission", &UI_Manager::RestartMission)
      .Op("OnSprayButton", &UI_Manager::OnSprayButton)
      .Op("Settings_Check", &UI_Manager::Settings_Check)
      .Op("ProgressSliderBehaviour", &UI_Manager::ProgressSliderBehaviour)
      .Op("LevelCompleteUI", &UI_Manager::LevelCompleteUI)
      .Op("LevelFailedUI", &UI_Manager::LevelFailedUI)
      .Op("AssignStartingSpeed", &UI_Manager::AssignStartingSpeed)
      .Op("OpenCurtins", &UI_Manager::OpenCurtins)
      .Op("OnToggleValueChangedMusic", &UI_Manager::OnToggleValueChangedMusic)
      .Op("OnToggleValueChangedSound", &UI_Manager::OnToggleValueChangedSound)
      .Op("OnControllerInitilized", &UI_Manager::OnControllerInitilized)
      .Op("ShowIns", &UI_Manager::ShowIns)
      .Op("StartSequence", &UI_Manager::StartSequenceByName);
  // The band's ends are private and change only through ShowBand, so they are published through
  // their getters, while the dial's settings are plain fields. The current speed and the cached
  // label number stay unregistered.
  platform::RegisterType<SpeedoMeter>("SpeedoMeter")
      .Field("maxSpeed", &SpeedoMeter::maxSpeed)
      .Field("minSpeedArrowAngle", &SpeedoMeter::minSpeedArrowAngle)
      .Field("maxSpeedArrowAngle", &SpeedoMeter::maxSpeedArrowAngle)
      .Field("speedLabel", &SpeedoMeter::speedLabel)
      .Field("arrow", &SpeedoMeter::arrow)
      .Field("landingBand", &SpeedoMeter::landingBand)
      .Property("BandLow", &SpeedoMeter::BandLow)
      .Property("BandHigh", &SpeedoMeter::BandHigh);
  // The showing flag is published beside the settings although StallWarning::Show maintains it:
  // Show compares against it to decide whether anything has to change.
  platform::RegisterType<StallWarning>("StallWarning")
      .Field("label", &StallWarning::label)
      .Field("margin", &StallWarning::margin)
      .Field("repeatSeconds", &StallWarning::repeatSeconds)
      .Field("showing", &StallWarning::showing);
  // The cached metres and the visibility flag are private working state and are left out.
  platform::RegisterType<NextCheckpointArrow>("NextCheckpointArrow")
      .Field("arrow", &NextCheckpointArrow::arrow)
      .Field("distanceLabel", &NextCheckpointArrow::distanceLabel)
      .Field("target", &NextCheckpointArrow::target);
}

}  // namespace game
