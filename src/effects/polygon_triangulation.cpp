#include "effects/polygon_triangulation.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

namespace {

// Ground coordinates: u = x, v = -z, so counter-clockwise in (u, v) is counter-clockwise from above.
glm::vec2 Flat(const glm::vec3& p) {
  return {p.x, -p.z};
}

float Cross(glm::vec2 a, glm::vec2 b, glm::vec2 c) {
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

struct Loop {
  std::vector<std::uint32_t> ids;  // into the flat point list
  float area = 0.0f;               // signed, counter-clockwise positive
  int depth = 0;
  int parent = -1;
};

float SignedArea(const std::vector<glm::vec2>& pts, const std::vector<std::uint32_t>& ids) {
  float a = 0.0f;
  for (std::size_t i = 0, j = ids.size() - 1; i < ids.size(); j = i++)
    a += pts[ids[j]].x * pts[ids[i]].y - pts[ids[i]].x * pts[ids[j]].y;
  return a * 0.5f;
}

bool Contains(const std::vector<glm::vec2>& pts, const std::vector<std::uint32_t>& ids, glm::vec2 p) {
  bool in = false;
  for (std::size_t i = 0, j = ids.size() - 1; i < ids.size(); j = i++) {
    const glm::vec2 a = pts[ids[i]], b = pts[ids[j]];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

bool InTriangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
  return Cross(a, b, p) >= 0.0f && Cross(b, c, p) >= 0.0f && Cross(c, a, p) >= 0.0f;
}

// Joins `hole` (clockwise) into `outer` (counter-clockwise) by a two-way cut from the hole's
// rightmost point to a point of the outer loop it can see.
void Bridge(const std::vector<glm::vec2>& pts, std::vector<std::uint32_t>& outer,
            const std::vector<std::uint32_t>& hole) {
  std::size_t m = 0;
  for (std::size_t i = 1; i < hole.size(); ++i)
    if (pts[hole[i]].x > pts[hole[m]].x) m = i;
  const glm::vec2 mp = pts[hole[m]];
  // Nearest crossing of the ray from mp towards +u with an outer edge.
  float bestX = std::numeric_limits<float>::infinity();
  std::size_t candidate = outer.size();
  for (std::size_t i = 0; i < outer.size(); ++i) {
    const glm::vec2 a = pts[outer[i]], b = pts[outer[(i + 1) % outer.size()]];
    if ((a.y > mp.y) == (b.y > mp.y) && a.y != mp.y) continue;
    if (a.y == b.y) continue;
    const float x = a.x + (mp.y - a.y) * (b.x - a.x) / (b.y - a.y);
    if (x < mp.x || x >= bestX) continue;
    bestX = x;
    candidate = a.x > b.x ? i : (i + 1) % outer.size();
  }
  if (candidate == outer.size()) {
    // Not enclosed after all: cut to the nearest outer point.
    float best = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < outer.size(); ++i) {
      const float d = glm::distance(pts[outer[i]], mp);
      if (d < best) best = d, candidate = i;
    }
  } else {
    // A reflex outer point inside the triangle (mp, crossing, candidate) would block the view; take
    // the one closest in angle to the ray instead.
    const glm::vec2 hit{bestX, mp.y};
    const glm::vec2 cp = pts[outer[candidate]];
    float bestAngle = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < outer.size(); ++i) {
      const glm::vec2 p = pts[outer[i]];
      if (i == candidate || p.x < mp.x) continue;
      const glm::vec2 prev = pts[outer[(i + outer.size() - 1) % outer.size()]];
      const glm::vec2 next = pts[outer[(i + 1) % outer.size()]];
      if (Cross(prev, p, next) > 0.0f) continue;  // convex: cannot block
      const bool inside = cp.y > mp.y ? InTriangle(p, mp, hit, cp) : InTriangle(p, mp, cp, hit);
      if (!inside) continue;
      const float angle = std::atan2(std::abs(p.y - mp.y), p.x - mp.x);
      if (angle < bestAngle) bestAngle = angle, candidate = i;
    }
  }
  std::vector<std::uint32_t> merged;
  merged.reserve(outer.size() + hole.size() + 2);
  merged.insert(merged.end(), outer.begin(), outer.begin() + static_cast<std::ptrdiff_t>(candidate) + 1);
  for (std::size_t k = 0; k <= hole.size(); ++k)
    merged.push_back(hole[(m + k) % hole.size()]);
  merged.insert(merged.end(), outer.begin() + static_cast<std::ptrdiff_t>(candidate), outer.end());
  outer = std::move(merged);
}

void EarClip(const std::vector<glm::vec2>& pts, std::vector<std::uint32_t> ring,
             std::vector<std::uint32_t>& out) {
  while (ring.size() > 3) {
    const std::size_t n = ring.size();
    std::size_t ear = n;
    for (std::size_t i = 0; i < n && ear == n; ++i) {
      const std::uint32_t a = ring[(i + n - 1) % n], b = ring[i], c = ring[(i + 1) % n];
      if (Cross(pts[a], pts[b], pts[c]) <= 0.0f) continue;  // reflex or flat
      bool blocked = false;
      for (std::uint32_t q : ring) {
        if (q == a || q == b || q == c) continue;
        if (pts[q] == pts[a] || pts[q] == pts[b] || pts[q] == pts[c]) continue;
        if (InTriangle(pts[q], pts[a], pts[b], pts[c])) {
          blocked = true;
          break;
        }
      }
      if (!blocked) ear = i;
    }
    // A self-touching or degenerate ring may have no clean ear; clipping any point still ends.
    if (ear == n) ear = 0;
    const std::uint32_t a = ring[(ear + n - 1) % n], b = ring[ear], c = ring[(ear + 1) % n];
    if (Cross(pts[a], pts[b], pts[c]) > 0.0f) out.insert(out.end(), {a, b, c});
    ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(ear));
  }
  if (ring.size() == 3 && Cross(pts[ring[0]], pts[ring[1]], pts[ring[2]]) > 0.0f)
    out.insert(out.end(), ring.begin(), ring.end());
}

}  // namespace

