#pragma once

namespace game {

// Where the player is: recorded by the scene manager when a content scene has loaded.
enum class GameSession { Loading = 0, MainMenu = 1, Story = 2, FreeRoam = 3, Pause = 4, Gameover = 5 };

}  // namespace game

namespace platform {
template <class E>
struct EnumNames;
template <>
struct EnumNames<game::GameSession> {
  static constexpr const char* names[] = {"Loading", "MainMenu", "Story", "FreeRoam", "Pause", "Gameover"};
};
}  // namespace platform
