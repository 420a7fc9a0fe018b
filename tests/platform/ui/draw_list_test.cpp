/*
 * Checks when MapsTexelsOneToOne accepts a draw command as copying picture texels straight onto
 * screen pixels. Placed builds a two-triangle quad through the caller's mapping, and the test
 * feeds it placements that differ in offset, scale, mirroring and rotation, followed by lists that
 * no longer fit their picture or their own arrays.
 */
#include "platform/ui/draw_list.h"

#include <gtest/gtest.h>

using namespace platform::ui;

namespace {

// One quad of a 40x20 picture, its corners placed by `at` (picture texel -> screen pixel).
template <typename Map>
DrawList Placed(Map at) {
  DrawList list;
  const glm::vec2 size(40, 20);
  const glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (const glm::vec2& t : uv)
    list.vertices.push_back({at(t * size), t, {255, 255, 255, 255}});
  list.indices = {0, 1, 2, 0, 2, 3};
  list.commands.push_back({1, 0, 6, {0, 0, -1, -1}, false});
  return list;
}

TEST(DrawListTest, OnlyUnscaledUnturnedWholePixelDrawsCountAsTexelForTexel) {
  const struct {
    const char* what;
    DrawList list;
    bool exact;
  } cases[] = {
      {"at its own size, on whole pixels", Placed([](glm::vec2 t) { return t + glm::vec2(100, 37); }), true},
      {"half a pixel off", Placed([](glm::vec2 t) { return t + glm::vec2(100.5f, 37); }), false},
      {"scaled", Placed([](glm::vec2 t) { return t * 1.5f + glm::vec2(100, 37); }), false},
      {"mirrored", Placed([](glm::vec2 t) { return glm::vec2(140 - t.x, t.y); }), false},
      {"turned a quarter", Placed([](glm::vec2 t) { return glm::vec2(100 - t.y, t.x); }), false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MapsTexelsOneToOne(c.list, c.list.commands[0], {40, 20}), c.exact) << c.what;

  DrawList list = Placed([](glm::vec2 t) { return t; });
  // The quad is 40 pixels wide while u runs from 0 to 1, so an 80-texel picture would squeeze two
  // texels into a pixel.
  EXPECT_FALSE(MapsTexelsOneToOne(list, list.commands[0], {80, 20})) << "a picture of another size";
  // The quad has only vertices 0 to 3, so index 9 has to be refused.
  list.indices[4] = 9;
  EXPECT_FALSE(MapsTexelsOneToOne(list, list.commands[0], {40, 20})) << "an index past the vertices";
  list.commands[0].indexCount = 12;
  EXPECT_FALSE(MapsTexelsOneToOne(list, list.commands[0], {40, 20})) << "a command past the indices";
}

}  // namespace
