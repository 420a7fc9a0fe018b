#pragma once

#include <sstream>
#include <string>

#include <glm/vec4.hpp>

namespace layout {

// A screen rectangle (x, y, width, height in pixels) as the failure lines print it.
inline std::string Describe(glm::vec4 r) {
  std::ostringstream s;
  s << "(" << r.x << "," << r.y << " " << r.z << "x" << r.w << ")";
  return s.str();
}

}  // namespace layout
