#ifndef ZARNOVEL_ENGINE_CONVERSION_H_
#define ZARNOVEL_ENGINE_CONVERSION_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/shuffle.h"

namespace zarnovel {

// Text is a sequence of Unicode code points. The marks and digits below are
// the only characters with a role; every other character, whatever script,
// belongs to a word like a letter.

inline constexpr std::array<char32_t, 11> PunctuationMarks = {U'!', U'(', U')', U'+', U',', U'-',
                                                              U'.', U':', U';', U'=', U'?'};
inline constexpr std::array<char32_t, 10> SpecialMarks = {U'"', U'#', U'$', U'%',      U'&',
                                                          U'*', U'`', U'~', U'\u00A7', U'\u00B4'};
inline constexpr std::array<char32_t, 10> Digits = {U'0', U'1', U'2', U'3', U'4',
                                                    U'5', U'6', U'7', U'8', U'9'};

// Where a line is cut into tokens, in the order in which they are searched.
inline constexpr std::array<char32_t, 12> TokenDelimiters = {U' ', U',', U'.', U';', U'!', U'?',
                                                             U'-', U'"', U'+', U':', U'(', U')'};

// A mark, or the space: what peeling takes off the ends of a token.
bool IsPeelable(char32_t c);

// Drops the characters U+0000 to U+0020 (controls and space) at both ends.
std::u32string_view TrimBlanks(std::u32string_view text);

// Cuts a trimmed line into tokens, left to right, in time linear in its
// length. A token runs up to and including the next space; where no space is
// left, up to and including the first occurrence of the first delimiter, in
// the order of TokenDelimiters, that occurs at all (skipping one that stands
// right at the front); where there is none, it is the whole rest. Runs of
// spaces between tokens are dropped; every token is trimmed.
class TokenCutter {
 public:
  explicit TokenCutter(std::u32string_view line) : text_(line) {}

  // Cuts the next token. Returns false when nothing is left.
  bool Next(std::u32string_view& token);

 private:
  std::size_t FirstMark(std::size_t from);
  std::size_t Find(std::size_t delimiter, std::size_t from);

  std::u32string_view text_;
  std::size_t start_ = 0;
  // Per delimiter, its first occurrence at or after the last search start.
  std::array<std::size_t, TokenDelimiters.size()> next_{};
  std::array<bool, TokenDelimiters.size()> searched_{};
};

// Take the peelable characters off the front (or the end) of `word`, shorten
// it accordingly and return them in their original order; empty when there
// are none. A token of peelable characters only goes whole to the front.
std::u32string_view PeelLeadingMarks(std::u32string_view& word);
std::u32string_view PeelTrailingMarks(std::u32string_view& word);

// One conversion run over a sequence of lines, fed one line at a time so that
// callers can stream. The run owns its swap counter and random source: with a
// seed it is reproducible (same seed, lines and mode give the same output on
// the same build), without one it is seeded from the clock.
//
// The random source is reseeded every kLinesPerSeed lines from the run's
// seed and the line's position, so that a long run can be split at those
// positions into runs that convert their parts independently (on several
// threads) and together give exactly the output of the whole run.
class ConversionRun {
 public:
  static constexpr std::uint64_t kLinesPerSeed = 256;

  ConversionRun(bool with_exceptions, std::optional<std::uint64_t> seed);

  // The part of the run with `seed` that begins at line `first_line`
  // (counted from 0). REQUIRES: first_line is a multiple of kLinesPerSeed.
  ConversionRun(bool with_exceptions, std::uint64_t seed, std::uint64_t first_line);

  // The run's seed: as given, or the one taken from the clock.
  std::uint64_t seed() const { return seed_; }

  // Converts one source line into `output` (replacing its contents): every
  // token behind a single space, its marks and its first and last letter in
  // place, its inner letters shuffled by the exception rules.
  // REQUIRES: `line` does not view `output`.
  void ConvertLine(std::u32string_view line, std::u32string& output);

  // Tokens handled so far, and those among them during which no elementary
  // swap was counted.
  std::uint64_t WordCount() const { return word_count_; }
  std::uint64_t UnchangedCount() const { return unchanged_count_; }

 private:
  void AppendToken(std::u32string_view token, std::u32string& output);
  void ShuffleWord(std::u32string_view word, std::span<char32_t> inner);

  bool with_exceptions_;
  std::uint64_t seed_;
  std::uint64_t line_ = 0;  // the position of the next line in the run
  ShuffleState state_;
  std::uint64_t previous_swaps_ = 0;
  std::uint64_t word_count_ = 0;
  std::uint64_t unchanged_count_ = 0;
};

struct ConversionResult {
  std::vector<std::u32string> lines;  // exactly one per source line
  std::uint64_t WordCount = 0;
  std::uint64_t UnchangedCount = 0;
};

// Converts all lines in one run.
ConversionResult RunConversion(std::span<const std::u32string> source_lines, bool with_exceptions,
                               std::optional<std::uint64_t> seed = std::nullopt);

// The status line shown after a run, e.g.
// "12 Wörter   -  5 Wörter ohne Vertauschungen".
std::u32string StatusLine(std::uint64_t word_count, std::uint64_t unchanged_count);

}  // namespace zarnovel

#endif  // ZARNOVEL_ENGINE_CONVERSION_H_
