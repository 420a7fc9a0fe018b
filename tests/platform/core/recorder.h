/*
 * Turns a component's lifecycle into text that tests can compare. Each hook override goes through
 * Log, and several recorders can share one journal to show their relative order.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/scene_object.h"

// Logs every hook it receives as "Name.Hook" into a shared journal.
class Recorder : public platform::Component {
 public:
  explicit Recorder(std::vector<std::string>* journal) : journal_(journal) {}
  std::function<void()> onCreate, onEnable, onStart, onFrame, onDisable;

 protected:
  void OnCreate() override { Log("create", onCreate); }
  void OnEnable() override { Log("enable", onEnable); }
  void OnStart() override { Log("start", onStart); }
  void OnPhysicsStep() override { Log("physics", nullptr); }
  void OnFrame() override { Log("frame", onFrame); }
  void OnLateFrame() override { Log("late", nullptr); }
  void OnDisable() override { Log("disable", onDisable); }
  void OnDestroyed() override { Log("destroyed", nullptr); }

 private:
  // The entry is written before the callback runs, so hooks triggered by the callback appear after
  // it. An empty callback is skipped.
  void Log(const char* hook, const std::function<void()>& then) {
    journal_->push_back(Owner().Name() + "." + hook);
    if (then) then();
  }
  std::vector<std::string>* journal_;
};
