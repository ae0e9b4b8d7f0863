#ifndef ZARNOVEL_ENGINE_CONVERSION_ORACLE_H_
#define ZARNOVEL_ENGINE_CONVERSION_ORACLE_H_

// For tests and fuzzing: whether an output line is one that the rules allow
// for an input line, worked out from Unicode's categories directly rather
// than from the engine's own cutting. Whatever the draws, an output must
// have the input's tokens joined by single spaces, and in every token:
// - every character that is not a letter at its position;
// - in every part (run of letters) its first and last unit in place, where a
//   unit is a letter with the combining marks that follow it;
// - no unit split, and the inner units of every piece (the part, or its two
//   sides of a prefix or suffix boundary) only rearranged among themselves;
// - a proper name or a kept word, whole word or part, unchanged, and with
//   exceptions a Roman numeral of capitals from II to MMMCMXCIX;
// - a part of fewer units than the minimum length unchanged.

#include <unicode/uchar.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/conversion.h"
#include "engine/morpheme_split.h"
#include "engine/proper_names.h"

namespace zarnovel::testing {

struct OracleVerdict {
  std::string failure;  // empty when the output is allowed
  std::uint64_t tokens = 0;
  std::uint64_t unchanged = 0;  // tokens that came out exactly as they went in
};

namespace oracle {

inline bool IsCategory(char32_t c, std::uint32_t mask) {
  return (U_MASK(u_charType(static_cast<UChar32>(c))) & mask) != 0;
}

using Mode = ConversionOptions::Mode;

inline bool IsLetter(char32_t c, Mode mode) {
  return IsCategory(c, mode == Mode::kWithExceptions ? U_GC_L_MASK : U_GC_L_MASK | U_GC_N_MASK);
}

// Every Roman numeral from 2 to 3999 as it is written: the digits of each
// place in the letters of that place.
inline const std::set<std::u32string, std::less<>>& RomanNumerals() {
  static const auto numerals = [] {
    const std::array<std::array<std::u32string_view, 10>, 4> places = {{
        {U"", U"I", U"II", U"III", U"IV", U"V", U"VI", U"VII", U"VIII", U"IX"},
        {U"", U"X", U"XX", U"XXX", U"XL", U"L", U"LX", U"LXX", U"LXXX", U"XC"},
        {U"", U"C", U"CC", U"CCC", U"CD", U"D", U"DC", U"DCC", U"DCCC", U"CM"},
        {U"", U"M", U"MM", U"MMM"},
    }};
    std::set<std::u32string, std::less<>> all;
    for (int value = 2; value <= 3999; ++value) {
      std::u32string numeral;
      for (int place = 3, rest = value, power = 1000; place >= 0; --place, power /= 10) {
        numeral += places[static_cast<std::size_t>(place)][static_cast<std::size_t>(rest / power)];
        rest %= power;
      }
      all.insert(numeral);
    }
    return all;
  }();
  return numerals;
}

inline bool IsKept(std::u32string_view word, const ConversionOptions& options) {
  return IsProperName(word) ||
         std::ranges::find(options.kept_words.words(), word) != options.kept_words.words().end() ||
         (options.mode == Mode::kWithExceptions && RomanNumerals().contains(word));
}

inline std::u32string_view Trim(std::u32string_view text) {
  while (!text.empty() && text.front() <= U' ') text.remove_prefix(1);
  while (!text.empty() && text.back() <= U' ') text.remove_suffix(1);
  return text;
}

inline std::vector<std::u32string_view> Split(std::u32string_view text, bool skip_empty) {
  std::vector<std::u32string_view> pieces;
  for (;;) {
    const std::size_t space = text.find(U' ');
    const auto piece = text.substr(0, space);
    if (!piece.empty() || !skip_empty) pieces.push_back(piece);
    if (space == std::u32string_view::npos) return pieces;
    text.remove_prefix(space + 1);
  }
}

// The units of a run of letters, in order.
inline std::vector<std::u32string_view> Units(std::u32string_view run) {
  std::vector<std::u32string_view> units;
  for (std::size_t at = 0; at < run.size();) {
    const std::size_t begin = at++;
    while (at < run.size() && IsCategory(run[at], U_GC_M_MASK)) ++at;
    units.push_back(run.substr(begin, at - begin));
  }
  return units;
}

inline bool SameUnits(std::vector<std::u32string_view> a, std::vector<std::u32string_view> b) {
  std::ranges::sort(a);
  std::ranges::sort(b);
  return a == b;
}

inline std::string CheckToken(std::u32string_view in, std::u32string_view out,
                              const ConversionOptions& options) {
  const Mode mode = options.mode;
  if (in.size() != out.size()) return "token length changed";
  // Each position: part of a letter unit, or not.
  std::vector<bool> letter(in.size());
  for (std::size_t i = 0; i < in.size(); ++i) {
    letter[i] = IsLetter(in[i], mode) || (i > 0 && letter[i - 1] && IsCategory(in[i], U_GC_M_MASK));
  }
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (!letter[i] && in[i] != out[i]) return "a character that is no letter moved";
  }
  const auto first = std::ranges::find(letter, true) - letter.begin();
  const auto last = letter.rend() - std::ranges::find(letter.rbegin(), letter.rend(), true);
  if (first < last) {
    const auto word = in.substr(first, last - first);
    if (IsKept(word, options) && word != out.substr(first, last - first)) {
      return "a name or kept word changed";
    }
  }
  for (std::size_t at = 0; at < in.size();) {
    if (!letter[at]) {
      ++at;
      continue;
    }
    const std::size_t begin = at;
    while (at < in.size() && letter[at]) ++at;
    const auto part_in = in.substr(begin, at - begin);
    const auto part_out = out.substr(begin, at - begin);
    if (IsKept(part_in, options) && part_in != part_out) return "a name or kept word changed";
    const auto units_in = Units(part_in);
    const auto units_out = Units(part_out);
    if (!IsLetter(part_out.front(), mode) || !SameUnits(units_in, units_out)) {
      return "units of a part lost, gained or split";
    }
    const std::size_t n = units_in.size();
    if (n < static_cast<std::size_t>(options.min_length) && part_in != part_out) {
      return "a part shorter than the minimum length changed";
    }
    if (units_in.front() != units_out.front() || units_in.back() != units_out.back()) {
      return "first or last unit of a part moved";
    }
    std::size_t split = 0;
    if (mode == Mode::kWithExceptions && n >= ShortestDividedPart(options.language) &&
        n == part_in.size()) {
      split = FindMorphemeSplit(part_in, options.language);
      if (split >= n) split = 0;
    }
    if (split > 0) {
      const auto piece = [](const auto& units, std::size_t from, std::size_t to) {
        return std::vector<std::u32string_view>(units.begin() + static_cast<std::ptrdiff_t>(from),
                                                units.begin() + static_cast<std::ptrdiff_t>(to));
      };
      if (!SameUnits(piece(units_in, 1, split), piece(units_out, 1, split)) ||
          !SameUnits(piece(units_in, split, n - 1), piece(units_out, split, n - 1))) {
        return "a letter crossed a prefix or suffix boundary";
      }
    }
  }
  return {};
}

}  // namespace oracle

inline OracleVerdict CheckConvertedLine(std::u32string_view in, std::u32string_view out,
                                        const ConversionOptions& options) {
  OracleVerdict verdict;
  std::vector<std::u32string_view> tokens = oracle::Split(oracle::Trim(in), true);
  for (auto& token : tokens) token = oracle::Trim(token);
  verdict.tokens = tokens.size();
  const auto results =
      tokens.empty() ? std::vector<std::u32string_view>{} : oracle::Split(out, false);
  if (tokens.empty() && !out.empty()) verdict.failure = "output for a line without tokens";
  if (results.size() != tokens.size()) {
    verdict.failure = "tokens not joined by single spaces";
    return verdict;
  }
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i] == results[i]) ++verdict.unchanged;
    if (verdict.failure.empty()) {
      verdict.failure = oracle::CheckToken(tokens[i], results[i], options);
    }
  }
  return verdict;
}

}  // namespace zarnovel::testing

#endif  // ZARNOVEL_ENGINE_CONVERSION_ORACLE_H_
