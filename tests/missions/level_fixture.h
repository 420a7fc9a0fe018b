#pragma once

#include <string>

#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/data/reflection.h"

#include "../support/game_fixture.h"
#include "flight/simple_air_plane_controller.h"
#include "missions/game_manager.h"
#include "state/data_handler.h"

// The gameplay scene started on a chosen level, as the menus leave the save before they load it.
class LevelFixture : public GameFixture {
 public:
  // A registered field of the first component of `type` on `o`, as scene data would write it.
  static platform::Json Field(const platform::SceneObject& o, const char* type, const char* field) {
    const platform::TypeInfo* t = platform::TypeRegistry::Get().Find(type);
    if (!t) return nullptr;
    for (const auto& c : o.Components())
      if (t->isInstance(*c)) {
        if (const platform::FieldInfo* f = t->FindField(field)) return f->get(*c);
      }
    return nullptr;
  }

 protected:
  game::DataHandler* handler = nullptr;
  platform::Scene* level = nullptr;

  void SetUp() override {
    GameFixture::SetUp();
    platform::Time::Reset();
    handler = world.CreateScene("Boot").CreateObject("DataHandler").AddComponent<game::DataHandler>();
  }

  // Chapter and level from 0. False when the scene did not load.
  bool StartLevel(int chapter, int levelIndex, int jet = 0) {
    handler->data->selectedChapterIndex = chapter;
    handler->data->selectedLevelIndex = levelIndex;
    handler->data->selectedJetIndex = jet;
    handler->Save();
    handler->Load();
    level = world.LoadSceneNow("Envoirnment_a");
    if (!level) return false;
    world.SetActiveScene(*level);
    Frames(2);
    FinishIntro();
    return game::GameManager::instance && game::GameManager::instance->playerJet;
  }

  // Runs frames until the level's intro cut-scene (if any) has switched its rig off and the mission
  // has set itself up again: the state a player confirms the briefing in.
  void FinishIntro() {
    game::GameManager* session = game::GameManager::instance.Get();
    platform::SceneObject* mission = session ? session->theLevel.Get() : nullptr;
    platform::SceneObject* rig = mission ? mission->Find("Intro") : nullptr;
    for (int guard = 0; rig && rig->ActiveSelf() && guard < 60 * 60; ++guard)
      world.RunFrame(1.0f / 60.0f);
  }

  game::SimpleAirPlaneController& PlayerJet() { return *game::GameManager::instance->playerJet; }

  // Runs frames until `seconds` of scaled game time have passed.
  void GameSeconds(float seconds) {
    float t = 0;
    for (int guard = 0; t < seconds && guard < 1000000; ++guard) {
      world.RunFrame(1.0f / 60.0f);
      t += platform::Time::DeltaTime();
    }
  }

  const game::LevelData& SavedLevel(int chapter, int levelIndex) const {
    return *(*(*handler->data->chapters)[chapter]->c_levels)[levelIndex];
  }
};
