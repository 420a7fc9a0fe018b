/*
 * Checks BoxesOverlap, the overlap test for two oriented boxes, against a slower method that works
 * in a different way. The reference clips the edges of each box against the other, so the two
 * share no logic that could be wrong in both. Random poses give broad agreement, and a separate
 * test pins down the case of faces that just touch.
 */
#include "platform/physics/box_overlap.h"

#include <array>
#include <random>

#include <gtest/gtest.h>

using platform::physics::detail::BoxesOverlap;

namespace {

struct Box {
  btTransform pose;
  btVector3 half;
};

// Segment p0-p1 meets the solid box (Liang-Barsky clipping against its three slabs).
bool SegmentMeetsBox(const btVector3& p0, const btVector3& p1, const Box& b) {
  // In the box's own frame its faces lie at plus and minus half on each axis. Points on the
  // segment are a + t * d with t from 0 to 1.
  const btVector3 a = b.pose.invXform(p0), d = b.pose.invXform(p1) - a;
  btScalar lo = 0, hi = 1;
  for (int i = 0; i < 3; ++i) {
    // Parallel to this pair of faces, so dividing by d would be meaningless: the segment is either
    // between them all along or never.
    if (btFabs(d[i]) < 1e-9f) {
      if (btFabs(a[i]) > b.half[i]) return false;
      continue;
    }
    btScalar t0 = (-b.half[i] - a[i]) / d[i], t1 = (b.half[i] - a[i]) / d[i];
    if (t0 > t1) std::swap(t0, t1);
    // lo to hi is the stretch inside all slabs so far; once it is empty, the segment misses the
    // box.
    lo = std::max(lo, t0);
    hi = std::min(hi, t1);
    if (lo > hi) return false;
  }
  return true;
}

// Two convex solids overlap exactly when an edge of one meets the other or one holds the other.
bool Reference(const Box& a, const Box& b) {
  // The bits of i pick the signs: i = 5 is 101 in binary, giving +x, -y, +z.
  auto corner = [](const Box& box, int i) {
    return box.pose(btVector3((i & 1) ? box.half.x() : -box.half.x(), (i & 2) ? box.half.y() : -box.half.y(),
                              (i & 4) ? box.half.z() : -box.half.z()));
  };
  for (const auto& [p, q] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
    // A segment of zero length tests whether the centre lies inside the other box.
    if (SegmentMeetsBox(p->pose.getOrigin(), p->pose.getOrigin(), *q)) return true;
    // Corners that share an edge differ in one bit. Starting only where that bit is clear visits
    // each of the 12 edges once.
    for (int i = 0; i < 8; ++i)
      for (int bit : {1, 2, 4})
        if (!(i & bit) && SegmentMeetsBox(corner(*p, i), corner(*p, i | bit), *q)) return true;
  }
  return false;
}

TEST(BoxOverlapTest, AgreesWithEdgeClippingOnRandomPoses) {
  std::mt19937 rng(1234);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f), size(0.1f, 2.0f);
  auto randomBox = [&](float spread) {
    // Adding 1.5 keeps the last component at 0.5 or more, so the quaternion is never too short to
    // normalize.
    btQuaternion q(unit(rng), unit(rng), unit(rng), unit(rng) + 1.5f);
    q.normalize();
    return Box{btTransform(q, btVector3(unit(rng), unit(rng), unit(rng)) * spread),
               btVector3(size(rng), size(rng), size(rng))};
  };
  int overlapping = 0, apart = 0;
  for (int n = 0; n < 20000; ++n) {
    const Box a = randomBox(0.0f), b = randomBox(3.0f);
    Box bSmall = b, bLarge = b;
    bSmall.half *= 0.999f;
    bLarge.half *= 1.001f;
    const bool truth = Reference(a, bSmall);
    // If a change of 0.1 % in size alters the answer, rounding could decide it, so the pose is
    // skipped.
    if (truth != Reference(a, bLarge)) continue;  // touching, or all but
    ASSERT_EQ(BoxesOverlap(a.pose, a.half, b.pose, b.half), truth) << "case " << n;
    ++(truth ? overlapping : apart);
  }
  // Guards against passing with hardly any poses of one kind.
  EXPECT_GT(overlapping, 2000);
  EXPECT_GT(apart, 2000);
}

TEST(BoxOverlapTest, FacesThatOnlyTouchDoNotOverlap) {
  const btVector3 half(0.5f, 0.5f, 0.5f);
  const btTransform a = btTransform::getIdentity();
  // The half extents add up to 1, so centres 1 apart just touch, and 0.999 apart overlap by 0.001.
  EXPECT_FALSE(BoxesOverlap(a, half, btTransform(btQuaternion::getIdentity(), btVector3(1.0f, 0, 0)), half));
  EXPECT_TRUE(BoxesOverlap(a, half, btTransform(btQuaternion::getIdentity(), btVector3(0.999f, 0, 0)), half));
}

}  // namespace
