#ifndef ZARNOVEL_ENGINE_CONVERSION_H_
#define ZARNOVEL_ENGINE_CONVERSION_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/shuffle.h"

namespace zarnovel {

// Text is a sequence of Unicode code points, in NFC. Only letters move: a
// letter is a character of Unicode category L, and without exceptions also N
// (digits); a combining mark (category M) right after a letter belongs to it,
// and the two move as one unit. Every other character (punctuation and
// quotes of any script, symbols and emoji, tabs and other white space, format
// characters, and with exceptions digits) stays where it stands.
//
// A line is trimmed of U+0000 to U+0020 at both ends and cut into tokens at
// spaces only; runs of spaces collapse and each token is trimmed like the
// line. In a token, its word runs from the first letter to the last; inside
// it the other characters stay in place and cut it into parts, the runs of
// letters. Each part keeps its first and last unit and has its inner units
// shuffled (in two pieces at a German prefix or suffix, with exceptions),
// unless it, or the whole word, is a proper name.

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

  // Converts one source line into `output` (replacing its contents): its
  // tokens joined by single spaces, each with only its letters rearranged.
  // REQUIRES: `line` does not view `output`.
  void ConvertLine(std::u32string_view line, std::u32string& output);

  // The same for a line in UTF-8, into UTF-8: exactly the bytes of
  // ConvertLine on the line's code points, encoded as UTF-8, with the same
  // draws and counts, so that the two may be mixed within one run. Tokens of
  // ASCII alone are converted as bytes; tokens whose characters all lie
  // below U+0100 (German umlauts and ß among them) are converted on one byte
  // per character; the others are decoded, converted as code points and
  // encoded again.
  // REQUIRES: `line` is valid UTF-8 in NFC, and does not view `output`. The
  // caller checks and normalises: text without a code point from U+0300 on
  // is NFC as it is; other text qualifies once put into NFC and encoded
  // again.
  void ConvertLineUtf8(std::string_view line, std::string& output);

  // Tokens handled so far, and those among them that came out exactly as
  // they went in.
  std::uint64_t WordCount() const { return word_count_; }
  std::uint64_t UnchangedCount() const { return unchanged_count_; }

 private:
  bool with_exceptions_;
  std::uint64_t seed_;
  std::uint64_t line_ = 0;  // the position of the next line in the run
  ShuffleState state_;
  std::uint64_t word_count_ = 0;
  std::uint64_t unchanged_count_ = 0;
  // A token of ConvertLineUtf8 that is not ASCII, one byte or one code
  // point per character, kept between lines so that its room is reused.
  std::string latin1_token_;
  std::string converted_latin1_token_;
  std::u32string token_;
  std::u32string converted_token_;

  void StartLine();          // reseeds where the run says so
  void Count(bool changed);  // one more token
};

struct ConversionResult {
  std::vector<std::u32string> lines;  // exactly one per source line
  std::uint64_t WordCount = 0;
  std::uint64_t UnchangedCount = 0;
};

// Converts all lines in one run.
ConversionResult RunConversion(std::span<const std::u32string> source_lines, bool with_exceptions,
                               std::optional<std::uint64_t> seed = std::nullopt);

// The one German wording of a run's counts, shared by the window's status
// line and the filter's --statistik, e.g.
// "12 Wörter   -  5 Wörter ohne Vertauschungen", "1 Wort   -  1 Wort ohne
// Vertauschungen".
std::u32string SharedStatusLine(std::uint64_t word_count, std::uint64_t unchanged_count);

}  // namespace zarnovel

#endif  // ZARNOVEL_ENGINE_CONVERSION_H_
