#include "menu/register_level_hangar_types.h"

#include "platform/data/field_codec.h"

#include "menu/base_panel.h"
#include "menu/chapter_button.h"
#include "menu/level_button.h"
#include "menu/level_selection.h"
#include "menu/register_menu_types.h"
#include "menu/swipe_controller.h"

namespace game {

using platform::Json;
using platform::RegisterType;

namespace {

Json LevelInfoJson(const LevelInfo& info) {
  return Json{{"levelIndex", info.levelIndex},
              {"levelTitle", info.levelTitle},
              {"earnedCash", info.earnedCash},
              {"jetType", platform::Codec<JetType>::ToJson(info.jetType)}};
}

void RegisterLevelSelection() {
  RegisterType<LevelSelection, BasePanel>("LevelSelection")
      .Field("jetSelection", &LevelSelection::jetSelection)
      .Field("chapters", &LevelSelection::chapters)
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

}  // namespace

void RegisterLevelHangarTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  // The panels inherit BasePanel's fields and operations, so it must be registered first.
  RegisterMenuTypes();
  RegisterLevelSelection();
}

}  // namespace game
