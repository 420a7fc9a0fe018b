#include "platform/physics/box_overlap.h"

namespace platform::physics::detail {

bool BoxesOverlap(const btTransform& a, const btVector3& ea, const btTransform& b, const btVector3& eb) {
  const btMatrix3x3& ra = a.getBasis();
  const btMatrix3x3 r = ra.transposeTimes(b.getBasis());     // b's axes in a's frame
  const btVector3 t = (b.getOrigin() - a.getOrigin()) * ra;  // b's centre in a's frame
  btScalar absR[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      absR[i][j] = btFabs(r[i][j]);
  for (int i = 0; i < 3; ++i) {
    const btScalar rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
    if (btFabs(t[i]) >= ea[i] + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    const btScalar ra2 = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
    const btScalar tj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
    if (btFabs(tj) >= ra2 + eb[j]) return false;
  }
  // Edge pairs: a little slack keeps nearly parallel edges (a cross product near zero) from
  // reporting a false separation.
  for (auto& row : absR)
    for (btScalar& v : row)
      v += btScalar(1e-6);
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      const btScalar ra2 = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
      const btScalar rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
      if (btFabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) >= ra2 + rb) return false;
    }
  }
  return true;
}

}  // namespace platform::physics::detail
