// Invariants that must hold for any input, checked on random lines built from
// letters of several scripts, combining marks, quotes, dashes, digits,
// symbols, emoji, white space, format characters and proper names.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/conversion.h"
#include "engine/conversion_oracle.h"
#include "engine/test_text.h"

namespace zarnovel {
namespace {

using testing::CheckConvertedLine;
using testing::kModes;
using testing::Mode;
using testing::ModeName;
using testing::Utf8;
using testing::WithMode;

// Joins 0 to 60 pieces, drawn evenly and with replacement, so the length counts pieces, not code
// points, and a line may be empty. `rng` is taken by reference and moves on with each call; a copy
// would give the same line every time.
std::u32string RandomLine(std::mt19937_64& rng) {
  // Built once. A piece of several code points goes in whole, while the lone combining marks may
  // land anywhere, even at the start of a line or after a space. The plain space is listed more
  // than once to be drawn more often. The null character needs the count constructor, since a
  // literal would end at it and add nothing.
  static const std::vector<std::u32string> pieces = {U"a",       U"e",
                                                     U"n",       U"r",
                                                     U"ä",       U"ß",
                                                     U"Ü",       U"ł",
                                                     U"λ",       U"я",
                                                     U"😀",       U"👍🏽",
                                                     U"🇩🇪",      U"1",
                                                     U"7",       U" ",
                                                     U" ",       U" ",
                                                     U"\t",      U"\u00A0",
                                                     U"\u00AD",  U"\u200D",
                                                     U"\u0301",  U"\u0316",
                                                     U"q\u0307", U"g\u0303",
                                                     U",",       U".",
                                                     U"-",       U"–",
                                                     U"(",       U")",
                                                     U"\"",      U"„",
                                                     U"“",       U"»",
                                                     U"«",       U"’",
                                                     U"'",       U"€",
                                                     U"@",       U"/",
                                                     U"#",       U"§",
                                                     U"´",       std::u32string(1, U'\0'),
                                                     U"Berlin",  U"Anna-Lena",
                                                     U"Köln",    U"ung",
                                                     U"lichen",  U"unter",
                                                     U"über",    U"Wort"};
  std::uniform_int_distribution<std::size_t> length(0, 60);
  // Both bounds are inclusive, hence the -1.
  std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
  std::u32string line;
  for (std::size_t n = length(rng); n > 0; --n) line += pieces[pick(rng)];
  return line;
}

TEST(ConversionPropertiesTest, OnlyLettersMoveAndCountsSayWhatCameOutUnchanged) {
  // The fixed seed repeats the same lines on each run with the same standard library; the
  // distributions' results may differ between libraries.
  std::mt19937_64 rng(1234);
  for (int batch = 0; batch < 40; ++batch) {
    std::vector<std::u32string> lines(50);
    for (auto& line : lines) line = RandomLine(rng);
    // Each mode converts the same 50 lines, as they are drawn outside this loop.
    for (const Mode mode : kModes) {
      const auto result = RunConversion(lines, WithMode(mode), batch);
      // Must stop the test on a mismatch, since the loop below indexes both vectors with the same
      // `i`.
      ASSERT_EQ(result.lines.size(), lines.size());
      std::uint64_t tokens = 0;
      std::uint64_t unchanged = 0;
      for (std::size_t i = 0; i < lines.size(); ++i) {
        // The verdict comes from the input, the output and the options alone, without the draws
        // that led to the output.
        const auto verdict = CheckConvertedLine(lines[i], result.lines[i], WithMode(mode));
        EXPECT_EQ(verdict.failure, "")
            << Utf8(lines[i]) << " -> " << Utf8(result.lines[i]) << " mode " << ModeName(mode);
        tokens += verdict.tokens;
        unchanged += verdict.unchanged;
      }
      // The result's counts cover the whole batch, so they are compared with the sums over all its
      // lines.
      EXPECT_EQ(result.word_count, tokens);
      EXPECT_EQ(result.unchanged_count, unchanged);
    }
  }
}

}  // namespace
}  // namespace zarnovel
