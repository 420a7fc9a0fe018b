/*
 * Links a component to its owner and the world, and runs the timed sequences it owns.
 * StartSequence runs a sequence to its first wait and stores it if unfinished; TickSequences
 * resumes the stored ones and erases those that are done. Stopping only empties an entry, so the
 * vector never shrinks under a running tick.
 */
#include "platform/core/component.h"

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"

namespace platform {
namespace {
SequenceId gNextSequenceId = 0;
}

Component::~Component() {
  sequences_.clear();
  if (World::HasCurrent()) World::Current().ForgetComponent(*this);
}

Transform& Component::GetTransform() const {
  return owner_->GetTransform();
}
const std::string& Component::Name() const {
  return owner_->Name();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (owner_ && World::HasCurrent()) World::Current().ApplyComponentState(*this);
}

SequenceId Component::StartSequence(Sequence sequence) {
  if (!owner_ || !owner_->ActiveInHierarchy()) {
    log::Error("sequence not started: " + (owner_ ? owner_->Path() : std::string("<detached>")) +
               " is inactive");
    return 0;
  }
  if (!sequence.Valid()) return 0;
  // Pre-increment makes the first id 1, leaving 0 to mean that nothing was started.
  const SequenceId id = ++gNextSequenceId;
  if (sequence.Begin()) return 0;
  sequences_.push_back({id, std::move(sequence)});
  if (!inSequenceList_) World::Current().AddSequenceOwner(*this);
  return id;
}

void Component::StopSequence(SequenceId id) {
  for (auto& s : sequences_)
    if (s.id == id) {
      s.sequence = Sequence();
      // A sequence that stops itself has been moved out of its entry, so emptying the entry is not
      // enough; this flag keeps TickSequences from putting it back.
      s.stopRequested = true;
    }
}

void Component::StopAllSequences() {
  for (auto& s : sequences_) {
    s.sequence = Sequence();
    s.stopRequested = true;
  }
}

bool Component::SequenceRunning(SequenceId id) const {
  for (const auto& s : sequences_)
    if (s.id == id) return !s.sequence.Done();
  return false;
}

void Component::TickSequences() {
  // Index loop: a resumed sequence may start more sequences on this component.
  for (std::size_t i = 0; i < sequences_.size(); ++i) {
    // A sequence may deactivate the object; the remaining ones then stay stored without being
    // resumed.
    if (!owner_->ActiveInHierarchy()) break;
    if (sequences_[i].sequence.Done()) continue;
    // Move out while running so a nested start that grows the vector cannot move the frame under us.
    Sequence running = std::move(sequences_[i].sequence);
    const SequenceId id = sequences_[i].id;
    const bool done = running.Tick();
    // Looked up again by id, because a nested start may have reallocated the vector.
    for (auto& s : sequences_)
      if (s.id == id) {
        if (!done && !s.stopRequested) s.sequence = std::move(running);
        s.stopRequested = false;
        break;
      }
  }
  std::erase_if(sequences_, [](const RunningSequence& s) { return s.sequence.Done(); });
}

}  // namespace platform
