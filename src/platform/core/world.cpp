#include "platform/core/world.h"

#include <algorithm>
#include <cassert>
#include <chrono>

#include "platform/core/log.h"
#include "platform/core/time.h"

// The frame, in order (World::RunFrame):
//   1. Input stage: window events or the script's next commands.
//   2. Time: deltaTime = min(frame time, MaximumDeltaTime) * timeScale.
//   3. Physics: while the accumulator of scaled time holds a whole step (capped per frame): every
//      OnPhysicsStep, the physics world steps by fixedDeltaTime, then trigger enters and exits.
//   4. OnStart of components new since the last frame, OnFrame, timed sequences, the tween stage,
//      OnLateFrame, the camera stage, the audio stage.
//   5. Render stage: 3D scene, the camera's image effects, UI.
//   6. End of frame: deferred destroys, scene unloads, finished scene loads go live; end-of-frame stage.
namespace platform {
namespace {

World* gCurrent = nullptr;

using Clock = std::chrono::steady_clock;
double MsSince(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

template <class T>
void NullOut(std::vector<T*>& v, T* p) {
  for (auto& e : v)
    if (e == p) e = nullptr;
}

}  // namespace

World::World() {
  assert(!gCurrent && "only one world may be current");
  gCurrent = this;
  Time::Reset();
  persistentOwner_ = std::make_unique<Scene>("DontDestroyOnLoad");
  persistent_ = persistentOwner_.get();
  persistent_->live_ = true;
}

World::~World() {
  // Tear down with hooks quiet: OnDisable/OnDestroyed of a dying world would reach dead services.
  live_.clear();
  pendingStart_.clear();
  sequenceOwners_.clear();
  loads_.clear();
  unloading_.clear();
  scenes_.clear();
  persistentOwner_.reset();
  gCurrent = nullptr;
}

World& World::Current() {
  assert(gCurrent && "no current world");
  return *gCurrent;
}
bool World::HasCurrent() {
  return gCurrent != nullptr;
}

Scene& World::CreateScene(std::string name) {
  scenes_.push_back(std::make_unique<Scene>(std::move(name)));
  Scene& s = *scenes_.back();
  s.live_ = true;
  if (!active_) active_ = &s;
  return s;
}

Scene* World::FindScene(std::string_view name) const {
  if (persistent_->Name() == name) return persistent_;
  for (const auto& s : scenes_)
    if (s->Name() == name) return s.get();
  return nullptr;
}

void World::UnloadScene(Scene& scene) {
  if (&scene == persistent_ || scene.unloading_) return;
  auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s.get() == &scene; });
  if (it == scenes_.end()) return;
  scene.unloading_ = true;
  scene.live_ = false;
  RefreshRoots(scene);
  unloading_.push_back(std::move(*it));
  scenes_.erase(it);
  if (active_ == &scene) active_ = scenes_.empty() ? nullptr : scenes_.front().get();
}

std::shared_ptr<LoadOperation> World::LoadSceneAsync(const std::string& name) {
  auto op = std::make_shared<LoadOperation>();
  op->sceneName = name;
  std::string error;
  std::unique_ptr<SceneBuild> build = sceneSource_ ? sceneSource_(name, &error) : nullptr;
  if (!build) {
    op->failed = op->isDone = true;
    op->error = error.empty() ? "no scene named \"" + name + "\"" : error;
    log::Error("cannot load scene " + name + ": " + op->error);
    return op;
  }
  loads_.push_back({op, std::move(build), std::make_unique<Scene>(name)});
  return op;
}

Scene* World::LoadSceneNow(const std::string& name) {
  auto op = LoadSceneAsync(name);
  while (!op->isDone)
    ProcessLoads();
  if (op->failed) return nullptr;
  return FindScene(name);
}

