#pragma once

#include <glm/glm.hpp>

namespace platform::web {

// How far the device has turned since the last call, in radians about its own axes (x: the front-back
// tilt, y: the left-right tilt, z: the compass turn), from the page's deviceorientation events: the
// browser's stand-in for the gyroscope SDL has no browser back end for. The first event only sets the
// starting attitude, and a turn past the ends of a range (-180/180 degrees) counts the short way round.
// Starts listening on the first call.
glm::vec3 TakeOrientationTurn();

}  // namespace platform::web
