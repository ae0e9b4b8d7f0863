#ifndef ZARNOVEL_ENGINE_ROMAN_NUMERAL_H_
#define ZARNOVEL_ENGINE_ROMAN_NUMERAL_H_

#include <cstddef>
#include <string_view>

#include "engine/char_slot.h"

namespace zarnovel {

// Whether `word` is a Roman numeral from II to MMMCMXCIX (2 to 3999) in
// capitals, of at least two letters, written in the one form in use today:
// its thousands, hundreds, tens and units in that order, each digit as one
// of its nine forms (for the units I, II, III, IV, V, VI, VII, VIII, IX).
// `XVIII`, `XXIII` and `MCMXC` are numerals; `IIII`, `IC`, `CIVIL`, `Xv`
// and `I` are not.
template <typename Char>
bool IsRomanNumeral(std::basic_string_view<Char> word) {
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
  constexpr std::size_t kShortest = 2;
  if (n < kShortest) return false;
  take_up_to(U'M', 3);
  digit(U'C', U'D', U'M');
  digit(U'X', U'L', U'C');
  digit(U'I', U'V', U'X');
  return at == n;
}

}  // namespace zarnovel

#endif  // ZARNOVEL_ENGINE_ROMAN_NUMERAL_H_
