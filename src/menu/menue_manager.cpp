/*
 * Runs the main menu screen: it mirrors the saved wallet and settings into labels and switches,
 * shows the fuel gauge, starts a level for one unit of fuel, and passes ad and link requests on.
 * The save tree held by DataHandler is the shared state; handlers change it, then write it out and
 * refresh the widgets. Fuel lives in a named regen value whose events update the labels between
 * OnEnable and OnDisable. OnCreate must run first, since it decides whether this controller is a
 * duplicate that the later callbacks skip. The end of the code registers the menu and reward types
 * under the names that scene data uses.
 */
#include "menu/menue_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <glm/glm.hpp>

#include "platform/app/app_services.h"
#include "platform/app/link_opener.h"
#include "platform/core/log.h"
#include "platform/core/single_instance.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/data/field_codec.h"
#include "platform/regen/regen.h"
#include "platform/ui/image_view.h"
#include "platform/ui/rect_layout.h"

#include "ads/ads_plugin_script.h"
#include "audio/sound_manager.h"
#include "missions/saved_level.h"
#include "rewards/rewarded_button.h"
#include "scenes/custom_scene_manager.h"
#include "state/data_handler.h"

namespace game {

using namespace platform;

namespace {

regen::Value& Fule() {
  return regen::Get(MenueManager::kFuelName);
}

// Null when there is no handler or it holds no save, so callers test the result before use. The
// pointer is borrowed from DataHandler: fetch it again after a Persist instead of keeping it.
GameData* SavedTree() {
  return DataHandler::instance && DataHandler::instance->data ? DataHandler::instance->data.get() : nullptr;
}

// Null when no ad manager exists. The callers here test for that, so the menu still works without
// ads and the requests do nothing.
AdsPluginScript* Ads() {
  return AdsPluginScript::instance.Get();
}

// Both locks count: an unlocked level inside a locked chapter is not playable. A chapter or level
// whose lookup gives null counts as locked too.
bool Playable(GameData* data, int chapter, int level) {
  const ChapterData* c = SavedChapter(data, chapter);
  const LevelData* l = SavedLevel(data, chapter, level);
  return c && c->c_unlocked && l && l->l_unlocked;
}

// The furthest unlocked level of `chapter`, or -1.
int LastUnlockedLevel(GameData* data, int chapter) {
  const ChapterData* c = SavedChapter(data, chapter);
  if (!c || !c->c_unlocked) return -1;
  // Scans down from the last level, so the first hit is the furthest one. With five levels of
  // which 0 to 2 are unlocked, it tests 4, 3, then 2 and returns 2.
  for (int level = SavedLevelCount(c) - 1; level >= 0; --level)
    if (Playable(data, chapter, level)) return level;
  return -1;
}

// Play starts only an unlocked level: a selection that names a locked one (the level pages were
// paged to a locked chapter before the hangar was opened from the main menu) becomes the furthest
// unlocked level of that chapter, else of the furthest unlocked chapter. False when none is unlocked.
bool SelectPlayableLevel(GameData& data) {
  const int chapter = data.selectedChapterIndex;
  const int level = data.selectedLevelIndex;
  if (Playable(&data, chapter, level)) return true;
  int toChapter = chapter;
  int toLevel = LastUnlockedLevel(&data, chapter);
  // Runs only while nothing was found in the selected chapter. With three chapters, only chapter 0
  // unlocked up to level 3, and 2:0 selected, c goes 2, 1, 0 and ends on chapter 0, level 3.
  for (int c = data.chapters ? static_cast<int>(data.chapters->size()) - 1 : -1; toLevel < 0 && c >= 0; --c) {
    toChapter = c;
    toLevel = LastUnlockedLevel(&data, c);
  }
  if (toLevel < 0) {
    log::Error("play pressed with no unlocked level in the save; nothing started");
    return false;
  }
  // Indices are zero-based in the save and printed one-based: a move from 2:0 to 0:3 reads as
  // "level 3:1 is locked; playing 1:4 instead".
  log::Info("level " + std::to_string(chapter + 1) + ":" + std::to_string(level + 1) +
            " is locked; playing " + std::to_string(toChapter + 1) + ":" + std::to_string(toLevel + 1) +
            " instead");
  data.selectedChapterIndex = toChapter;
  data.selectedLevelIndex = toLevel;
  // Saved only when the selection was replaced; a playable selection returned earlier and leaves
  // the save untouched.
  DataHandler::instance->Save();
  return true;
}

void RequestBannerAd() {
  if (Ads()) Ads()->RequestBanner();
}
void RequestRectangleAdTopRight() {
  if (Ads()) Ads()->RequestRectangle(ads::AdPosition::TopRight);
}
void HideRectangleAd() {
  if (Ads()) Ads()->HideRectangleAd();
}
void LoadRewardedAd() {
  if (Ads()) Ads()->CreateAndLoadRewardedAd();
}
void LoadInterstitialAd() {
  if (Ads()) Ads()->RequestInterstitial();
}
void LoadAppOpenAd() {
  if (Ads()) Ads()->RequestAppOpen();
}

void ShowRewardedOfType(RewardType type) {
  AdsPluginScript* ads = Ads();
  if (!ads) return;
  // The type is set before the ad is shown because the ad manager is shared: otherwise it would
  // still carry the type of an earlier offer.
  ads->rewardType = type;
  ads->ShowRewardedAd();
}

}  // namespace

std::string MenueManager::FormatFuelTimeLeft(double seconds) {
  // Zero, negative and NaN input all fail the > 0 test and give "00:00". The upper bound keeps the
  // conversion to an integer in range, even for infinity. Hours are dropped by the second % 60:
  // 3725 seconds is 62 minutes and 5 seconds, shown as "02:05".
  const long long whole = seconds > 0 ? static_cast<long long>(std::floor(std::min(seconds, 3.6e9))) : 0;
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02lld:%02lld", whole / 60 % 60, whole % 60);
  return buffer;
}

void MenueManager::OnCreate() {
  if (!platform::ClaimInstance(instance, this)) {
    // Remembered because the other callbacks can still run on this object: OnEnable, OnStart and
    // OnFrame return early on it, so a duplicate neither listens to the fuel nor drives the
    // widgets.
    duplicate_ = true;
    return;
  }

  GameData* saved = SavedTree();
  // This gameInit is part of the save, so the starting fuel is granted once per save. It is
  // written out straight away, or a restart before the next save would grant the fuel again.
  if (saved && !saved->gameInit) {
    Fule().Add(kFirstLaunchFuel);
    saved->gameInit = true;
    DataHandler::instance->Save();
  }
  // A different flag of the same name, held by the handler itself and not by the save: it keeps
  // the banner and rectangle requests from being repeated each time a menu is created under the
  // same handler. The rectangle is requested and then hidden at once.
  if (DataHandler::instance && !DataHandler::instance->gameInit) {
    RequestBannerAd();
    RequestRectangleAdTopRight();
    HideRectangleAd();
    DataHandler::instance->gameInit = true;
  }
  // Keeps the text set in the scene before NotEnoughCashBy can overwrite the label; both cash
  // messages are rebuilt from this copy.
  if (notEnoughCashText) notEnoughCashMessage_ = notEnoughCashText->text;
  SetupSettingsData();
}

// Copies the settings from the save to the widgets, never the other way, so it can be called after
// any change to the save. With no save loaded the widgets keep their state.
void MenueManager::SetupSettingsData() {
  const GameData* saved = SavedTree();
  if (!saved) return;
  // Without notifying: mirroring the save must not write it back.
  if (sound) sound->SetIsOnWithoutNotify(saved->soundOn);
  if (music) music->SetIsOnWithoutNotify(saved->musicOn);
  isGyro = saved->isGyro;
  if (gyroSelected) gyroSelected->SetActive(isGyro);
  if (joyStickSelected) joyStickSelected->SetActive(!isGyro);
}

// The fuel value outlives every menu: its listeners hold the controller weakly and leave with it.
void MenueManager::OnEnable() {
  if (duplicate_) return;
  regen::Value& fuel = Fule();
  // The listeners capture this reference instead of the raw pointer, so an event that arrives
  // after the controller died finds null and does nothing.
  const Ref<MenueManager> self(this);
  amountToken_ = fuel.amountChanged.Subscribe([self](int amount, regen::Value& v) {
    if (MenueManager* m = self.Get()) m->OnAmountChanged(amount, v);
  });
  timeLeftToken_ = fuel.timeLeftChanged.Subscribe([self](double seconds, regen::Value& v) {
    if (MenueManager* m = self.Get()) m->OnTimeLeftChanged(seconds, v);
  });
}

void MenueManager::OnDisable() {
  UnsubscribeFuel();
}

void MenueManager::UnsubscribeFuel() {
  // Zero tokens mean not subscribed. This makes a second call harmless, which matters because both
  // OnDisable and the destructor call it, and it avoids looking up the fuel value for nothing.
  if (amountToken_ == 0 && timeLeftToken_ == 0) return;
  regen::Value& fuel = Fule();
  fuel.amountChanged.Unsubscribe(amountToken_);
  fuel.timeLeftChanged.Unsubscribe(timeLeftToken_);
  amountToken_ = timeLeftToken_ = 0;
}

// Catches subscriptions that are still open if OnDisable or OnDestroyed did not run. After those
// have run, the tokens are zero and the toggle references empty, so nothing is removed twice.
MenueManager::~MenueManager() {
  UnsubscribeFuel();
  if (soundSubscribed_) soundSubscribed_->onValueChanged.Unsubscribe(soundToken_);
  if (musicSubscribed_) musicSubscribed_->onValueChanged.Unsubscribe(musicToken_);
}

void MenueManager::OnStart() {
  if (duplicate_) return;
  app::SetKeepScreenAwake(true);
  listner = World::Current().FindObjectOfType<audio::AudioListener>();
  // The time scale is global, so a value left by an earlier scene would carry over into the menu
  // without this.
  Time::SetTimeScale(1, Time::Steps::Normal);
  ShowAccountData();
  StartSequence(CheckDataEvery());
  if (sound) {
    // The toggle is remembered apart from the public field: the token belongs to this very toggle,
    // and the field could be pointed at another one later. The listener captures a raw this, so it
    // has to be removed before the controller goes away.
    soundSubscribed_ = sound;
    soundToken_ = sound->onValueChanged.Subscribe([this](bool on) { OnToggleValueChangedSound(on); });
  }
  if (music) {
    musicSubscribed_ = music;
    musicToken_ = music->onValueChanged.Subscribe([this](bool on) { OnToggleValueChangedMusic(on); });
  }
  regen::Value& fuel = Fule();
  ShowFuel(fuel.GetAmount(), fuel.GetMaxAmount());
  // The fuel reports its time left only when the whole second changes: the label would stay blank
  // until then on every return from a level.
  if (fuleTimeLeftText) fuleTimeLeftText->text = FormatFuelTimeLeft(std::ceil(fuel.GetTimeLeft()));
  // The background track follows the music switch.
  if (SoundManager::instance) SoundManager::instance->ResumeMusic();
  // Asks for a rating only when the selected level's zero-based index is odd: index 1 or 3 starts
  // the delayed pop-up, 0 or 2 does not.
  if (const GameData* saved = SavedTree(); saved && saved->selectedLevelIndex % 2 != 0)
    StartSequence(ShowRateUs());
  LoadRewardedAd();
  LoadInterstitialAd();
  LoadAppOpenAd();
}

void MenueManager::OnFrame() {
  if (duplicate_) return;
  // An opener that started but found no browser reports back later.
  if (const auto failed = app::TakeLinkFailure())
    ShowLinkMessage("No web browser opened. The address is " + *failed);
  // Comes after the link check, so a failed link is still reported in a scene that has no audio
  // listener.
  if (!listner) return;
  // The listener follows the saved sound switch every frame, which is why the toggle handler only
  // has to change the save.
  if (const GameData* saved = SavedTree()) listner->SetEnabled(saved->soundOn);
}

void MenueManager::OnDestroyed() {
  if (soundSubscribed_) soundSubscribed_->onValueChanged.Unsubscribe(soundToken_);
  if (musicSubscribed_) musicSubscribed_->onValueChanged.Unsubscribe(musicToken_);
  soundSubscribed_.Reset();
  musicSubscribed_.Reset();
  platform::ReleaseInstance(instance, this);
}

// Never finishes. The repeated read picks up wallet changes that did not go through UpdateCash or
// UpdateGold, at most about one refresh interval late.
Sequence MenueManager::CheckDataEvery() {
  for (;;) {
    ShowAccountData();
    co_await Wait(kWalletRefresh);
  }
}

Sequence MenueManager::ShowRateUs() {
  co_await Wait(kRateUsDelay);
  if (rateUsPannel) rateUsPannel->SetActive(true);
}

void MenueManager::ShowAccountData() {
  if (!DataHandler::instance) return;
  totalCash = DataHandler::instance->GetData("cash");
  totalCoins = DataHandler::instance->GetData("gold");
  if (totalCashText) totalCashText->text = std::to_string(totalCash);
  if (totalCoinsText) totalCoinsText->text = std::to_string(totalCoins);
}

// Adds to the saved amount and then reads it back, so the label shows the handler's total and not
// a sum worked out here. UpdateGold does the same for gold.
void MenueManager::UpdateCash(int cash) {
  if (!DataHandler::instance) return;
  DataHandler::instance->IncreamentData("cash", cash);
  totalCash = DataHandler::instance->GetData("cash");
  log::Info("---------totalCash" + std::to_string(totalCash));
  if (totalCashText) totalCashText->text = std::to_string(totalCash);
}

void MenueManager::UpdateGold(int gold) {
  if (!DataHandler::instance) return;
  DataHandler::instance->IncreamentData("gold", gold);
  totalCoins = DataHandler::instance->GetData("gold");
  log::Info("---------totalCoins" + std::to_string(totalCoins));
  if (totalCoinsText) totalCoinsText->text = std::to_string(totalCoins);
}

// Despite its name, this reports that cash is short. The plain message is put back first, because
// an earlier NotEnoughCashBy may have left its figure in the label. MenuPannel listens to the
// event and runs the reaction wired in the scene.
void MenueManager::EnoughCash() {
  if (notEnoughCashText) notEnoughCashText->text = notEnoughCashMessage_;
  if (OnNotEnoughCash.HasListeners()) OnNotEnoughCash.Invoke();
}

// Puts the shortfall in front of the stored message, so 250 gives "You need 250 more cash." on a
// line of its own. Starting from the stored copy keeps the prefixes of repeated calls from piling
// up. The text is set before the event, so it is ready when a listener reacts.
void MenueManager::NotEnoughCashBy(int missing) {
  if (notEnoughCashText)
    notEnoughCashText->text = "You need " + std::to_string(missing) + " more cash.\n" + notEnoughCashMessage_;
  if (OnNotEnoughCash.HasListeners()) OnNotEnoughCash.Invoke();
}

void MenueManager::EnoughGold() {
  if (OnNotEnoughGold.HasListeners()) OnNotEnoughGold.Invoke();
}

void MenueManager::EnoughFuel() {
  if (OnNotEnoughFuel.HasListeners()) OnNotEnoughFuel.Invoke();
}

// Spends one fuel and loads the gameplay scene. The fuel check comes last, after the scene
// manager, the running load and the level, so a refused tap costs nothing.
void MenueManager::OnPlayButton() {
  CustomSceneManager* scenes = CustomSceneManager::instance.Get();
  if (!scenes) {
    log::Error("play pressed with no scene manager loaded; nothing started");
    return;
  }
  // A second tap while the level loads would spend another unit for a load the scene manager
  // ignores.
  if (scenes->IsLoading()) return;
  GameData* saved = SavedTree();
  if (!saved || !SelectPlayableLevel(*saved)) return;
  regen::Value& fuel = Fule();
  // Takes the bar's value when there is a bar, else the real amount. A gauge under 1 skips Use
  // altogether; otherwise Use both tests and spends the unit, and its failure leads to the same
  // not-enough-fuel event.
  const float gauge = fuleBar ? fuleBar->Value() : static_cast<float>(fuel.GetAmount());
  if (gauge < 1 || !fuel.Use(1)) {
    EnoughFuel();
    return;
  }
  PlaySound("play");
  scenes->LoadSceneAsync(kGameplayScene, GameSession::Story);
}

// Clears the flag that LevelSelection::Open sets, for a path into the hangar that does not start
// from a tapped level.
void MenueManager::NotFromLevels() {
  if (DataHandler::instance) DataHandler::instance->comingFromLevels = false;
}

// Changes the save first, since SetupSettingsData reads isGyro and the two markers from there.
// OnGyroSelection is the mirror image.
void MenueManager::OnJoystickSelection() {
  GameData* saved = SavedTree();
  if (!saved) return;
  saved->isGyro = false;
  SetupSettingsData();
  Persist();
}

void MenueManager::OnGyroSelection() {
  GameData* saved = SavedTree();
  if (!saved) return;
  saved->isGyro = true;
  SetupSettingsData();
  Persist();
}

void MenueManager::OnToggleValueChangedSound(bool isOn) {
  GameData* saved = SavedTree();
  if (!saved) return;
  saved->soundOn = isOn;
  // Saved at once, as the music switch is: a change kept only in memory is lost if the app is
  // killed before the next save.
  Persist();
}

void MenueManager::OnToggleValueChangedMusic(bool isOn) {
  GameData* saved = SavedTree();
  if (!saved) return;
  saved->musicOn = isOn;
  Persist();
  // Runs after the reload and fetches the save tree anew, so the switches show what was really
  // stored. It sets them without notifying, so this handler is not triggered again.
  SetupSettingsData();
  if (SoundManager::instance) SoundManager::instance->ResumeMusic();
}

// Writes the save and reads it back. It needs a live DataHandler, which its callers have
// established through SavedTree. Do not use a GameData pointer taken before this call afterwards,
// as the reload may replace the tree.
void MenueManager::Persist() {
  DataHandler::instance->Save();
  DataHandler::instance->Load();
}

void MenueManager::ShowRewardCash() {
  ShowRewardedOfType(RewardType::freeCash);
}
void MenueManager::ShowRewardCoins() {
  ShowRewardedOfType(RewardType::freeGold);
}
void MenueManager::ShowRewardSpin() {
  ShowRewardedOfType(RewardType::freeSpin);
}
void MenueManager::ShowRewardedAdFule() {
  ShowRewardedOfType(RewardType::freeFule);
}

// DataHandler decides which kind of ad is due at this break. Anything other than an interstitial
// becomes a rewarded ad of the normal type.
void MenueManager::ShowInterstitial() {
  if (!DataHandler::instance) return;
  if (DataHandler::instance->NextAdBreak() == AdBreak::Interstitial) {
    if (Ads()) Ads()->ShowInterstitial();
  } else {
    ShowRewardedOfType(RewardType::normal);
  }
}

void MenueManager::RequestInst() {
  LoadInterstitialAd();
}

void MenueManager::RequestRewarded() {
  LoadRewardedAd();
}

void MenueManager::OpenPrivacyLink() {
  OpenLink(urlPrivacy);
}
void MenueManager::OpenRateUsLink() {
  OpenLink(urlRate);
}
void MenueManager::OpenMoreGamesLink() {
  OpenLink(urlMoreGames);
}

void MenueManager::OpenLink(const std::string& url) {
  switch (app::OpenUrl(url)) {
    // Nothing to show yet; a browser that fails after this point is picked up by OnFrame.
    case app::LinkOutcome::Opened:
      break;
    case app::LinkOutcome::Refused:
      ShowLinkMessage("This link cannot be opened.");
      break;
    case app::LinkOutcome::NoBrowser:
      // Spells out the address so that the player can still type it in elsewhere.
      ShowLinkMessage("No web browser opened. The address is " + url);
      break;
  }
}

// Creates the label on first use and reuses it afterwards; a label that died with its scene
// objects is made again. Without a PopupCanvas in the scene the message is dropped.
void MenueManager::ShowLinkMessage(const std::string& text) {
  platform::ui::Text* label = linkMessage_.Get();
  if (!label) {
    // Over the pop-ups, at the foot of the screen; it takes no taps.
    platform::Scene* scene = Owner().GetScene();
    platform::SceneObject* canvas = scene ? scene->FindRoot("PopupCanvas") : nullptr;
    if (!canvas) return;
    platform::SceneObject& o = canvas->CreateChild("LinkMessage");
    auto* rect = o.AddComponent<platform::ui::RectLayout>();
    // Anchors and pivot all sit at the bottom centre, so the offset of 24 below lifts the label's
    // lower edge just off the foot of the screen.
    rect->anchorMin = rect->anchorMax = rect->pivot = {0.5f, 0.0f};
    rect->sizeDelta = {900.0f, 40.0f};
    rect->SetAnchoredPosition({0.0f, 24.0f});
    label = o.AddComponent<platform::ui::Text>();
    label->fontSize = 22;
    label->alignment = platform::ui::TextAnchor::MiddleCenter;
    label->raycastTarget = false;
    linkMessage_ = label;
  }
  label->text = text;
  label->Owner().SetActive(true);
  // Each message gets a new number and its own timer; earlier timers keep running and are told
  // apart by that number.
  StartSequence(HideLinkMessage(++linkMessageShown_));
}

platform::Sequence MenueManager::HideLinkMessage(int shown) {
  co_await platform::Wait(kLinkMessageSeconds);
  // Only the newest message's timer may hide the label. If message 2 replaces message 1, the first
  // timer wakes with 1 while the counter is 2 and leaves the label alone, so message 2 gets its
  // full time.
  if (shown == linkMessageShown_)
    if (platform::ui::Text* label = linkMessage_.Get()) label->Owner().SetActive(false);
}

void MenueManager::OnYes() {
  app::Quit();
}

void MenueManager::OnNo() {
  PlaySound("play");
  LoadInterstitialAd();
}

void MenueManager::PlayButtonClickSound() {
  PlaySound("button");
}
void MenueManager::PlayBackButtonSound() {
  PlaySound("back");
}
void MenueManager::PlayNotEnoughSound() {
  PlaySound("notenough ");
}

void MenueManager::PlaySound(const char* name) {
  if (SoundManager::instance) SoundManager::instance->Play(name);
}

void MenueManager::OnAmountChanged(int amount, regen::Value& value) {
  if (value.Name() != kFuelName) return;
  ShowFuel(amount, value.GetMaxAmount());
}

void MenueManager::OnTimeLeftChanged(double secondsLeft, regen::Value& value) {
  if (value.Name() != kFuelName) return;
  if (fuleTimeLeftText) fuleTimeLeftText->text = FormatFuelTimeLeft(secondsLeft);
}

// Sets the bar without notifying, so listeners on the slider do not take a refresh for player
// input. The colour comes last and is worked out from the live fuel amount, not from the argument.
void MenueManager::ShowFuel(int amount, int maximum) {
  if (currentFuleAmmount) currentFuleAmmount->text = std::to_string(amount) + "/" + std::to_string(maximum);
  if (fuleBar) fuleBar->SetValueWithoutNotify(static_cast<float>(amount));
  UpdateFuleBarColor();
}

void MenueManager::UpdateFuleBarColor() {
  if (!fuleBar || !fuleBar->fillRect) return;
  auto* fill = fuleBar->fillRect->Owner().GetComponent<ui::ImageView>();
  if (!fill) return;
  const int amount = Fule().GetAmount();
  // The tests run upwards, so each one only sees what the earlier ones let through: up to 3 is
  // red, 4 to 6 yellow, 7 to 10 green. Above 10 the colour stays as it was.
  if (amount <= 3)
    fill->color = glm::vec4(1, 0, 0, 1);
  else if (amount <= 6)
    fill->color = glm::vec4(1, 0.92156863f, 0.015686275f, 1);
  else if (amount <= 10)
    fill->color = glm::vec4(0, 1, 0, 1);
}

}  // namespace game

