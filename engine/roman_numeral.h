#ifndef ZARNOVEL_ENGINE_ROMAN_NUMERAL_H_
#define ZARNOVEL_ENGINE_ROMAN_NUMERAL_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/char_slot.h"

namespace zarnovel {

namespace roman_numeral_internal {

// Whether `c` is one of the letters of Roman numerals, I V X L C D M.
// Without a branch: a bit of a mask by the low six bits, and a test that
// no higher bit is set.
template <typename Char>
constexpr bool IsNumeralLetter(Char c) {
  constexpr std::uint64_t kLetters = std::uint64_t{1} << 'C' % 64 | std::uint64_t{1} << 'D' % 64 |
                                     std::uint64_t{1} << 'I' % 64 | std::uint64_t{1} << 'L' % 64 |
                                     std::uint64_t{1} << 'M' % 64 | std::uint64_t{1} << 'V' % 64 |
                                     std::uint64_t{1} << 'X' % 64;
  const char32_t code = CodePoint(c);
  return static_cast<bool>(((kLetters >> (code % 64)) & 1) & (code / 64 == 1));
}

// The digits of the numeral, read from the largest place; out of line,
// since hardly a word gets this far.
template <typename Char>
[[gnu::noinline]] bool ReadsAsNumeral(std::basic_string_view<Char> word) {
  const std::size_t n = word.size();
  std::size_t at = 0;
  const auto next_is = [&](char32_t c) { return at < n && CodePoint(word[at]) == c; };
  const auto take_up_to = [&](char32_t c, int count) {
    for (; count > 0 && next_is(c); --count) ++at;
  };
  // One digit in the letters for one, five and ten of its place.
  const auto digit = [&](char32_t one, char32_t five, char32_t ten) {
    if (next_is(one)) {
      ++at;
      if (next_is(five) || next_is(ten)) {
        ++at;  // four or nine
      } else {
        take_up_to(one, 2);
      }
    } else if (next_is(five)) {
      ++at;
      take_up_to(one, 3);
    }
  };
  take_up_to(U'M', 3);
  digit(U'C', U'D', U'M');
  digit(U'X', U'L', U'C');
  digit(U'I', U'V', U'X');
  return at == n;
}

}  // namespace roman_numeral_internal

// Whether `word` is a Roman numeral from II to MMMCMXCIX (2 to 3999) in
// capitals, of at least two letters, written in the one form in use today:
// its thousands, hundreds, tens and units in that order, each digit as one
// of its nine forms (for the units I, II, III, IV, V, VI, VII, VIII, IX).
// `XVIII`, `XXIII` and `MCMXC` are numerals; `IIII`, `IC`, `CIVIL`, `Xv`
// and `I` are not. Its first two characters answer for nearly every word
// that is none.
template <typename Char>
[[gnu::always_inline]] inline bool IsRomanNumeral(std::basic_string_view<Char> word) {
  using namespace roman_numeral_internal;
  // One branch for both letters, which a predictor could not guess apart.
  return word.size() >= 2 && IsNumeralLetter(word[0]) + IsNumeralLetter(word[1]) == 2 &&
         ReadsAsNumeral(word);
}

}  // namespace zarnovel

#endif  // ZARNOVEL_ENGINE_ROMAN_NUMERAL_H_
