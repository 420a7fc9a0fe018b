#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::app {

// User text as error lines echo it: at most `maxBytes` of it, with control and non-ASCII bytes as
// \xNN, so hostile input can neither make huge lines nor put raw bytes (NUL, escapes) on the terminal.
inline std::string ShownText(std::string_view text, std::size_t maxBytes = 80) {
  constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < text.size() && i < maxBytes; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c >= 0x7f) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  if (text.size() > maxBytes) out += "...";
  return out;
}

}  // namespace platform::app
