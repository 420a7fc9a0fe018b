/*
 * Saves both orbit angles on creation and, while resetPosY is on, writes them back every frame
 * over whatever changed them.
 */
#include "flight/recentring_cam.h"

namespace game {

void RecentringCam::OnCreate() {
  if (!freeLookCamera) return;
  oldCamPosY = freeLookCamera->yAxisValue;
  oldCamPosX = freeLookCamera->xAxisValue;
}

void RecentringCam::OnFrame() {
  if (!resetPosY || !freeLookCamera) return;
  freeLookCamera->yAxisValue = oldCamPosY;
  freeLookCamera->xAxisValue = oldCamPosX;
}

}  // namespace game