void World::ProcessLoads() {
  for (std::size_t i = 0; i < loads_.size();) {
    Load& l = loads_[i];
    const bool ok = l.build->Step(*l.scene);
    if (!ok) {
      l.op->failed = l.op->isDone = true;
      l.op->error = l.build->Error();
      log::Error("cannot load scene " + l.op->sceneName + ": " + l.op->error);
      loads_.erase(loads_.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    // Keep a margin below 1 until the scene is live, as the load bar should never claim done early.
    l.op->progress = std::min(0.9f, l.build->Progress() * 0.9f);
    if (l.build->Finished()) {
      auto op = l.op;
      std::unique_ptr<Scene> scene = std::move(l.scene);
      loads_.erase(loads_.begin() + static_cast<std::ptrdiff_t>(i));
      Scene& s = *scene;
      scenes_.push_back(std::move(scene));
      GoLive(s);
      op->progress = 1;
      op->isDone = true;
      continue;
    }
    ++i;
  }
}

void World::GoLive(Scene& scene) {
  scene.live_ = true;
  RefreshRoots(scene);
}

void World::RefreshRoots(Scene& scene) {
  // A hook may move a root to the persistent scene or destroy one: walk a snapshot of ids.
  std::vector<ObjectId> roots;
  roots.reserve(scene.roots_.size());
  for (const auto& r : scene.roots_)
    roots.push_back(r->Id());
  for (ObjectId id : roots)
    if (auto* root = static_cast<SceneObject*>(Object::Resolve(id))) root->RefreshActivation();
}

void World::Destroy(SceneObject& object) {
  if (object.destroyPending_) return;
  object.destroyPending_ = true;
  destroyObjects_.push_back(object.Id());
}

void World::Destroy(Component& component) {
  if (component.destroyPending_) return;
  component.destroyPending_ = true;
  destroyComponents_.push_back(component.Id());
}

void World::DontDestroyOnLoad(SceneObject& object) {
  if (object.parent_) {
    log::Error("only root objects can survive scene changes: " + object.Path());
    return;
  }
  if (!object.scene_ || object.scene_ == persistent_) return;
  std::unique_ptr<SceneObject> owned = object.scene_->ReleaseRoot(object);
  if (owned) persistent_->AdoptRoot(std::move(owned));
}

SceneObject& World::Attach(std::unique_ptr<SceneObject> tree, SceneObject* parent) {
  SceneObject& ref = *tree;
  (void)ref;
  if (parent) return parent->AdoptChild(std::move(tree));
  Scene* target = active_ ? active_ : persistent_;
  return target->AdoptRoot(std::move(tree));
}

SceneObject* World::FindObject(std::string_view path) const {
  if (SceneObject* o = persistent_->Find(path)) return o;
  for (const auto& s : scenes_)
    if (SceneObject* o = s->Find(path)) return o;
  return nullptr;
}

World::StageToken World::AddStage(FrameStage stage, std::function<void()> fn) {
  stages_.push_back(std::make_unique<StageEntry>(StageEntry{++nextStageToken_, stage, std::move(fn)}));
  return nextStageToken_;
}

void World::RemoveStage(StageToken token) {
  // Entries are heap-held and only marked here, so a stage may add or remove stages while it runs.
  for (auto& e : stages_)
    if (e->token == token) e->token = 0;
  if (runningStages_ == 0) std::erase_if(stages_, [](const auto& e) { return e->token == 0; });
}

void World::RunStage(FrameStage stage) {
  ++runningStages_;
  for (std::size_t i = 0; i < stages_.size(); ++i) {
    StageEntry* e = stages_[i].get();
    if (e->token != 0 && e->stage == stage) e->fn();
  }
  if (--runningStages_ == 0) std::erase_if(stages_, [](const auto& e) { return e->token == 0; });
}

void World::ApplyComponentState(Component& c) {
  SceneObject& o = *c.owner_;
  if (o.activeInHierarchy_ && !c.created_) {
    c.created_ = true;
    c.OnCreate();
  }
  const bool want = o.activeInHierarchy_ && c.enabled_;
  if (want && !c.live_) {
    c.live_ = true;
    live_.push_back(&c);
    if (!c.started_) pendingStart_.push_back(&c);
    c.OnEnable();
  } else if (!want && c.live_) {
    c.live_ = false;
    NullOut(live_, &c);
    NullOut(pendingStart_, &c);
    c.OnDisable();
  }
  if (!o.activeInHierarchy_) c.StopAllSequences();
}

void World::ForgetComponent(Component& c) {
  NullOut(live_, &c);
  NullOut(pendingStart_, &c);
  NullOut(sequenceOwners_, &c);
}

void World::AddSequenceOwner(Component& c) {
  c.inSequenceList_ = true;
  sequenceOwners_.push_back(&c);
}

void World::BroadcastAppPause(bool paused) {
  const std::size_t n = live_.size();
  for (std::size_t i = 0; i < n; ++i)
    if (Component* c = live_[i]) c->OnAppPause(paused);
}

std::size_t World::LiveComponentCount() const {
  return static_cast<std::size_t>(std::count_if(live_.begin(), live_.end(), [](Component* c) { return c; }));
}

void World::RunPhysics() {
  const float step = Time::fixedDeltaTime_;
  int steps = 0;
  if (step > 0) {
    accumulator_ += Time::deltaTime_;
    // A small tolerance so that a frame of exactly N steps runs N, not N-1, despite rounding.
    const double eps = step * 1e-4;
    while (accumulator_ + eps >= step && steps < maxStepsPerFrame_) {
      Time::inPhysicsStep_ = true;
      const std::size_t n = live_.size();
      for (std::size_t i = 0; i < n; ++i)
        if (Component* c = live_[i]) c->OnPhysicsStep();
      if (physics_) physics_->Step(step);
      Time::inPhysicsStep_ = false;
      if (physics_) physics_->DeliverContacts();
      accumulator_ -= step;
      ++steps;
    }
    if (steps == maxStepsPerFrame_ && accumulator_ > step) accumulator_ = 0;  // drop a backlog, don't spiral
    if (accumulator_ < 0) accumulator_ = 0;
  }
  timings_.physicsSteps = steps;
}

void World::RunStarts() {
  // Components that become live during a start run theirs next frame.
  const std::size_t n = pendingStart_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = pendingStart_[i];
    if (!c) continue;
    pendingStart_[i] = nullptr;
    if (!c->live_ || c->started_) continue;
    c->started_ = true;
    c->OnStart();
  }
  std::erase(pendingStart_, nullptr);
}

void World::RunFrame(float frameSeconds) {
  const auto frameStart = Clock::now();
  RunStage(FrameStage::Input);

  const float raw = std::clamp(frameSeconds, 0.0f, Time::maximumDeltaTime_);
  Time::unscaledDeltaTime_ = raw;
  Time::unscaledTime_ += raw;
  Time::deltaTime_ = raw * Time::timeScale_;
  Time::time_ += Time::deltaTime_;
  ++Time::frameCount_;

  ++iterating_;
  const auto physicsStart = Clock::now();
  RunPhysics();
  timings_.physicsMs = MsSince(physicsStart);

  RunStarts();
  {
    const std::size_t n = live_.size();
    for (std::size_t i = 0; i < n; ++i)
      if (Component* c = live_[i]; c && c->started_) c->OnFrame();
  }
  {
    const std::size_t n = sequenceOwners_.size();
    for (std::size_t i = 0; i < n; ++i) {
      Component* c = sequenceOwners_[i];
      if (c && c->owner_->ActiveInHierarchy()) c->TickSequences();
    }
  }
  RunStage(FrameStage::AfterSequences);
  {
    const std::size_t n = live_.size();
    for (std::size_t i = 0; i < n; ++i)
      if (Component* c = live_[i]; c && c->started_) c->OnLateFrame();
  }
  RunStage(FrameStage::AfterLateFrame);
  RunStage(FrameStage::Audio);
  --iterating_;
  timings_.updateMs = MsSince(frameStart) - timings_.physicsMs;

  const auto renderStart = Clock::now();
  RunStage(FrameStage::Render);
  timings_.renderMs = MsSince(renderStart);

  ProcessDestroys();
  FinishUnloads();
  ProcessLoads();
  Compact();
  RunStage(FrameStage::EndOfFrame);
}

void World::DisableTree(SceneObject& object) {
  // Deactivate without touching activeSelf, so OnDisable runs for everything that is live.
  const bool wasActive = object.activeSelf_;
  object.activeSelf_ = false;
  object.RefreshActivation();
  object.activeSelf_ = wasActive;
}

void World::NotifyDestroyedTree(SceneObject& object) {
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    c.StopAllSequences();
    if (c.created_) c.OnDestroyed();
  }
  for (std::size_t i = 0; i < object.children_.size(); ++i)
    NotifyDestroyedTree(*object.children_[i]);
}

