#ifndef ZARNOVEL_ENGINE_TEST_TEXT_H_
#define ZARNOVEL_ENGINE_TEST_TEXT_H_

#include <algorithm>
#include <string>
#include <string_view>

#include "engine/conversion.h"
#include "engine/utf8.h"

namespace zarnovel::testing {

using Mode = ConversionOptions::Mode;
inline constexpr Mode kModes[] = {Mode::kWithExceptions, Mode::kWithoutExceptions};

inline ConversionOptions WithMode(Mode mode) {
  ConversionOptions options;
  options.mode = mode;
  return options;
}

// For failure messages.
inline std::string ModeName(Mode mode) {
  return mode == Mode::kWithExceptions ? "mit Ausnahmen" : "ohne Ausnahmen";
}

// UTF-8 for failure messages, so that "Köln" reads as Köln in a test log.
inline std::string Utf8(std::u32string_view text) {
  std::string out;
  AppendUtf8(text, out);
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
