#pragma once

#include <LinearMath/btTransform.h>

namespace platform::physics::detail {

// Whether two oriented boxes (pose of the centre, half extents in metres) overlap by more than
// touching: the separating axis test over their 3 + 3 face normals and 9 edge pairs.
bool BoxesOverlap(const btTransform& a, const btVector3& halfA, const btTransform& b, const btVector3& halfB);

}  // namespace platform::physics::detail
