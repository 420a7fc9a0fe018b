/*
 * Describes the level selection and hangar components to the reflection registry, so their fields,
 * computed properties and operations can be reached by string name. RegisterLevelHangarTypes is
 * the entry point: it registers the menu types, then runs the two file-local helpers. Fields and
 * operations pair a string with a member pointer, so renaming a member breaks the build here,
 * while changing a string compiles and silently changes the name that lookups must use.
 */
#include "menu/register_level_hangar_types.h"

#include "platform/data/field_codec.h"

#include "menu/base_panel.h"
#include "menu/chapter_button.h"
#include "menu/jet_selection.h"
#include "menu/jet_selection_button.h"
#include "menu/level_button.h"
#include "menu/level_selection.h"
#include "menu/register_menu_types.h"
#include "menu/swipe_controller.h"
#include "menu/swipe_jets.h"

namespace game {

using platform::Json;
using platform::RegisterType;

namespace {

// Copies the struct into JSON member by member, so a member added to LevelInfo stays out of the
// result until it is listed here. jetType goes through its codec, which keeps the choice of its
// JSON form in one place.
Json LevelInfoJson(const LevelInfo& info) {
  return Json{{"levelIndex", info.levelIndex},
              {"levelTitle", info.levelTitle},
              {"earnedCash", info.earnedCash},
              {"jetType", platform::Codec<JetType>::ToJson(info.jetType)}};
}

// Open and Close repeat names that BasePanel also registers, this time bound through
// LevelSelection. levelInfo is a property computed on read: the lambda builds fresh JSON, so
// editing the returned value leaves the panel's own levelInfo unchanged.
void RegisterLevelSelection() {
  RegisterType<LevelSelection, BasePanel>("LevelSelection")
      .Field("jetSelection", &LevelSelection::jetSelection)
      .Field("chapters", &LevelSelection::chapters)
      .Field("backButton", &LevelSelection::backButton)
      .Property("levelInfo", [](LevelSelection& p) { return LevelInfoJson(p.levelInfo); })
      .Op("Open", &LevelSelection::Open)
      .Op("Close", &LevelSelection::Close)
      .Op("ChangeChapter", &LevelSelection::ChangeChapter);
  RegisterType<ChapterButton>("ChapterButton")
      .Field("levelButtons", &ChapterButton::levelButtons)
      .Field("lockSprite", &ChapterButton::lockSprite);
  RegisterType<LevelButton>("LevelButton")
      .Field("stars", &LevelButton::stars)
      .Field("lockSprite", &LevelButton::lockSprite)
      .Field("missionRewardText", &LevelButton::missionRewardText)
      .Field("levelScore", &LevelButton::levelScore)
      .Field("btn", &LevelButton::btn)
      .Field("levelIndex", &LevelButton::levelIndex)
      .Field("thisChapterIndex", &LevelButton::thisChapterIndex)
      .Op("OnButtonClick", &LevelButton::OnButtonClick);
  // Names follow the members' exact spelling and case, so Pos and targetPos are separate entries
  // and a lookup must keep the capital.
  RegisterType<SwipeController>("SwipeController")
      .Field("maxPage", &SwipeController::maxPage)
      .Field("currentPage", &SwipeController::currentPage)
      .Field("targetPos", &SwipeController::targetPos)
      .Field("pageStep", &SwipeController::pageStep)
      .Field("levelPagesRect", &SwipeController::levelPagesRect)
      .Field("tweenTime", &SwipeController::tweenTime)
      .Field("tweenType", &SwipeController::tweenType)
      .Field("dragThreshold", &SwipeController::dragThreshold)
      .Field("barImage", &SwipeController::barImage)
      .Field("barClosed", &SwipeController::barClosed)
      .Field("barOpen", &SwipeController::barOpen)
      .Field("barClosedColor", &SwipeController::barClosedColor)
      .Field("barOpenColor", &SwipeController::barOpenColor)
      .Field("Pos", &SwipeController::Pos)
      .Op("Next", &SwipeController::Next)
      .Op("Previous", &SwipeController::Previous)
      .Op("BarToOpen", &SwipeController::BarToOpen);
}

// The strings repeat the members' spelling, as in selectJetButtton and selectedJet_Index, and code
// or data that uses these names has to match them letter for letter.
void RegisterHangar() {
  RegisterType<JetSelection, BasePanel>("JetSelection")
      .Field("jetButton", &JetSelection::jetButton)
      .Field("jets", &JetSelection::jets)
      .Property("jetData",
                [](JetSelection& p) {
                  // jetData can be null, so it is tested before use and a missing jet reads as
                  // JSON null rather than an object of defaults. A jet without a name still yields
                  // an object: unlocked true, bought false and jetNumber 2 give jetName "" beside
                  // those three values.
                  return p.jetData ? Json{{"jetName", p.jetData->jetName.value_or("")},
                                          {"unlocked", p.jetData->unlocked},
                                          {"bought", p.jetData->bought},
                                          {"jetNumber", p.jetData->jetNumber}}
                                   : Json(nullptr);
                })
      .Field("selectedJet_Index", &JetSelection::selectedJet_Index)
      .Field("selectJetButtton", &JetSelection::selectJetButtton)
      .Field("playButton", &JetSelection::playButton)
      .Field("getJetButton", &JetSelection::getJetButton)
      .Field("getJetByAdButton", &JetSelection::getJetByAdButton)
      .Field("cashInHand", &JetSelection::cashInHand)
      .Field("currentSelected", &JetSelection::currentSelected)
      .Field("buyWithAdBtn", &JetSelection::buyWithAdBtn)
      .Field("backButton", &JetSelection::backButton)
      .Op("Open", &JetSelection::Open)
      .Op("Close", &JetSelection::Close)
      .Op("SelectJet", &JetSelection::SelectJet)
      .Op("PurchaseJet", &JetSelection::PurchaseJet);
  RegisterType<JetSelectionButton>("JetSelectionButton")
      .Field("jetName", &JetSelectionButton::jetName)
      .Field("priceText", &JetSelectionButton::priceText)
      .Field("titleText", &JetSelectionButton::titleText)
      .Field("priceTag", &JetSelectionButton::priceTag)
      .Field("lockImg", &JetSelectionButton::lockImg)
      .Field("owned", &JetSelectionButton::owned)
      .Field("selectionSprite", &JetSelectionButton::selectionSprite)
      .Field("button", &JetSelectionButton::button)
      .Field("jetIndex", &JetSelectionButton::jetIndex)
      .Field("jetType", &JetSelectionButton::jetType);
  RegisterType<SwipeJets>("SwipeJets")
      .Field("scrollBar", &SwipeJets::scrollBar)
      .Field("scroll_pos", &SwipeJets::scroll_pos)
      .Field("pos", &SwipeJets::pos);
}

}  // namespace

// Safe to call repeatedly: the flag lets the first call through and later ones return before
// touching the registry.
void RegisterLevelHangarTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  // The panels inherit BasePanel's fields and operations, so it must be registered first.
  RegisterMenuTypes();
  // The helpers have no guard of their own and would register the same types again if called
  // twice, so they belong behind the flag above.
  RegisterLevelSelection();
  RegisterHangar();
}

}  // namespace game
