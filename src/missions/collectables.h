#pragma once

#include <cstdint>

#include "platform/core/component.h"

namespace platform {
template <class E>
struct EnumNames;
}

namespace game {

// What a pickup volume holds.
enum class CollectableType : std::int32_t { Stars = 0, Fuel = 1, Cash = 2 };

// A pickup; the crash sensors pass through it without crashing. Only a star pickup does anything:
// an aircraft's crash sensor entering it removes it.
class Collectables : public platform::Component {
 public:
  CollectableType setCheckPoint = CollectableType::Stars;

 protected:
  void OnTriggerEnter(platform::Collider& other) override;
};

}  // namespace game

template <>
struct platform::EnumNames<game::CollectableType> {
  static constexpr const char* names[] = {"Stars", "Fuel", "Cash"};
};
