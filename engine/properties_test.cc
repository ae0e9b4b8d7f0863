// Invariants that must hold for any input, checked on random lines built from
// letters, umlauts, other scripts, marks, digits, blanks and proper names.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/conversion.h"
#include "engine/morpheme_split.h"
#include "engine/proper_names.h"
#include "engine/test_text.h"

namespace zarnovel {
namespace {

using testing::Utf8;

std::u32string RandomLine(std::mt19937_64& rng) {
  static const std::vector<std::u32string> pieces = {
      U"a",      U"e",         U"n",   U"r",      U"ä",     U"ß",    U"Ü",
      U"ł",      U"λ",         U"😀",   U"1",      U"7",     U" ",    U" ",
      U" ",      U"\t",        U",",   U".",      U"-",     U"(",    U")",
      U"\"",     U"=",         U"#",   U"§",      U"´",     U"'",    std::u32string(1, U'\0'),
      U"Berlin", U"Anna-Lena", U"ung", U"lichen", U"unter", U"über", U"Köln"};
  std::uniform_int_distribution<std::size_t> length(0, 60);
  std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
  std::u32string line;
  for (std::size_t n = length(rng); n > 0; --n) line += pieces[pick(rng)];
  return line;
}

struct Expected {
  std::u32string skeleton;  // the output line with every shuffled character as '\x01'
  std::vector<std::u32string> inner;
  std::uint64_t unchanged = 0;
};

// The output the rules allow, built from the engine's own token cutting and
// peeling: those have their own tests, this checks what is done with them.
Expected Expect(const std::u32string& line, bool with_exceptions, std::uint64_t& tokens) {
  Expected e;
  TokenCutter cutter(TrimBlanks(line));
  std::u32string_view token;
  while (cutter.Next(token)) {
    ++tokens;
    auto word = token;
    const auto leading = PeelLeadingMarks(word);
    const auto trailing = PeelTrailingMarks(word);
    e.skeleton += U' ';
    e.skeleton += leading;
    bool fixed = word.size() < 3 || IsProperName(word) ||
                 (with_exceptions &&
                  std::ranges::all_of(word, [](char32_t c) { return c >= U'0' && c <= U'9'; }));
    std::vector<std::size_t> pieces;
    const auto split = FindMorphemeSplit(word);
    if (!fixed && with_exceptions && word.size() > 5 && split > 0 && split < word.size()) {
      pieces = {split - 1, word.size() - 1 - split};
    } else if (!fixed) {
      pieces = {word.size() - 2};
    }
    e.unchanged += std::ranges::none_of(pieces, [](std::size_t n) { return n >= 2 && n <= 5; });
    if (fixed) {
      e.skeleton += word;
    } else {
      e.skeleton += word.front();
      e.skeleton += std::u32string(word.size() - 2, U'\x01');
      e.skeleton += word.back();
      e.inner.emplace_back(word.substr(1, word.size() - 2));
    }
    e.skeleton += trailing;
  }
  const auto trimmed = TrimBlanks(e.skeleton);
  e.skeleton = std::u32string(trimmed);
  return e;
}

TEST(ConversionPropertiesTest, OnlyInnerLettersMoveAndCountsFollowTheRules) {
  std::mt19937_64 rng(1234);
  for (int batch = 0; batch < 40; ++batch) {
    std::vector<std::u32string> lines(50);
    for (auto& line : lines) line = RandomLine(rng);
    for (bool with_exceptions : {true, false}) {
      const auto result = RunConversion(lines, with_exceptions, batch);
      ASSERT_EQ(result.lines.size(), lines.size());
      std::uint64_t tokens = 0;
      std::uint64_t unchanged = 0;
      for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto& out = result.lines[i];
        const auto e = Expect(lines[i], with_exceptions, tokens);
        unchanged += e.unchanged;
        ASSERT_EQ(out.size(), e.skeleton.size()) << Utf8(lines[i]) << " -> " << Utf8(out);
        std::u32string moved;
        for (std::size_t k = 0; k < out.size(); ++k) {
          if (e.skeleton[k] == U'\x01') {
            moved += out[k];
          } else {
            EXPECT_EQ(out[k], e.skeleton[k]) << "position " << k << " of " << Utf8(out);
          }
        }
        std::u32string original;
        for (const auto& inner : e.inner) original += inner;
        std::ranges::sort(moved);
        std::ranges::sort(original);
        EXPECT_EQ(moved, original) << Utf8(lines[i]) << " -> " << Utf8(out);
      }
      EXPECT_EQ(result.WordCount, tokens);
      EXPECT_EQ(result.UnchangedCount, unchanged);
    }
  }
}

}  // namespace
}  // namespace zarnovel
