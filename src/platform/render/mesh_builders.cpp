/*
 * Builds simple solids and surfaces from code, centred on or placed around the origin, with
 * normals, texture coordinates and vertex colours filled in. Each builder adds vertices, joins
 * them into triangles by the returned indices and ends in Finish, which turns every triangle to
 * agree with its vertex normals and computes the bounds. Builders therefore need correct normals
 * but may list a triangle's corners in either order. Where a surface closes on itself, most repeat
 * the first column of vertices at the end, so that texture coordinates can run from 0 to 1 without
 * jumping back.
 */
#include "platform/render/mesh_builders.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace platform::render::meshes {
namespace {

constexpr float kPi = 3.14159265358979f;

// Pushes to all four arrays, keeping them the same length, and returns the new vertex's index for
// Tri. The colour starts white, which leaves the material's colour unchanged.
std::uint32_t Add(Mesh& m, const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) {
  m.vertices.push_back(p);
  m.normals.push_back(n);
  m.uvs.push_back(uv);
  m.colors.push_back(glm::u8vec4(255));
  return static_cast<std::uint32_t>(m.vertices.size() - 1);
}
void Tri(Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  m.indices.push_back(a);
  m.indices.push_back(b);
  m.indices.push_back(c);
}
// Normals must be final here, since they decide which way each triangle faces.
Mesh Finish(Mesh m) {
  OrientToNormals(m);
  m.RecalculateBounds();
  return m;
}

// A surface of revolution about Y through the profile points (radius, height), top to bottom, with
// smooth normals; `stripes` alternates two colours by segment.
void Lathe(Mesh& m, const std::vector<glm::vec2>& profile, int segments, bool stripes) {
  const auto base = static_cast<std::uint32_t>(m.vertices.size());
  const int rows = static_cast<int>(profile.size());
  for (int j = 0; j < rows; ++j) {
    for (int i = 0; i <= segments; ++i) {
      const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
      const glm::vec3 p(profile[static_cast<std::size_t>(j)].x * std::cos(a),
                        profile[static_cast<std::size_t>(j)].y,
                        profile[static_cast<std::size_t>(j)].x * std::sin(a));
      // The upward normal is a placeholder, replaced once the faces are known.
      Add(m, p, glm::vec3(0, 1, 0),
          {static_cast<float>(i) / static_cast<float>(segments),
           static_cast<float>(j) / static_cast<float>(rows - 1)});
      // Colours belong to vertex columns, odd ones red and even ones yellow. With an even number
      // of segments the two seam columns match.
      if (stripes && (i / 1) % 2 == 1)
        m.colors.back() = glm::u8vec4(230, 60, 50, 255);
      else if (stripes)
        m.colors.back() = glm::u8vec4(250, 210, 60, 255);
    }
  }
  const auto stride = static_cast<std::uint32_t>(segments + 1);
  const std::size_t firstIndex = m.indices.size();
  for (int j = 0; j + 1 < rows; ++j)
    for (int i = 0; i < segments; ++i) {
      // a and d are neighbours in the upper row, b and c lie below them. With 8 segments the
      // stride is 9, so a = 0 gives b = 9, c = 10, d = 1.
      const std::uint32_t a = base + static_cast<std::uint32_t>(j) * stride + static_cast<std::uint32_t>(i);
      const std::uint32_t b = a + stride, c = b + 1, d = a + 1;
      Tri(m, b, a, d);
      Tri(m, b, d, c);
    }
  // Smooth normals of this part only: the faces, then the seam's two columns shared.
  std::vector<glm::vec3> acc(m.vertices.size() - base, glm::vec3(0.0f));
  for (std::size_t k = firstIndex; k + 2 < m.indices.size(); k += 3) {
    const auto ia = m.indices[k], ib = m.indices[k + 1], ic = m.indices[k + 2];
    const glm::vec3 n = glm::cross(m.vertices[ib] - m.vertices[ia], m.vertices[ic] - m.vertices[ia]);
    acc[ia - base] += n;
    acc[ib - base] += n;
    acc[ic - base] += n;
  }
  for (int j = 0; j < rows; ++j) {
    // The first and last columns lie at the same positions but each saw only the faces on its own
    // side. Giving both the sum hides the seam in the lighting.
    const std::size_t first = static_cast<std::size_t>(j) * stride,
                      last = first + static_cast<std::size_t>(segments);
    acc[first] = acc[last] = acc[first] + acc[last];
  }
  for (std::size_t k = 0; k < acc.size(); ++k) {
    const glm::vec3 radial(m.vertices[base + k].x, 0.0f, m.vertices[base + k].z);
    glm::vec3 n = acc[k];
    // Faces that collapse to a point (a pole) give no direction: point those away from the axis.
    if (glm::dot(n, n) < 1e-16f)
      n = glm::dot(radial, radial) > 0 ? radial : glm::vec3(0, m.vertices[base + k].y, 0);
    // Vertices on the axis are left out, having no outward direction to compare with.
    if (glm::dot(n, radial) < 0 && glm::dot(radial, radial) > 1e-8f) n = -n;  // outward, whatever the winding
    m.normals[base + k] = glm::normalize(n);
  }
}

}  // namespace