namespace game {

namespace {

// The reward type as its name in scene data and on the console ("freeCash").
FieldInfo RewardTypeField() {
  FieldInfo f;
  f.name = "rewardType";
  f.typeName = "RewardType";
  // The casts here and in the setter rely on this field being registered for RewardedButton alone.
  f.get = [](const Component& c) {
    return Json(RewardTypeName(static_cast<const RewardedButton&>(c).rewardType));
  };
  // Returns an empty string on success and the error text otherwise. The name is parsed into a
  // local first, so a wrong name or a value that is not a string leaves the button's type
  // unchanged.
  f.set = [](Component& c, const Json& j, const ReferenceResolver&) -> std::string {
    RewardType type{};
    if (j.is_string() && RewardedButton::RewardTypeFromName(j.get<std::string>(), type)) {
      static_cast<RewardedButton&>(c).rewardType = type;
      return {};
    }
    return "expected one of normal, freeCash, freeGold, freeSpin, freeFule, jet, cashX2";
  };
  return f;
}

}  // namespace

// Safe to call repeatedly: the static flag lets only the first call register. The strings are the
// keys by which scene data and other code reach these members, as the hangar does with its
// ad-count button, so changing one breaks whatever refers to it.
void RegisterMainMenuTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterType<MenueManager>("MenueManager")
      .Field("rateUsPannel", &MenueManager::rateUsPannel)
      .Field("totalCash", &MenueManager::totalCash)
      .Field("totalCoins", &MenueManager::totalCoins)
      .Field("totalCashText", &MenueManager::totalCashText)
      .Field("totalCoinsText", &MenueManager::totalCoinsText)
      .Field("currentFuleAmmount", &MenueManager::currentFuleAmmount)
      .Field("fuleTimeLeftText", &MenueManager::fuleTimeLeftText)
      .Field("fuleBar", &MenueManager::fuleBar)
      .Field("notEnoughCashText", &MenueManager::notEnoughCashText)
      .Field("sound", &MenueManager::sound)
      .Field("music", &MenueManager::music)
      .Field("joyStickSelected", &MenueManager::joyStickSelected)
      .Field("gyroSelected", &MenueManager::gyroSelected)
      .Field("isGyro", &MenueManager::isGyro)
      .Field("listner", &MenueManager::listner)
      .Field("urlPrivacy", &MenueManager::urlPrivacy)
      .Field("urlRate", &MenueManager::urlRate)
      .Field("urlMoreGames", &MenueManager::urlMoreGames)
      .Op("OnPlayButton", &MenueManager::OnPlayButton)
      .Op("ShowAccountData", &MenueManager::ShowAccountData)
      .Op("UpdateCash", &MenueManager::UpdateCash)
      .Op("UpdateGold", &MenueManager::UpdateGold)
      .Op("EnoughCash", &MenueManager::EnoughCash)
      .Op("NotEnoughCashBy", &MenueManager::NotEnoughCashBy)
      .Op("EnoughGold", &MenueManager::EnoughGold)
      .Op("EnoughFuel", &MenueManager::EnoughFuel)
      .Op("NotFromLevels", &MenueManager::NotFromLevels)
      .Op("OnJoystickSelection", &MenueManager::OnJoystickSelection)
      .Op("OnGyroSelection", &MenueManager::OnGyroSelection)
      .Op("ShowRewardCash", &MenueManager::ShowRewardCash)
      .Op("ShowRewardCoins", &MenueManager::ShowRewardCoins)
      .Op("ShowRewardSpin", &MenueManager::ShowRewardSpin)
      .Op("ShowRewardedAdFule", &MenueManager::ShowRewardedAdFule)
      .Op("ShowInterstitial", &MenueManager::ShowInterstitial)
      .Op("RequestInst", &MenueManager::RequestInst)
      .Op("RequestRewarded", &MenueManager::RequestRewarded)
      .Op("OpenPrivacyLink", &MenueManager::OpenPrivacyLink)
      .Op("OpenRateUsLink", &MenueManager::OpenRateUsLink)
      .Op("OpenMoreGamesLink", &MenueManager::OpenMoreGamesLink)
      .Op("OnYes", &MenueManager::OnYes)
      .Op("OnNo", &MenueManager::OnNo)
      .Op("PlayButtonClickSound", &MenueManager::PlayButtonClickSound)
      .Op("PlayBackButtonSound", &MenueManager::PlayBackButtonSound)
      .Op("PlayNotEnoughSound", &MenueManager::PlayNotEnoughSound)
      .Op("SetupSettingsData", &MenueManager::SetupSettingsData)
      .Op("OnToggleValueChangedSound", &MenueManager::OnToggleValueChangedSound)
      .Op("OnToggleValueChangedMusic", &MenueManager::OnToggleValueChangedMusic)
      .Op("UpdateFuleBarColor", &MenueManager::UpdateFuleBarColor);

