/*
 * Encodes code points straight into a string grown beforehand and then trimmed.
 */
#include "engine/utf8.h"

#include <unicode/utf8.h>

#include <cstdint>

namespace zarnovel {

void AppendUtf8(std::u32string_view text, std::string& out) {
  std::size_t at = out.size();
  out.resize(at + text.size() * U8_MAX_LENGTH);
  auto* s = reinterpret_cast<std::uint8_t*>(out.data());
  for (char32_t c : text) {
    if (c < 0x80) {
      s[at++] = static_cast<std::uint8_t>(c);
    } else {
      // Checks neither bounds nor code point, hence the resize above.
      U8_APPEND_UNSAFE(s, at, c);
    }
  }
  out.resize(at);
}

}  // namespace zarnovel
