#include "scenes/custom_scene_manager.h"

#include "platform/app/app_services.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/data/resources.h"

#include "ads/ads_plugin_script.h"
#include "state/data_handler.h"
#include "state/runtime_resources.h"

namespace game {

using namespace platform;

void CustomSceneManager::OnCreate() {
  instance = this;
}

void CustomSceneManager::OnStart() {
  if (!startSceneOverride.empty()) {
    const GameSession session = startSceneOverride == initialScene      ? GameSession::MainMenu
                                : startSceneOverride == "Envoirnment_a" ? GameSession::Story
                                                                        : GameSession::FreeRoam;
    LoadSceneAsync(startSceneOverride, session);
    return;
  }
  StartSequence(LoadMainMenue());
}

Sequence CustomSceneManager::LoadMainMenue() {
  co_await Wait(kSplashTime);
  LoadSceneAsync(initialScene, GameSession::MainMenu);
  if (AdsPluginScript* ads = AdsPluginScript::instance.Get()) ads->LoadAd();
}

void CustomSceneManager::LoadSceneAsync(const std::string& s, GameSession session) {
  // A second request while one runs (a double tap on a HUD button) would unload the scene being
  // loaded and pay or spend twice: the first request wins.
  if (loading_) {
    log::Info("scene load of " + currentScene + " in progress; ignoring the request for " + s);
    return;
  }
  if (loadingHitns.empty()) return;
  const int pick = random::Range(0, static_cast<int>(loadingHitns.size()));
  if (hintText) hintText->text = loadingHitns[static_cast<std::size_t>(pick)];
  if (!currentScene.empty())
    if (Scene* old = World::Current().FindScene(currentScene)) World::Current().UnloadScene(*old);
  currentScene = s;
  loading_ = true;
  StartSequence(LoadSequence(s, session));
}

Sequence CustomSceneManager::LoadSequence(std::string sceneName, GameSession session) {
  if (slider) slider->SetValue(0);
  if (OnSceneStartLoad.HasListeners()) OnSceneStartLoad.Invoke(sceneName);
  if (Loading) Loading->SetActive(true);
  co_await Wait(kLoadWait);

  if (DataHandler::instance) DataHandler::instance->currentSession = GameSession::Loading;
  async = World::Current().LoadSceneAsync(sceneName);
  while (!async->isDone) {
    if (slider) slider->SetValue(async->progress);
    co_await NextFrame();
  }
  loading_ = false;
  if (async->failed) {
    // The world has said why. Fall back to the main menu rather than leave the player on a
    // loading screen; if the menu itself is broken there is nothing better to show.
    currentScene.clear();
    if (Loading) Loading->SetActive(false);
    if (sceneName != initialScene && !initialScene.empty()) {
      LoadSceneAsync(initialScene, GameSession::MainMenu);
    } else {
      // Without the main menu there is no working scene to return to: end the run (the load's
      // error line has said why) rather than leave the player on the boot scene.
      log::Info("the game cannot go on without its main menu scene " + sceneName + "; quitting");
      app::Quit();
    }
    co_return;
  }
  if (slider) slider->SetValue(1);
  if (OnSceneLoaded.HasListeners()) OnSceneLoaded.Invoke(sceneName);
  OnSceneLoad.Invoke();
  if (Loading) Loading->SetActive(false);
  if (DataHandler::instance) DataHandler::instance->currentSession = session;
  if (session == GameSession::MainMenu) RuntimeResources::Release();
  if (Scene* loaded = World::Current().FindScene(sceneName)) World::Current().SetActiveScene(*loaded);
  // Light probes, unused assets and caches have nothing to rebuild or free in this engine: content
  // is owned by scenes and released with them.
}

}  // namespace game
