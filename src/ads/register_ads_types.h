#pragma once

namespace game {

// The ad manager, the rectangle swap of panels and the analytics manager, for scene data and the console.
void RegisterAdsTypes();

}  // namespace game
