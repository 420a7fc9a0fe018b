#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/core/scene.h"

namespace platform {

struct TypeInfo;

// Physics backend as the frame loop sees it.
class PhysicsService {
 public:
  virtual ~PhysicsService() = default;
  // Advances the simulation by `seconds` (one fixed step).
  virtual void Step(float seconds) = 0;
  // Delivers the trigger enters and exits collected during the last step, de-duplicated.
  virtual void DeliverContacts() = 0;
};

// Points in the frame where platform services run (see frame order in world.cpp).
enum class FrameStage {
  Input,           // window events or script commands, before time advances
  AfterSequences,  // tweens, then ad SDK callbacks queued for the main thread
  AfterLateFrame,  // camera system
  Audio,           // audio listener and channels
  Render,          // 3D scene, image effects, UI
  EndOfFrame,      // after destroys and scene loads (preference flush, stats)
};

// Builds one scene from its data over several frames.
class SceneBuild {
 public:
  virtual ~SceneBuild() = default;
  // Does a slice of the work into `scene` (not yet live). False on an error (see Error()).
  virtual bool Step(Scene& scene) = 0;
  virtual bool Finished() const = 0;
  virtual float Progress() const = 0;  // 0..1
  virtual const std::string& Error() const = 0;
};
// Finds a scene's data by name; returns nullptr and sets `error` when there is none.
using SceneSource = std::function<std::unique_ptr<SceneBuild>(const std::string& name, std::string* error)>;

// Handle of a background scene load.
struct LoadOperation {
  std::string sceneName;
  float progress = 0;  // 0..1
  bool isDone = false;
  bool failed = false;
  std::string error;
};

// Timing figures of the last frame, for `stats` and the overlay.
struct FrameTimings {
  double updateMs = 0;
  double physicsMs = 0;
  double renderMs = 0;
  int physicsSteps = 0;
};

// The engine's world: loaded scenes, the live component lists and the frame order. One world is
// current at a time (the app's, or a test's).
class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World& Current();
  static bool HasCurrent();

  // Scenes.
  Scene& CreateScene(std::string name);  // empty, live, added to the loaded scenes
  Scene* FindScene(std::string_view name) const;
  const std::vector<std::unique_ptr<Scene>>& LoadedScenes() const { return scenes_; }
  Scene& PersistentScene() { return *persistent_; }
  Scene* ActiveScene() const { return active_; }
  void SetActiveScene(Scene& scene) { active_ = &scene; }
  // Stops every hook of the scene now; its objects are freed at the end of the frame.
  void UnloadScene(Scene& scene);
  // Starts building a scene from the scene source; it goes live, all at once, when built.
  std::shared_ptr<LoadOperation> LoadSceneAsync(const std::string& name);
  // Builds and makes live a scene within this call. nullptr (and an error line) on failure.
  Scene* LoadSceneNow(const std::string& name);
  void SetSceneSource(SceneSource source) { sceneSource_ = std::move(source); }
  bool LoadsInProgress() const { return !loads_.empty(); }

  // Objects.
  void Destroy(SceneObject& object);
  void Destroy(Component& component);
  void DontDestroyOnLoad(SceneObject& object);
  // Takes a detached tree into `parent`, or as a root of the active scene; its hooks start now.
  SceneObject& Attach(std::unique_ptr<SceneObject> tree, SceneObject* parent = nullptr);

  // First live, enabled component of a type, in the order components became live.
  template <class T>
  T* FindObjectOfType() const {
    for (Component* c : live_)
      if (c)
        if (T* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
  }
  Component* FindComponentOfType(const TypeInfo& type) const;
  // Object by path "Root/Child" in any loaded scene (persistent scene first).
  SceneObject* FindObject(std::string_view path) const;

  // Frame.
  void RunFrame(float frameSeconds);
  void SetPhysics(PhysicsService* physics) { physics_ = physics; }
  using StageToken = std::uint64_t;
  StageToken AddStage(FrameStage stage, std::function<void()> fn);
  void RemoveStage(StageToken token);
  void SetMaxPhysicsStepsPerFrame(int n) { maxStepsPerFrame_ = n; }
  const FrameTimings& LastFrameTimings() const { return timings_; }
  void BroadcastAppPause(bool paused);

  // Counts for leak checks in tests.
  std::size_t LiveComponentCount() const;

  // Called by scene objects and components when their state changes.
  void ApplyComponentState(Component& c);
  void ForgetComponent(Component& c);
  void AddSequenceOwner(Component& c);

 private:
  struct Load {
    std::shared_ptr<LoadOperation> op;
    std::unique_ptr<SceneBuild> build;
    std::unique_ptr<Scene> scene;
  };
  struct StageEntry {
    StageToken token;
    FrameStage stage;
    std::function<void()> fn;
  };

  void RunStage(FrameStage stage);
  void RunPhysics();
  void RunStarts();
  void ProcessDestroys();
  void ProcessLoads();
  void FinishUnloads();
  void Compact();
  void DestroyNow(SceneObject& object);
  void DisableTree(SceneObject& object);
  void NotifyDestroyedTree(SceneObject& object);
  void GoLive(Scene& scene);
  void RefreshRoots(Scene& scene);

  std::unique_ptr<Scene> persistentOwner_;
  Scene* persistent_ = nullptr;
  std::vector<std::unique_ptr<Scene>> scenes_;
  std::vector<std::unique_ptr<Scene>> unloading_;
  Scene* active_ = nullptr;
  std::vector<Load> loads_;
  SceneSource sceneSource_;

  std::vector<Component*> live_;
  std::vector<Component*> pendingStart_;
  std::vector<Component*> sequenceOwners_;
  std::vector<ObjectId> destroyObjects_;
  std::vector<ObjectId> destroyComponents_;
  int iterating_ = 0;

  std::vector<std::unique_ptr<StageEntry>> stages_;
  int runningStages_ = 0;
  StageToken nextStageToken_ = 0;
  PhysicsService* physics_ = nullptr;
  double accumulator_ = 0;
  int maxStepsPerFrame_ = 64;
  FrameTimings timings_;
};

// Shorthands for game code.
inline void Destroy(SceneObject& o) {
  World::Current().Destroy(o);
}
inline void Destroy(Component& c) {
  World::Current().Destroy(c);
}
inline void DontDestroyOnLoad(SceneObject& o) {
  World::Current().DontDestroyOnLoad(o);
}

// The reflection record of a C++ type, if registered (defined by the reflection registry).
const TypeInfo* FindTypeInfo(const std::type_info& type);

}  // namespace platform
