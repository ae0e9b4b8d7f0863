#ifndef ZARNOVEL_FUZZ_FUZZ_OPTIONS_H_
#define ZARNOVEL_FUZZ_FUZZ_OPTIONS_H_

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/conversion.h"

namespace zarnovel {

// The options of a fuzz run, from one input byte: bit 0 the mode (1: with
// exceptions), bits 1-2 the share (all, three quarters, half, a quarter),
// bits 3-5 the minimum length (4 + the value, at most 10), bit 6 whether the
// pieces of `words` (cut at spaces, hyphens, commas and full stops) are
// kept. REQUIRES: `words` in NFC.
inline ConversionOptions DrawOptions(std::uint8_t byte, std::u32string_view words) {
  ConversionOptions options;
  options.mode = (byte & 1) != 0 ? ConversionOptions::Mode::kWithExceptions
                                 : ConversionOptions::Mode::kWithoutExceptions;
  options.share = ConversionOptions::kShares[(byte >> 1) & 3];
  options.min_length = std::min(ConversionOptions::kShortestMinLength + ((byte >> 3) & 7),
                                ConversionOptions::kLongestMinLength);
  if ((byte & 0x40) != 0) {
    std::vector<std::u32string> kept;
    std::u32string piece;
    for (const char32_t c : words) {
      if (c == U' ' || c == U'-' || c == U',' || c == U'.') {
        if (!piece.empty()) kept.push_back(std::move(piece));
        piece.clear();
      } else {
        piece += c;
      }
    }
    if (!piece.empty()) kept.push_back(std::move(piece));
    options.kept_words = KeptWords(std::move(kept));
  }
  return options;
}

}  // namespace zarnovel

#endif  // ZARNOVEL_FUZZ_FUZZ_OPTIONS_H_
