#pragma once

#include <string>

#include "platform/core/component.h"

namespace game {

// Blows away the active terrain's trees within BlastRange of the object: each becomes a DeadReplace
// instance thrown by the blast. Explode() runs when "Fire1" (left Ctrl) goes down, or from a binding.
class TreeExplosion : public platform::Component {
 public:
  float BlastRange = 30.0f;     // metres; a tree exactly this far away survives
  float BlastForce = 30000.0f;  // newtons at the blast point
  std::string DeadReplace;      // template of a felled tree
  std::string Explosion;        // template of the blast effect

  void Explode();

 protected:
  void OnFrame() override;

 private:
  bool fireHeld_ = false;
};

}  // namespace game
