#ifndef ZARNOVEL_ENGINE_TEST_TEXT_H_
#define ZARNOVEL_ENGINE_TEST_TEXT_H_

#include <algorithm>
#include <string>
#include <string_view>

namespace zarnovel::testing {

// UTF-8 for failure messages, so that "Köln" reads as Köln in a test log.
inline std::string Utf8(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// True when both hold the same characters, in any order.
inline bool SameCharacters(std::u32string a, std::u32string b) {
  std::ranges::sort(a);
  std::ranges::sort(b);
  return a == b;
}

}  // namespace zarnovel::testing

#endif  // ZARNOVEL_ENGINE_TEST_TEXT_H_
