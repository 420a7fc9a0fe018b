#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/world.h"
#include "platform/data/configured_event.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

#include "state/game_session.h"

namespace game {

// Swaps the one content scene on top of the boot scene behind the loading screen, and records the
// session state once the new scene has loaded. Lives in the boot scene for the whole run.
class CustomSceneManager : public platform::Component {
 public:
  static inline platform::Ref<CustomSceneManager> instance;

  std::string initialScene;
  std::string currentScene;
  std::vector<std::string> loadingHitns;
  platform::Ref<platform::ui::Slider> slider;
  platform::Ref<platform::ui::Text> hintText;
  platform::Ref<platform::SceneObject> Loading;

  // Raised with the scene name when a load begins and when it has finished (main thread).
  static inline platform::Event<std::string> OnSceneStartLoad;
  static inline platform::Event<std::string> OnSceneLoaded;
  platform::ConfiguredEvent OnSceneStart;  // declared for scene data; never raised
  platform::ConfiguredEvent OnSceneLoad;   // raised right after OnSceneLoaded

  static constexpr float kLoadWait = 2.0f;    // seconds the loading screen shows before a load
  static constexpr float kSplashTime = 6.0f;  // seconds on the boot scene before the main menu

  void LoadSceneAsync(const std::string& s, GameSession session);
  bool IsLoading() const { return loading_; }

  // Scene to start in instead of the splash (the --scene flag); empty for a normal start.
  static inline std::string startSceneOverride;

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  platform::Sequence LoadMainMenue();
  platform::Sequence LoadSequence(std::string sceneName, GameSession session);

  std::shared_ptr<platform::LoadOperation> async;
  bool loading_ = false;
};

}  // namespace game
