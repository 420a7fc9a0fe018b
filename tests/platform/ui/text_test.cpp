/*
 * Follows text from tagged string to vertices: parsing turns UTF-8 and colour tags into styled
 * characters, layout breaks these into aligned lines, and the text component turns the lines into
 * quads cut from a glyph atlas. The parser and the layout are tested directly, the component
 * through the draw list. Widths are measured from the font at run time and the cases are built
 * from them, so no glyph size is written into the tests. DejaVuSans has to be installed, as it is
 * the default font.
 */
#include "platform/ui/text.h"

#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ui/image_registry.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/text_layout.h"

#include "ui_fixture.h"

using namespace platform;
using namespace platform::ui;

namespace {

// Anything outside ASCII becomes a question mark, which keeps one byte per character, so positions
// in the string match those in `chars`.
std::string Visible(const std::vector<StyledChar>& chars) {
  std::string s;
  for (const StyledChar& c : chars)
    s += c.codepoint < 0x80 ? static_cast<char>(c.codepoint) : '?';
  return s;
}

TEST(RichTextTest, TagsColourWhatTheyEncloseAndAnythingElseStaysLiteral) {
  const glm::vec4 base{1, 1, 1, 0.5f};
  struct Case {
    const char* text;
    const char* visible;
    const char* colours;  // per visible character: w base, r red, g green, b half-transparent blue
  };
  // A closing tag brings back the colour that was in force before its opening tag, as the nested
  // case shows. A tag with a colour name, one without its closing bracket and a closing tag with
  // nothing open all stay as text.
  const Case cases[] = {
      {"a<color=#FF0000>b</color>c", "abc", "wrw"},
      {"<color=#ff0000>r<color=#00FF00>g</color>r</color>w", "rgrw", "rgrw"},
      {"<color=#0000FF80>b", "b", "b"},  // open to the end
      {"<b>x</b>", "<b>x</b>", "wwwwwwww"},
      {"<color=red>x</color>", "<color=red>x</color>", "wwwwwwwwwwwwwwwwwwww"},
      {"</color>x", "</color>x", "wwwwwwwww"},
      {"<color=#FF0000 x", "<color=#FF0000 x", "wwwwwwwwwwwwwwww"},
      {"1 < 2", "1 < 2", "wwwww"},
  };
  // The vector is reused for each parse, which replaces what it held.
  std::vector<StyledChar> out;
  for (const Case& c : cases) {
    ParseRichText(c.text, true, base, out);
    // Stopping on a mismatch keeps the index into `colours` below within its string.
    ASSERT_EQ(Visible(out), c.visible) << c.text;
    for (std::size_t i = 0; i < out.size(); ++i) {
      // The tag's alpha multiplies that of the base colour, and six digits count as opaque: red
      // keeps 0.5, while the final 80 in the blue tag gives 0.5 x 128/255, about 0.25.
      const glm::vec4 want = c.colours[i] == 'r'   ? glm::vec4(1, 0, 0, 0.5f)
                             : c.colours[i] == 'g' ? glm::vec4(0, 1, 0, 0.5f)
                             : c.colours[i] == 'b' ? glm::vec4(0, 0, 1, 0.5f * 128.0f / 255.0f)
                                                   : base;
      EXPECT_EQ(out[i].color, want) << c.text << " at " << i;
    }
  }
  ParseRichText("a<color=#FF0000>b", false, base, out);
  EXPECT_EQ(Visible(out), "a<color=#FF0000>b") << "rich text off shows tags";
  // Four bytes make three characters: C3 A9 is one two-byte sequence, FF can't occur in UTF-8 and
  // is replaced, and the exclamation mark after it is still read.
  ParseRichText("\xC3\xA9\xFF!", false, base, out);
  EXPECT_THAT(out, ::testing::SizeIs(3));
  EXPECT_EQ(out[0].codepoint, U'\u00E9');
  EXPECT_EQ(out[1].codepoint, U'\uFFFD') << "a stray byte";
}

class TextTest : public UiTest {
 protected:
  Text* Label(const std::string& s, float w = 400, float h = 100) {
    auto* t = Box(root, "Label", 0, 0, w, h).AddComponent<Text>();
    t->text = s;
    return t;
  }
};

TEST_F(TextTest, ColourTagsColourTheVerticesOfTheirGlyphs) {
  Text* t = Label("ab <color=#FF0000>cd <color=#00FF00>e</color></color>f");
  t->color = {1, 1, 1, 1};
  const DrawList& list = ui.BuildDrawList();
  // One quad per visible glyph, in text order: a b c d e f.
  ASSERT_EQ(list.vertices.size(), 6u * 4u);
  const glm::u8vec4 white(255), red(255, 0, 0, 255), green(0, 255, 0, 255);
  const glm::u8vec4 expected[] = {white, white, red, red, green, white};
  for (std::size_t g = 0; g < 6; ++g)
    for (std::size_t v = 0; v < 4; ++v)
      EXPECT_EQ(list.vertices[g * 4 + v].color, expected[g]) << "glyph " << g;
  // The glyphs share one atlas texture, so a change of colour does not split the command; the
  // colour travels in the vertices and the texture has a single channel.
  ASSERT_EQ(list.commands.size(), 1u);
  EXPECT_TRUE(list.commands[0].alphaOnlyTexture);
  EXPECT_NE(FindImage(list.commands[0].texture), nullptr) << "the renderer finds the glyph atlas";
  EXPECT_EQ(FindImage(list.commands[0].texture)->channels, 1);
}

TEST_F(TextTest, WrappingAndAlignment) {
  Font* font = Font::Find(Font::kDefaultName);
  ASSERT_NE(font, nullptr) << "DejaVuSans is needed (fonts-dejavu-core)";
  FontAtlas& atlas = font->AtlasFor(20);
  std::vector<StyledChar> chars;
  TextLayout layout;
  // Each run overwrites `chars` and `layout`, so a measurement needed later has to be copied out
  // before the next run.
  auto run = [&](const char* text, glm::vec2 box, TextSettings s) {
    ParseRichText(text, false, glm::vec4(1), chars);
    LayoutText(chars, atlas, s, box, layout);
  };
  run("aaa", {1000, 100}, {});
  const float word = layout.lines[0].width;  // "aaa"
  run("aaa aaa", {1000, 100}, {});
  const float two = layout.lines[0].width;
  // The blank has a width of its own, so a box of `word + 1` holds one word but not two, and `two
  // - 1` just fails to hold both.
  ASSERT_GT(two, 2 * word);

  struct WrapCase {
    const char* text;
    float width;
    bool wrap;
    // Indices count characters, blanks and line breaks included. In "aaa aaa" the blank is
    // character 3; when the line breaks there it belongs to neither line, which gives 0 to 3 and 4
    // to 7. A line break character is left out in the same way, and empty text still has one line.
    std::vector<std::pair<unsigned, unsigned>> lines;  // [first, end) of each line
  };
  const WrapCase wraps[] = {
      {"aaa aaa", two + 1, true, {{0, 7}}},
      {"aaa aaa", two - 1, true, {{0, 3}, {4, 7}}},
      {"aaa aaa", word + 1, true, {{0, 3}, {4, 7}}},
      {"aaa  aaa", two + 1, true, {{0, 4}, {5, 8}}},  // only the blank at the break goes
      {"aaaaaa", word + 1, true, {{0, 3}, {3, 6}}},   // a word wider than the box breaks inside
      {"aa\naa", 1000, true, {{0, 2}, {3, 5}}},
      {"aaa aaa", word + 1, false, {{0, 7}}},
      {"", 100, true, {{0, 0}}},
  };
  for (const WrapCase& c : wraps) {
    run(c.text, {c.width, 100}, TextSettings{TextAnchor::UpperLeft, c.wrap, 1.0f});
    std::vector<std::pair<unsigned, unsigned>> got;
    for (const TextLine& l : layout.lines)
      got.push_back({l.first, l.end});
    EXPECT_EQ(got, c.lines) << '"' << c.text << "\" in " << c.width;
  }

  run("aaa aaa", {1000, 100}, {});
  EXPECT_FLOAT_EQ(layout.lines[0].width, two) << "trailing blanks do not count";
  run("aaa aaa ", {1000, 100}, {});
  EXPECT_FLOAT_EQ(layout.lines[0].width, two);

  // Alignment of one line of width w and height h in a 300x200 box.
  const glm::vec2 box{300, 200};
  // Laid out at the upper left, the line gives the width, height and baseline from which the nine
  // expected positions are worked out.
  run("aaa", box, {});
  const float w = layout.lines[0].width;
  const float h = layout.extent.y;
  const float top0 = layout.lines[0].baseline;  // baseline when at the top
  struct AlignCase {
    TextAnchor anchor;
    float left;
    float top;
  };
  const AlignCase aligns[] = {
      {TextAnchor::UpperLeft, 0, 0},
      {TextAnchor::UpperCenter, (box.x - w) / 2, 0},
      {TextAnchor::UpperRight, box.x - w, 0},
      {TextAnchor::MiddleLeft, 0, (box.y - h) / 2},
      {TextAnchor::MiddleCenter, (box.x - w) / 2, (box.y - h) / 2},
      {TextAnchor::MiddleRight, box.x - w, (box.y - h) / 2},
      {TextAnchor::LowerLeft, 0, box.y - h},
      {TextAnchor::LowerCenter, (box.x - w) / 2, box.y - h},
      {TextAnchor::LowerRight, box.x - w, box.y - h},
  };
  for (const AlignCase& c : aligns) {
    run("aaa", box, TextSettings{c.anchor, true, 1.0f});
    EXPECT_NEAR(layout.lines[0].left, c.left, 0.51f) << static_cast<int>(c.anchor);
    // Taking off the baseline of the top-aligned run leaves how far the text moved down. The
    // tolerance has room for a position rounded to a whole pixel, which is off by half at most.
    EXPECT_NEAR(layout.lines[0].baseline - top0, c.top, 0.51f) << static_cast<int>(c.anchor);
  }

  // Lines are a line height apart, times the spacing; centred lines each centre on their own width.
  run("aaa aaa\na", box, TextSettings{TextAnchor::UpperCenter, true, 1.5f});
  ASSERT_EQ(layout.lines.size(), 2u);
  EXPECT_NEAR(layout.lines[1].baseline - layout.lines[0].baseline, atlas.LineHeight() * 1.5f, 1.0f);
  // The second line is narrower, so centring it on its own width starts it further right.
  EXPECT_GT(layout.lines[1].left, layout.lines[0].left);
}

TEST_F(TextTest, BestFitPicksTheLargestSizeThatFits) {
  Text* t = Label("Mission complete, well flown", 200, 60);
  t->bestFit = true;
  t->minSize = 8;
  t->maxSize = 60;
  ui.Layout();
  const LayoutFrame& f = t->Owner().GetComponent<RectLayout>()->Frame();
  const TextLayout* l = t->LayoutFor(f);
  ASSERT_NE(l, nullptr);
  const int size = t->LaidOutPixelSize();
  // A size strictly between the two limits shows that the box decided it, not the minimum or the
  // maximum.
  EXPECT_GT(size, 8);
  EXPECT_LT(size, 60);
  EXPECT_LE(l->extent.y, 60.5f);
  t->text = "Go";
  // The size is worked out during layout, so the new text has to be laid out before the size is
  // read again.
  t->LayoutFor(f);
  EXPECT_GT(t->LaidOutPixelSize(), size) << "shorter text fits larger";
}

TEST_F(TextTest, AMissingFontLogsOnceAndFallsBackToTheDefault) {
  log::Capture capture;
  Text* t = Label("Hi");
  t->font = "NoSuchFont-Regular";
  ui.BuildDrawList();
  // The font is still missing in this second build, but the name has been reported already, so the
  // count stays at one.
  ui.BuildDrawList();
  ASSERT_EQ(capture.Count(log::Level::Error), 1);
  EXPECT_THAT(capture.Lines()[0].text, ::testing::HasSubstr("NoSuchFont-Regular"));
  EXPECT_THAT(capture.Lines()[0].text, ::testing::HasSubstr("DejaVuSans"));
  // Two glyphs of four vertices each.
  EXPECT_EQ(ui.LastDrawList().vertices.size(), 8u) << "drawn with the default font";
  t->font = "../../etc/passwd";
  ui.BuildDrawList();
  EXPECT_EQ(capture.Count(log::Level::Error), 2) << "a name with folders is refused";
}

}  // namespace
