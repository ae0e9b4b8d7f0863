#ifndef ZARNOVEL_ENGINE_CONVERSION_H_
#define ZARNOVEL_ENGINE_CONVERSION_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/kept_words.h"

// The engine's public face: the conversion, its options and the built-in
// names. Its other headers are its internals.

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
// unless it, or the whole word, is a proper name or a kept word, or, with
// exceptions, a Roman numeral of capitals (engine/roman_numeral.h).

// The rules of a run. The defaults are the program's classic rules.
struct ConversionOptions {
  enum class Mode : std::uint8_t {
    // "mit Ausnahmen": digits stay, a German prefix or suffix divides a
    // part into two pieces shuffled one by one.
    kWithExceptions,
    // "ohne Ausnahmen": digits move like letters, no prefix or suffix is
    // respected, and four or more inner units get a full random order.
    kWithoutExceptions,
  };

  // Of the words that the rules would scramble (those with a part of at
  // least min_length units that is neither a name nor a kept word nor a
  // numeral, and that are not one as a whole), the share that is scrambled; each such word is
  // chosen by a draw from the run's random source (none for kAll), the
  // others stay as they are and count as unchanged. The value is the
  // percentage.
  enum class Share : std::uint8_t { kAll = 100, kThreeQuarters = 75, kHalf = 50, kQuarter = 25 };
  // Every share, the largest first.
  static constexpr std::array<Share, 4> kShares = {Share::kAll, Share::kThreeQuarters, Share::kHalf,
                                                   Share::kQuarter};

  // The language whose prefixes and suffixes divide a part, with
  // exceptions: each has its lists and their rules in one table
  // (engine/morpheme_split.cc).
  enum class Language : std::uint8_t { kGerman };

  static constexpr int kShortestMinLength = 4;
  static constexpr int kLongestMinLength = 10;

  Mode mode = Mode::kWithExceptions;
  Share share = Share::kAll;
  // A part of fewer units (letters with their combining marks) stays as it
  // is. REQUIRES: kShortestMinLength <= min_length <= kLongestMinLength.
  int min_length = kShortestMinLength;
  Language language = Language::kGerman;
  // Words kept exactly as the built-in names are: a word equal to one of
  // them as a whole (from its first letter to its last), or a part equal to
  // one, stays; case-sensitive. Built once from a list of words, each in NFC
  // (text/utf8_nfc.h), and shared by every copy of the options.
  KeptWords kept_words;
};

// One conversion run over a sequence of lines, fed one line at a time so that
// callers can stream. The run owns its random source: with a seed it is
// reproducible (same seed, lines and options give the same output on the
// same build), without one it is seeded from the clock.
//
// The random source is reseeded every kLinesPerSeed lines from the run's
// seed and the line's position, so that a long run can be split at those
// positions into runs that convert their parts independently (on several
// threads) and together give exactly the output of the whole run.
class ConversionRun {
 public:
  static constexpr std::uint64_t kLinesPerSeed = 256;

  ConversionRun(const ConversionOptions& options, std::optional<std::uint64_t> seed);

  // The part of the run with `seed` that begins at line `first_line`
  // (counted from 0). REQUIRES: first_line is a multiple of kLinesPerSeed.
  ConversionRun(const ConversionOptions& options, std::uint64_t seed, std::uint64_t first_line);

  ~ConversionRun();
  ConversionRun(ConversionRun&&) noexcept;
  ConversionRun& operator=(ConversionRun&&) noexcept;

  // A seed taken from the system clock, so that every call gives a new one.
  static std::uint64_t ClockSeed();

  // The run's seed: as given, or the one taken from the clock.
  std::uint64_t seed() const;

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
  std::uint64_t WordCount() const;
  std::uint64_t UnchangedCount() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

struct ConversionResult {
  std::vector<std::u32string> lines;  // exactly one per source line
  std::uint64_t word_count = 0;
  std::uint64_t unchanged_count = 0;
};

// Converts all lines in one run.
ConversionResult RunConversion(std::span<const std::u32string> source_lines,
                               const ConversionOptions& options,
                               std::optional<std::uint64_t> seed = std::nullopt);

// The built-in proper names, in the order of the list.
std::span<const std::u32string_view> BuiltInNames();

// The one German wording of a run's counts, shared by the window's status
// line and the filter's --statistik, e.g.
// "12 Wörter   -  5 Wörter ohne Vertauschungen", "1 Wort   -  1 Wort ohne
// Vertauschungen".
std::u32string SharedStatusLine(std::uint64_t word_count, std::uint64_t unchanged_count);

}  // namespace zarnovel

#endif  // ZARNOVEL_ENGINE_CONVERSION_H_