void TriangulateShapes(const std::vector<std::vector<glm::vec3>>& shapes, std::vector<glm::vec3>& vertices,
                       std::vector<std::uint32_t>& indices) {
  vertices.clear();
  indices.clear();
  std::vector<glm::vec2> pts;
  std::vector<Loop> loops;
  for (const auto& shape : shapes) {
    if (shape.size() < 3) continue;
    Loop loop;
    for (const glm::vec3& p : shape) {
      loop.ids.push_back(static_cast<std::uint32_t>(vertices.size()));
      vertices.push_back(p);
      pts.push_back(Flat(p));
    }
    loop.area = SignedArea(pts, loop.ids);
    if (!(std::abs(loop.area) > 0.0f)) continue;
    loops.push_back(std::move(loop));
  }
  // Nesting: a loop's parent is the smallest loop holding its first point.
  for (std::size_t i = 0; i < loops.size(); ++i) {
    float parentArea = std::numeric_limits<float>::infinity();
    for (std::size_t j = 0; j < loops.size(); ++j) {
      if (i == j || !Contains(pts, loops[j].ids, pts[loops[i].ids[0]])) continue;
      ++loops[i].depth;
      if (std::abs(loops[j].area) < parentArea) {
        parentArea = std::abs(loops[j].area);
        loops[i].parent = static_cast<int>(j);
      }
    }
  }
  for (std::size_t i = 0; i < loops.size(); ++i) {
    Loop& outer = loops[i];
    if (outer.depth % 2 != 0) continue;
    std::vector<std::uint32_t> ring = outer.ids;
    if (outer.area < 0.0f) std::reverse(ring.begin(), ring.end());
    std::vector<std::vector<std::uint32_t>> holes;
    for (const Loop& h : loops) {
      if (h.parent != static_cast<int>(i) || h.depth % 2 == 0) continue;
      holes.push_back(h.ids);
      if (h.area > 0.0f) std::reverse(holes.back().begin(), holes.back().end());
    }
    // Rightmost holes first, so later cuts never cross earlier ones.
    auto maxX = [&](const std::vector<std::uint32_t>& ids) {
      float m = -std::numeric_limits<float>::infinity();
      for (std::uint32_t id : ids)
        m = std::max(m, pts[id].x);
      return m;
    };
    std::sort(holes.begin(), holes.end(), [&](const auto& a, const auto& b) { return maxX(a) > maxX(b); });
    for (const auto& hole : holes)
      Bridge(pts, ring, hole);
    EarClip(pts, std::move(ring), indices);
  }
}

}  // namespace game
