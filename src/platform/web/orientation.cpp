/*
 * Adds up the changes between orientation events in degrees, and hands the sum out in radians when
 * asked, starting again from zero. The last attitude is kept across calls, so a turn that spans
 * two takes is not lost.
 */
#include "platform/web/orientation.h"

#include <cmath>

#include <emscripten/html5.h>

namespace platform::web {
namespace {

bool gListening = false;
bool gHaveAttitude = false;
glm::dvec3 gAttitude{0};  // degrees: beta, gamma, alpha
glm::dvec3 gTurn{0};      // degrees since the last take

// From 350 to 10 the difference is -340, which becomes 20.
double ShortWay(double degrees) {
  return std::remainder(degrees, 360.0);
}

EM_BOOL OnOrientation(int, const EmscriptenDeviceOrientationEvent* e, void*) {
  const glm::dvec3 now(e->beta, e->gamma, e->alpha);
  if (gHaveAttitude)
    gTurn += glm::dvec3(ShortWay(now.x - gAttitude.x), ShortWay(now.y - gAttitude.y),
                        ShortWay(now.z - gAttitude.z));
  gAttitude = now;
  gHaveAttitude = true;
  return EM_FALSE;
}

}  // namespace

glm::vec3 TakeOrientationTurn() {
  if (!gListening) {
    gListening = true;
    emscripten_set_deviceorientation_callback(nullptr, EM_FALSE, OnOrientation);
  }
  const glm::vec3 turn = glm::vec3(glm::radians(gTurn));
  gTurn = glm::dvec3(0);
  return turn;
}

}  // namespace platform::web