void World::DestroyNow(SceneObject& object) {
  DisableTree(object);
  NotifyDestroyedTree(object);
  if (object.parent_) {
    auto& siblings = object.parent_->children_;
    std::erase_if(siblings, [&](const auto& c) { return c.get() == &object; });
  } else if (object.scene_) {
    object.scene_->ReleaseRoot(object).reset();
  }
}

void World::ProcessDestroys() {
  // Ids, not pointers: a hook run here may destroy more, and a tree freed here takes its descendants.
  // Destroys requested by the OnDisable/OnDestroyed hooks run here are handled in the same pass.
  for (std::size_t i = 0; i < destroyComponents_.size(); ++i) {
    auto* c = static_cast<Component*>(Object::Resolve(destroyComponents_[i]));
    if (!c) continue;
    SceneObject& o = *c->owner_;
    if (o.destroyPending_) continue;  // goes with its object
    if (c->live_) {
      c->live_ = false;
      NullOut(live_, c);
      NullOut(pendingStart_, c);
      c->OnDisable();
    }
    c->StopAllSequences();
    if (c->created_) c->OnDestroyed();
    std::erase_if(o.components_, [&](const auto& p) { return p.get() == c; });
  }
  destroyComponents_.clear();
  for (std::size_t i = 0; i < destroyObjects_.size(); ++i) {
    auto* o = static_cast<SceneObject*>(Object::Resolve(destroyObjects_[i]));
    if (!o) continue;
    bool underPending = false;  // an ancestor's destroy takes this one along
    for (SceneObject* p = o->parent_; p && !underPending; p = p->parent_)
      underPending = p->destroyPending_;
    if (!underPending) DestroyNow(*o);
  }
  destroyObjects_.clear();
}

void World::FinishUnloads() {
  for (auto& scene : unloading_)
    for (std::size_t i = 0; i < scene->roots_.size(); ++i)
      NotifyDestroyedTree(*scene->roots_[i]);
  unloading_.clear();
}

void World::Compact() {
  if (iterating_ > 0) return;
  std::erase(live_, nullptr);
  std::erase(sequenceOwners_, nullptr);
  for (auto& c : sequenceOwners_) {
    if (c && !c->HasSequences()) {
      c->inSequenceList_ = false;
      c = nullptr;
    }
  }
  std::erase(sequenceOwners_, nullptr);
}

}  // namespace platform
