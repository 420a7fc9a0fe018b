#pragma once

#include <cstdint>
#include <string>

#include "platform/audio/audio_listener.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/core/scene_object.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace platform::regen {
class Value;
}

namespace game {

// The main-menu controller: wallet and fuel display, play, the settings switches, ad preloads and
// ad breaks, the configured web links, the rate-us prompt, the quit prompt and the menu's sounds.
// One per menu scene, reached through `instance`.
class MenueManager : public platform::Component {
 public:
  static inline platform::Ref<MenueManager> instance;

  // Raised on the main thread when the player lacks cash, gold or fuel for what they asked for.
  // Listeners subscribe while enabled and unsubscribe when disabled; they must not destroy the
  // controller synchronously.
  static inline platform::Event<> OnNotEnoughCash;
  static inline platform::Event<> OnNotEnoughGold;
  static inline platform::Event<> OnNotEnoughFuel;

  platform::Ref<platform::SceneObject> rateUsPannel;
  std::int32_t totalCash = 0;   // last cash balance read; the hangar's cash in hand
  std::int32_t totalCoins = 0;  // last gold balance read
  platform::Ref<platform::ui::Text> totalCashText;
  platform::Ref<platform::ui::Text> totalCoinsText;
  platform::Ref<platform::ui::Text> currentFuleAmmount;  // "7/10"
  platform::Ref<platform::ui::Text> fuleTimeLeftText;    // "00:45" to the next unit
  platform::Ref<platform::ui::Slider> fuleBar;           // 0..10, fill recoloured by amount
  platform::Ref<platform::ui::Text> notEnoughCashText;   // the not-enough-cash pop-up's message
  platform::Ref<platform::ui::Toggle> sound;
  platform::Ref<platform::ui::Toggle> music;
  platform::Ref<platform::SceneObject> joyStickSelected;
  platform::Ref<platform::SceneObject> gyroSelected;
  bool isGyro = false;
  platform::Ref<platform::audio::AudioListener> listner;
  std::string urlPrivacy;
  std::string urlRate = kStorePage;
  std::string urlMoreGames = kStorePage;

  static constexpr const char* kStorePage = "https://play.skylark-game.example/store";
  static constexpr const char* kFuelName = "fule";
  static constexpr const char* kGameplayScene = "Envoirnment_a";
  static constexpr float kRateUsDelay = 3.0f;    // seconds after the first frame
  static constexpr float kWalletRefresh = 1.0f;  // seconds between wallet re-reads
  static constexpr int kFirstLaunchFuel = 10;
  static constexpr float kLinkMessageSeconds = 5.0f;  // how long a link that did not open is told of

  void OnPlayButton();
  void ShowAccountData();
  void UpdateCash(int cash);
  void UpdateGold(int gold);
  void EnoughCash();
  // The not-enough-cash event for a price `missing` cash beyond the wallet: the pop-up says how much.
  void NotEnoughCashBy(int missing);
  void EnoughGold();
  void EnoughFuel();
  void NotFromLevels();
  void OnJoystickSelection();
  void OnGyroSelection();
  void ShowRewardCash();
  void ShowRewardCoins();
  void ShowRewardSpin();
  void ShowRewardedAdFule();
  void ShowInterstitial();
  void RequestInst();
  void RequestRewarded();
  void OpenPrivacyLink();
  void OpenRateUsLink();
  void OpenMoreGamesLink();
  void OnYes();
  void OnNo();
  void PlayButtonClickSound();
  void PlayBackButtonSound();
  void PlayNotEnoughSound();

  // Mirrors the saved switches into the toggles and the steering markers.
  void SetupSettingsData();
  void OnToggleValueChangedSound(bool isOn);
  void OnToggleValueChangedMusic(bool isOn);
  // Fuel events of the regenerating value; other values are ignored.
  void OnAmountChanged(int amount, platform::regen::Value& value);
  void OnTimeLeftChanged(double secondsLeft, platform::regen::Value& value);
  // Colours the gauge's fill by the fuel in hand: red to 3, yellow to 6, green to 10.
  void UpdateFuleBarColor();

  ~MenueManager() override;

  // "MM:SS" of a time span: minutes of the hour and seconds of the minute.
  static std::string FormatFuelTimeLeft(double seconds);

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override;
  void OnFrame() override;
  void OnDisable() override;
  void OnDestroyed() override;

 private:
  platform::Sequence CheckDataEvery();
  platform::Sequence ShowRateUs();
  void ShowFuel(int amount, int maximum);
  void PlaySound(const char* name);
  void Persist();  // save the tree and read it back, as every settings change does
  void UnsubscribeFuel();
  void OpenLink(const std::string& url);
  void ShowLinkMessage(const std::string& text);
  platform::Sequence HideLinkMessage(int shown);

  platform::Ref<platform::ui::Text> linkMessage_;
  int linkMessageShown_ = 0;

  bool duplicate_ = false;
  std::string notEnoughCashMessage_;  // the pop-up's configured message
  std::uint64_t amountToken_ = 0;
  std::uint64_t timeLeftToken_ = 0;
  std::uint64_t soundToken_ = 0;
  std::uint64_t musicToken_ = 0;
  platform::Ref<platform::ui::Toggle> soundSubscribed_;
  platform::Ref<platform::ui::Toggle> musicSubscribed_;
};

// Registers the main menu's controller and reward buttons with the reflection registry (once).
void RegisterMainMenuTypes();

}  // namespace game
