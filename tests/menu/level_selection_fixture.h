/*
 * Puts a data handler into the menu scene and, when a test calls Build, grows a small level
 * selection under the canvas with the references between its parts set by hand. A test edits the
 * save through Save, SavedLevel and SavedChapter after SetUp, then calls Build and runs a frame,
 * and from there drives the buttons, the swipe area or the panel stack. The pointers kept here own
 * nothing; they lead into objects of the scene.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/screen.h"
#include "platform/ui/text.h"

#include "menu/base_panel.h"
#include "menu/chapter_button.h"
#include "menu/level_button.h"
#include "menu/level_selection.h"
#include "menu/menu_pannel.h"
#include "menu/swipe_controller.h"
#include "menu_fixture.h"
#include "state/data_handler.h"

// A level selection built in code: three chapter pages of three level buttons each, a strip, a page
// bar, the menu's panel stack and a stand-in hangar panel.
class LevelSelectionFixture : public MenuFixture {
 protected:
  game::DataHandler* handler = nullptr;
  game::MenuPannel* stack = nullptr;
  game::BasePanel* hangar = nullptr;
  game::LevelSelection* levels = nullptr;
  game::SwipeController* swipe = nullptr;
  platform::SceneObject* strip = nullptr;
  std::vector<std::vector<game::LevelButton*>> buttons;  // [chapter][level]
  std::vector<game::ChapterButton*> pages;

  static constexpr int kPages = 3;
  static constexpr int kLevels = 3;
  // Negative because the strip moves left to bring later pages into view: the third page rests at
  // x = 2 * -1000 = -2000.
  static constexpr float kPageStep = -1000.0f;

  void SetUp() override {
    MenuFixture::SetUp();
    // The event is static, so it is emptied before this test's panel exists; subscribers of an
    // earlier test would otherwise still be called.
    game::SwipeController::OnPageChanged.Clear();
    platform::ui::SetScreenSize({1080.0f, 720.0f});
    handler = scene->CreateObject("DataHandler").AddComponent<game::DataHandler>();
  }

  game::GameData& Save() { return *handler->data; }
  // Both indices count from zero and match buttons[c][l], so SavedLevel(0, 2) is the data behind
  // the third button of the first page.
  game::LevelData& SavedLevel(int c, int l) {
    return *(*(*Save().chapters)[static_cast<std::size_t>(c)]->c_levels)[static_cast<std::size_t>(l)];
  }
  game::ChapterData& SavedChapter(int c) { return *(*Save().chapters)[static_cast<std::size_t>(c)]; }

  // Builds the panel; its first frame runs with the next Frames call.
  void Build() {
    stack = Widget("MainPanel").AddComponent<game::MenuPannel>();
    hangar = Widget("Hangar").AddComponent<game::BasePanel>();
    platform::SceneObject& panel = Widget("Levels");
    levels = panel.AddComponent<game::LevelSelection>();
    levels->jetSelection = hangar;
    platform::SceneObject& area = panel.CreateChild("SwipeArea");
    area.AddComponent<platform::ui::RectLayout>();
    swipe = area.AddComponent<game::SwipeController>();
    strip = &area.CreateChild("Strip");
    swipe->levelPagesRect = strip->AddComponent<platform::ui::RectLayout>();
    swipe->maxPage = kPages;
    swipe->pageStep = {kPageStep, 0, 0};
    swipe->tweenTime = 0.2f;
    for (int c = 0; c < kPages; ++c) {
      swipe->Pos.push_back({kPageStep * static_cast<float>(c), 0, 0});
      swipe->barImage.emplace_back(
          panel.CreateChild("Bar" + std::to_string(c)).AddComponent<platform::ui::ImageView>());
      platform::SceneObject& page = strip->CreateChild("Chapter" + std::to_string(c));
      auto* chapter = page.AddComponent<game::ChapterButton>();
      chapter->lockSprite = &page.CreateChild("Lock");
      pages.push_back(chapter);
      levels->chapters.emplace_back(chapter);
      buttons.emplace_back();
      for (int l = 0; l < kLevels; ++l) {
        platform::SceneObject& b = page.CreateChild("Level" + std::to_string(l));
        b.AddComponent<platform::ui::Button>();
        auto* level = b.AddComponent<game::LevelButton>();
        level->levelIndex = l;
        // Must agree with the page the button sits on, because a tap selects this chapter together
        // with the level.
        level->thisChapterIndex = c;
        level->lockSprite = &b.CreateChild("Lock");
        level->missionRewardText = b.CreateChild("Reward").AddComponent<platform::ui::Text>();
        for (int s = 0; s < 3; ++s)
          level->stars.emplace_back(&b.CreateChild("Star" + std::to_string(s)));
        chapter->levelButtons.emplace_back(level);
        buttons.back().push_back(level);
      }
    }
    // The main panel is the first entry, so opening the levels and then the hangar leaves three
    // panels in the queue.
    stack->panelQueue.emplace_back(stack);
  }

  // Reads each icon's own active flag in icon order; two earned stars give {true, true, false}.
  static std::vector<bool> StarsShown(const game::LevelButton& b) {
    std::vector<bool> shown;
    for (const auto& s : b.stars)
      shown.push_back(s->ActiveSelf());
    return shown;
  }
};