// Compares each face's geometric normal with the sum of its three vertex normals and swaps two
// corners when they oppose. Without one normal per vertex it changes nothing, and a triangle of
// zero area stays as it is.
void OrientToNormals(Mesh& mesh) {
  if (mesh.normals.size() != mesh.vertices.size()) return;
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    auto& a = mesh.indices[i];
    auto& b = mesh.indices[i + 1];
    auto& c = mesh.indices[i + 2];
    const glm::vec3 face =
        glm::cross(mesh.vertices[b] - mesh.vertices[a], mesh.vertices[c] - mesh.vertices[a]);
    const glm::vec3 ref = mesh.normals[a] + mesh.normals[b] + mesh.normals[c];
    if (glm::dot(face, ref) < 0.0f) std::swap(b, c);
  }
}

// Each face has its own four vertices, 24 in all, so that edges stay sharp.
Mesh Box(const glm::vec3& size) {
  Mesh m;
  const glm::vec3 h = size * 0.5f;
  const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int axis = 0; axis < 3; ++axis)
    for (float sign : {1.0f, -1.0f}) {
      const glm::vec3 n = axes[axis] * sign;
      // Taking the axes in cyclic order makes u x v point along the positive axis. The corners
      // therefore wind outwards on positive faces and inwards on negative ones, which Finish turns
      // round.
      const glm::vec3 u = axes[(axis + 1) % 3], v = axes[(axis + 2) % 3];
      // For size (2, 4, 6), h is (1, 2, 3): the +X face has its centre at (1, 0, 0), du = (0, 2,
      // 0) and dv = (0, 0, 3).
      const glm::vec3 c = n * h;
      const glm::vec3 du = u * h, dv = v * h;
      const auto a = Add(m, c - du - dv, n, {0, 0});
      const auto b = Add(m, c + du - dv, n, {1, 0});
      const auto cc = Add(m, c + du + dv, n, {1, 1});
      const auto d = Add(m, c - du + dv, n, {0, 1});
      Tri(m, a, b, cc);
      Tri(m, a, cc, d);
    }
  return Finish(std::move(m));
}

