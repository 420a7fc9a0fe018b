/*
 * Turns label text into code points, each paired with its colour. ParseRichText walks the bytes
 * once, keeping a stack of open colours; recognised tags change the stack and emit nothing, and
 * whatever else it meets goes through Decode.
 */
#include "platform/ui/rich_text.h"

#include <array>
#include <optional>

namespace platform::ui {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr int kMaxNesting = 16;

// Decodes one code point at `i`, advancing it.
char32_t Decode(std::string_view s, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i++]);
  if (b0 < 0x80) return b0;
  int extra = 0;
  char32_t cp = 0;
  if ((b0 & 0xE0) == 0xC0) {
    extra = 1;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3;
    cp = b0 & 0x07;
  } else {
    return kReplacement;
  }
  for (int k = 0; k < extra; ++k) {
    // The offending byte is not consumed, so decoding resumes with it: E2 followed by 41 gives
    // U+FFFD and then "A".
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return kReplacement;
    cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
  // Rejects overlong forms, surrogates and values past the Unicode range; C0 80 decodes to 0,
  // below the two-byte minimum of 0x80.
  if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
  return cp;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "#RRGGBB" or "#RRGGBBAA" as a colour.
std::optional<glm::vec4> ParseColor(std::string_view v) {
  if ((v.size() != 7 && v.size() != 9) || v[0] != '#') return std::nullopt;
  std::array<float, 4> c{0, 0, 0, 1};
  // Seven characters make three pairs, leaving opacity at its default of 1.
  for (std::size_t k = 0; k < (v.size() - 1) / 2; ++k) {
    const int hi = HexDigit(v[1 + 2 * k]);
    const int lo = HexDigit(v[2 + 2 * k]);
    if (hi < 0 || lo < 0) return std::nullopt;
    c[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return glm::vec4(c[0], c[1], c[2], c[3]);
}

}  // namespace

void ParseRichText(std::string_view text, bool rich, glm::vec4 baseColor, std::vector<StyledChar>& out) {
  out.clear();
  // The extra slot holds the base colour, which is never popped.
  std::array<glm::vec4, kMaxNesting + 1> stack;
  int depth = 0;
  stack[0] = baseColor;
  std::size_t i = 0;
  while (i < text.size()) {
    if (rich && text[i] == '<') {
      const std::size_t close = text.find('>', i + 1);
      if (close != std::string_view::npos) {
        const std::string_view tag = text.substr(i + 1, close - i - 1);
        if (tag == "/color" && depth > 0) {
          --depth;
          i = close + 1;
          continue;
        }
        if (tag.starts_with("color=") && depth < kMaxNesting) {
          if (auto c = ParseColor(tag.substr(6))) {
            // Opacity multiplies the base, not the enclosing tag's, so nested half-opaque tags
            // stay at half.
            stack[static_cast<std::size_t>(depth) + 1] = glm::vec4(c->r, c->g, c->b, baseColor.a * c->a);
            ++depth;
            i = close + 1;
            continue;
          }
        }
      }
    }
    // An unrecognised tag lands here at its "<", and the rest follows as ordinary characters.
    out.push_back({Decode(text, i), stack[static_cast<std::size_t>(depth)]});
  }
}

}  // namespace platform::ui