  // Has to come before RewardedButton, which looks this type up as its base.
  RegisterType<TimedReward>("TimedReward")
      .Field("rewardTime", &TimedReward::rewardTime)
      .Field("lastRewardClaim", &TimedReward::lastRewardClaim)
      .Field("timeLeft", &TimedReward::timeLeft)
      .Field("completed", &TimedReward::completed)
      .Field("timeTexts", &TimedReward::timeTexts)
      .Field("progressSlider", &TimedReward::progressSlider)
      .Op("TimeLeft", &TimedReward::TimeLeft)
      .Op("CheckForReward", &TimedReward::CheckForReward)
      .Op("ClaimReward", &TimedReward::ClaimReward);

  // Described by hand instead of through RegisterType, because rewardType is exposed by name
  // through its own getter and setter. The entry must be filled in before it is moved into the
  // registry; the builder then adds the ordinary members to the stored entry.
  TypeInfo button;
  button.name = "RewardedButton";
  button.type = typeid(RewardedButton);
  button.create = [] { return std::unique_ptr<Component>(new RewardedButton()); };
  button.isInstance = [](const Component& c) { return dynamic_cast<const RewardedButton*>(&c) != nullptr; };
  button.base = TypeRegistry::Get().Find(typeid(TimedReward));
  button.fields.push_back(RewardTypeField());
  TypeBuilder<RewardedButton>(TypeRegistry::Get().Add(std::move(button)))
      .Field("adsToReward", &RewardedButton::adsToReward)
      .Field("currentads", &RewardedButton::currentads)
      .Field("rewardString", &RewardedButton::rewardString)
      .Field("adCountTxt", &RewardedButton::adCountTxt)
      .Op("SetupData", &RewardedButton::SetupData)
      .Op("WatchFreeJetAd", &RewardedButton::WatchFreeJetAd)
      .Op("UpdateCount", &RewardedButton::UpdateCount)
      .Op("UpgradeAddCount", &RewardedButton::UpgradeAddCount)
      .Op("OnRewardEarned", &RewardedButton::OnRewardEarned);
}

}  // namespace game