// Stands along Y, centred on the origin. The caps have vertices of their own because their normals
// differ from the side's at the rim.
Mesh Cylinder(float radius, float height, int segments) {
  segments = std::max(3, segments);
  Mesh m;
  const float y0 = -height * 0.5f, y1 = height * 0.5f;
  for (int i = 0; i <= segments; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(segments), a = 2.0f * kPi * t;
    const glm::vec3 n(std::cos(a), 0.0f, std::sin(a));
    Add(m, {n.x * radius, y0, n.z * radius}, n, {t, 0});
    Add(m, {n.x * radius, y1, n.z * radius}, n, {t, 1});
  }
  for (int i = 0; i < segments; ++i) {
    // Side vertices come in pairs, bottom then top, so column i starts at 2 * i: for i = 3 the
    // quad uses 6, 7, 8 and 9.
    const auto b0 = static_cast<std::uint32_t>(2 * i), t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
    Tri(m, b0, t0, t1);
    Tri(m, b0, t1, b1);
  }
  for (float sign : {1.0f, -1.0f}) {
    const glm::vec3 n(0, sign, 0);
    const auto c = Add(m, {0, sign * height * 0.5f, 0}, n, {0.5f, 0.5f});
    for (int i = 0; i <= segments; ++i) {
      const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
      Add(m, {std::cos(a) * radius, sign * height * 0.5f, std::sin(a) * radius}, n,
          {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    // A fan round the centre vertex c, whose rim starts at c + 1. Both caps use the same order, so
    // one of them faces inwards until Finish.
    for (int i = 0; i < segments; ++i)
      Tri(m, c, c + 1 + static_cast<std::uint32_t>(i), c + 2 + static_cast<std::uint32_t>(i));
  }
  return Finish(std::move(m));
}

// `height` must not be zero, as the slope divides by it.
Mesh Cone(float radius, float height, int segments) {
  segments = std::max(3, segments);
  Mesh m;
  const float y0 = -height * 0.5f, y1 = height * 0.5f;
  // The upward part of the side normal, which makes it perpendicular to the slant. With radius 1
  // and height 2 it is 0.5: the slant (-1, 2, 0) times the normal (1, 0.5, 0) gives -1 + 1 = 0.
  const float slope = radius / height;
  for (int i = 0; i < segments; ++i) {
    const float t0 = static_cast<float>(i) / static_cast<float>(segments);
    const float t1 = static_cast<float>(i + 1) / static_cast<float>(segments);
    const float a0 = 2.0f * kPi * t0, a1 = 2.0f * kPi * t1, am = (a0 + a1) * 0.5f;
    auto normal = [&](float a) { return glm::normalize(glm::vec3(std::cos(a), slope, std::sin(a))); };
    const auto p0 = Add(m, {std::cos(a0) * radius, y0, std::sin(a0) * radius}, normal(a0), {t0, 0});
    const auto p1 = Add(m, {std::cos(a1) * radius, y0, std::sin(a1) * radius}, normal(a1), {t1, 0});
    // Every segment has its own apex vertex, with the normal of its middle angle, since no single
    // normal suits all sides of the tip. Neighbours still agree along the base, where both use the
    // normal of the shared angle.
    const auto apex = Add(m, {0, y1, 0}, normal(am), {(t0 + t1) * 0.5f, 1});
    Tri(m, p0, apex, p1);
  }
  const glm::vec3 down(0, -1, 0);
  const auto c = Add(m, {0, y0, 0}, down, {0.5f, 0.5f});
  for (int i = 0; i <= segments; ++i) {
    const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
    Add(m, {std::cos(a) * radius, y0, std::sin(a) * radius}, down,
        {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
  }
  for (int i = 0; i < segments; ++i)
    Tri(m, c, c + 1 + static_cast<std::uint32_t>(i), c + 2 + static_cast<std::uint32_t>(i));
  return Finish(std::move(m));
}

// Rows run from the top pole (th = 0) to the bottom one (th = pi), so v is flipped to put 1 at the
// top.
Mesh Sphere(float radius, int rings, int segments) {
  rings = std::max(2, rings);
  segments = std::max(3, segments);
  Mesh m;
  for (int j = 0; j <= rings; ++j) {
    const float v = static_cast<float>(j) / static_cast<float>(rings), th = kPi * v;
    for (int i = 0; i <= segments; ++i) {
      const float u = static_cast<float>(i) / static_cast<float>(segments), ph = 2.0f * kPi * u;
      const glm::vec3 n(std::sin(th) * std::cos(ph), std::cos(th), std::sin(th) * std::sin(ph));
      Add(m, n * radius, n, {u, 1.0f - v});
    }
  }
  const auto stride = static_cast<std::uint32_t>(segments + 1);
  for (int j = 0; j < rings; ++j)
    for (int i = 0; i < segments; ++i) {
      const std::uint32_t a = static_cast<std::uint32_t>(j) * stride + static_cast<std::uint32_t>(i);
      const std::uint32_t b = a + stride, c = b + 1, d = a + 1;
      // At a pole a whole row lies on one point, so one triangle of each quad has no area and is
      // left out. That leaves 2 * segments * (rings - 1) triangles: 6 for 2 rings and 3 segments.
      if (j != 0) Tri(m, b, a, d);
      if (j != rings - 1) Tri(m, b, d, c);
    }
  return Finish(std::move(m));
}

// The root lies at x = 0 and the tip at x = span, with the leading edge towards +Z. `thickness` is
// the full depth as a fraction of the chord, and `sweep` is how far back the tip's leading edge
// sits.
Mesh Wing(float span, float rootChord, float tipChord, float thickness, float sweep, int stations) {
  stations = std::max(3, stations);
  // Symmetric airfoil: points round the section, leading edge first, upper side then lower side.
  std::vector<glm::vec2> section;  // (chord fraction 0 = leading edge, half thickness over chord)
  for (int i = 0; i <= stations; ++i) {
    // Cosine spacing crowds the points at both ends, where the outline needs them most: 4 stations
    // give 0, 0.146, 0.5, 0.854 and 1.
    const float x = 0.5f * (1.0f - std::cos(kPi * static_cast<float>(i) / static_cast<float>(stations)));
    // The polynomial peaks near 0.1 at x = 0.3, so thickness 0.12 gives a half thickness of about
    // 0.06 there. It comes to about zero at x = 1, where the clamp keeps rounding from crossing
    // the two sides.
    const float t = 5.0f * thickness *
                    (0.2969f * std::sqrt(x) - 0.1260f * x - 0.3516f * x * x + 0.2843f * x * x * x -
                     0.1036f * x * x * x * x);
    section.push_back({x, std::max(t, 0.0f)});
  }
  std::vector<glm::vec2> loop;  // (chord fraction, signed half thickness)
  for (std::size_t i = 0; i < section.size(); ++i)
    loop.push_back({section[i].x, section[i].y});
  // Runs from the last but one point back to 1, leaving out the leading and trailing edges that
  // both sides share. With 4 stations the loop has 5 + 3 = 8 points.
  for (std::size_t i = section.size() - 1; i-- > 1;)
    loop.push_back({section[i].x, -section[i].y});
  const auto n = static_cast<std::uint32_t>(loop.size());

  Mesh m;
  auto point = [&](float s, const glm::vec2& q) {
    const float chord = rootChord + (tipChord - rootChord) * s;
    // The root chord is centred on z = 0. With chords 2 and 1 and sweep 0.5, the root spans z = 1
    // to -1 and the tip 0.5 to -0.5.
    const float leading = rootChord * 0.5f - sweep * s;
    return glm::vec3(span * s, q.y * chord, leading - q.x * chord);
  };
  // A point inside the section, 40% of the chord behind the leading edge. Directions away from it
  // serve as rough outward normals.
  auto center = [&](float s) {
    const float chord = rootChord + (tipChord - rootChord) * s;
    return glm::vec3(span * s, 0.0f, rootChord * 0.5f - sweep * s - 0.4f * chord);
  };
  for (float s : {0.0f, 1.0f})
    for (std::uint32_t i = 0; i < n; ++i) {
      const glm::vec3 p = point(s, loop[i]);
      glm::vec3 out = p - center(s);
      out.x = 0;
      Add(m, p, glm::normalize(out), {loop[i].x, s});
    }
  for (std::uint32_t i = 0; i < n; ++i) {
    // The modulo joins the last point to the first; no column is repeated here, so the smooth
    // normals run right round the section.
    const std::uint32_t a = i, b = (i + 1) % n, c = n + (i + 1) % n, d = n + i;
    Tri(m, a, b, c);
    Tri(m, a, c, d);
  }
  // Turn the skin outwards by the radial normals first; smooth normals then follow the faces.
  OrientToNormals(m);
  // Has to come before the caps: it replaces every normal in the mesh, and theirs must stay flat.
  m.RecalculateNormals();
  // Caps: flat faces at root and tip (the section is convex, so a fan covers it).
  for (float s : {0.0f, 1.0f}) {
    const glm::vec3 nrm(s == 0.0f ? -1.0f : 1.0f, 0, 0);
    const auto first = static_cast<std::uint32_t>(m.vertices.size());
    for (std::uint32_t i = 0; i < n; ++i)
      Add(m, point(s, loop[i]), nrm, {loop[i].x, loop[i].y});
    // The fan starts at the leading edge and makes n - 2 triangles, 6 for a loop of 8.
    for (std::uint32_t i = 1; i + 1 < n; ++i)
      Tri(m, first, first + i, first + i + 1);
  }
  return Finish(std::move(m));
}

// The ring lies in the XY plane, with its hole along Z.
Mesh TorusRing(float radius, float tubeRadius, int segments, int tubeSegments) {
  segments = std::max(3, segments);
  tubeSegments = std::max(3, tubeSegments);
  Mesh m;
  for (int i = 0; i <= segments; ++i) {
    const float u = static_cast<float>(i) / static_cast<float>(segments), a = 2.0f * kPi * u;
    const glm::vec3 dir(std::cos(a), std::sin(a), 0.0f);
    for (int j = 0; j <= tubeSegments; ++j) {
      const float v = static_cast<float>(j) / static_cast<float>(tubeSegments), b = 2.0f * kPi * v;
      // The tube's circle is spanned by the outward direction and Z. With radius 2 and tube radius
      // 0.5, b = 0 lies 2.5 from the centre and b = pi lies 1.5 from it.
      const glm::vec3 n = dir * std::cos(b) + glm::vec3(0, 0, 1) * std::sin(b);
      Add(m, dir * radius + n * tubeRadius, n, {u, v});
    }
  }
  const auto stride = static_cast<std::uint32_t>(tubeSegments + 1);
  for (int i = 0; i < segments; ++i)
    for (int j = 0; j < tubeSegments; ++j) {
      const std::uint32_t a = static_cast<std::uint32_t>(i) * stride + static_cast<std::uint32_t>(j);
      const std::uint32_t b = a + stride, c = b + 1, d = a + 1;
      Tri(m, a, b, c);
      Tri(m, a, c, d);
    }
  return Finish(std::move(m));
}

Mesh Balloon(float radius, int segments) {
  Mesh m;
  std::vector<glm::vec2> profile;
  // Round top, then a taper down to the narrow mouth over the basket.
  for (int k = 0; k <= 8; ++k) {
    const float th = 0.5f * kPi * static_cast<float>(k) / 8.0f;
    profile.push_back({std::max(radius * std::sin(th), 0.0f), radius * std::cos(th)});
  }
  // Starts at 1 because t = 0 would repeat the dome's last point (radius, 0). At t = 1 the mouth
  // is 0.22 radius wide from the axis, at height -1.15 radius, and it stays open.
  for (int k = 1; k <= 6; ++k) {
    const float t = static_cast<float>(k) / 6.0f;
    profile.push_back({radius * (1.0f - 0.78f * std::pow(t, 1.3f)), -radius * 1.15f * t});
  }
  Lathe(m, profile, segments, true);
  const float mouth = -radius * 1.15f;
  Mesh basket = Box({radius * 0.35f, radius * 0.3f, radius * 0.35f});
  basket.SetColor({120, 80, 40, 255});
  glm::mat4 at(1.0f);
  // The basket's centre is at -1.6 radius and its top at -1.45, leaving a gap of 0.3 radius below
  // the mouth.
  at[3] = glm::vec4(0, mouth - radius * 0.45f, 0, 1);
  m.Append(basket, at);
  return Finish(std::move(m));
}

// Lies flat at y = 0, centred on the origin and facing up, with u along X and v along Z. Grid
// points are shared between cells: 2 by 3 cells make 12 vertices and 12 triangles.
Mesh PlaneGrid(float sizeX, float sizeZ, int cellsX, int cellsZ) {
  cellsX = std::max(1, cellsX);
  cellsZ = std::max(1, cellsZ);
  Mesh m;
  for (int j = 0; j <= cellsZ; ++j)
    for (int i = 0; i <= cellsX; ++i) {
      const float u = static_cast<float>(i) / static_cast<float>(cellsX),
                  v = static_cast<float>(j) / static_cast<float>(cellsZ);
      Add(m, {(u - 0.5f) * sizeX, 0.0f, (v - 0.5f) * sizeZ}, {0, 1, 0}, {u, v});
    }
  const auto stride = static_cast<std::uint32_t>(cellsX + 1);
  for (int j = 0; j < cellsZ; ++j)
    for (int i = 0; i < cellsX; ++i) {
      const std::uint32_t a = static_cast<std::uint32_t>(j) * stride + static_cast<std::uint32_t>(i);
      const std::uint32_t b = a + 1, c = a + stride + 1, d = a + stride;
      Tri(m, a, d, b);
      Tri(m, b, d, c);
    }
  return Finish(std::move(m));
}

}  // namespace platform::render::meshes
