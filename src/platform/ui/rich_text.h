#pragma once

#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

namespace platform::ui {

// One character of a label with the colour it is drawn in.
struct StyledChar {
  char32_t codepoint = 0;
  glm::vec4 color{1.0f};
};

// Decodes UTF-8 `text` (a malformed byte becomes U+FFFD) into `out`, reusing its storage. With
// `rich`, the tags <color=#RRGGBB> and <color=#RRGGBBAA> ... </color> colour what they enclose, and
// nest: the tag's red, green and blue replace the base colour's, its opacity multiplies the base
// opacity. Any other tag, a malformed colour and a </color> with nothing open are shown literally; a
// tag left open runs to the end of the text.
void ParseRichText(std::string_view text, bool rich, glm::vec4 baseColor, std::vector<StyledChar>& out);

}  // namespace platform::ui
