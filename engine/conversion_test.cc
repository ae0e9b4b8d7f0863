#include "engine/conversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/test_text.h"

namespace zarnovel {
namespace {

using testing::SameCharacters;
using testing::Utf8;

std::u32string ConvertOne(const std::u32string& line, bool with_exceptions, std::uint64_t seed,
                          ConversionResult* counts = nullptr) {
  auto result = RunConversion(std::vector{line}, with_exceptions, seed);
  if (counts != nullptr) *counts = result;
  return result.lines.at(0);
}

// Lines whose output does not depend on the random draws.
TEST(RunConversionTest, DeterministicLines) {
  const struct {
    std::u32string input, expected;
    std::uint64_t words, unchanged;
  } cases[] = {
      {U"", U"", 0, 0},
      {U" \t  \t ", U"", 0, 0},
      {U"Na - gut", U"Na - gut", 3, 3},           // a dash between spaces is a token of marks
      {U"  Da   ist  es  ", U"Da ist es", 3, 3},  // runs of spaces collapse
      {U"a \t b", U"a  b", 3, 3},                 // a tab between spaces: an empty token
      {U"x.y,z", U"x.y, z", 2, 2},                // "," is searched before "."
      {U"Ein,Tag", U"Ein, Tag", 2, 2},            // a cut at a mark gains a space
      {U"ab,cd.ef", U"ab, cd. ef", 3, 3},
      {U"z.B. ok", U"z.B. ok", 2, 2},     // marks inside a word stay
      {U"(Tag)", U"(Tag)", 1, 1},         // a leading delimiter does not cut
      {U"-foo-bar", U"-foo- bar", 2, 2},  // ... the next one does
      {U"\"Ja\" \"gut\"", U"\"Ja\" \"gut\"", 2, 2},
      {U"3,14 ist", U"31,4 ist", 2, 1},  // mixed digits are no number
      {U"Hamburg.", U"Hamburg.", 1, 1},
      {U"Annelies Alexander Sachsen Jerusalem", U"Annelies Alexander Sachsen Jerusalem", 4, 4},
      {std::u32string(255, U'#'), std::u32string(255, U'#'), 1, 1},  // no length cut
  };
  for (bool with_exceptions : {true, false}) {
    for (const auto& c : cases) {
      ConversionResult counts;
      EXPECT_EQ(ConvertOne(c.input, with_exceptions, 1, &counts), c.expected)
          << Utf8(c.input) << " mode " << with_exceptions;
      EXPECT_EQ(counts.WordCount, c.words) << Utf8(c.input);
      EXPECT_EQ(counts.UnchangedCount, c.unchanged) << Utf8(c.input);
    }
  }
}

TEST(RunConversionTest, DigitWordsKeptOnlyWithExceptions) {
  ConversionResult counts;
  EXPECT_EQ(ConvertOne(U"(1999), 12345678", true, 1, &counts), U"(1999), 12345678");
  EXPECT_EQ(counts.UnchangedCount, 2u);

  bool moved = false;
  for (std::uint64_t seed = 0; seed < 20; ++seed) {
    const auto out = ConvertOne(U"12345678", false, seed);
    EXPECT_TRUE(SameCharacters(out, U"12345678"));
    EXPECT_EQ(out.front(), U'1');
    EXPECT_EQ(out.back(), U'8');
    moved |= out != U"12345678";
  }
  EXPECT_TRUE(moved) << "inner digits are shuffled without exceptions";
}

TEST(RunConversionTest, MarksAndOuterLettersStayWhileInnerLettersMove) {
  const struct {
    std::u32string input, prefix, suffix;
  } cases[] = {
      {U"(Beispiel),", U"(B", U"l),"},
      {U"(Hallo)", U"(H", U"o)"},
      {U"geht's", U"g", U"s"},   // the apostrophe is an inner letter
      {U"»Grüße«", U"»", U"«"},  // typographic quotes belong to the word
  };
  for (bool with_exceptions : {true, false}) {
    for (const auto& c : cases) {
      bool changed = false;
      for (std::uint64_t seed = 0; seed < 30; ++seed) {
        const auto out = ConvertOne(c.input, with_exceptions, seed);
        EXPECT_TRUE(out.starts_with(c.prefix) && out.ends_with(c.suffix)) << Utf8(out);
        EXPECT_TRUE(SameCharacters(out, c.input)) << Utf8(out);
        changed |= out != c.input;
      }
      EXPECT_TRUE(changed) << Utf8(c.input);
    }
  }
}

TEST(RunConversionTest, PrefixAndSuffixPiecesAreShuffledSeparatelyWithExceptionsOnly) {
  const struct {
    std::u32string word;
    std::size_t split;
  } cases[] = {
      {U"freundlichen", 6}, {U"Kleinigkeiten", 7}, {U"Unterricht", 6},
      {U"Universum", 4},    {U"abfahren", 6},      {U"Tischen", 1},
  };
  for (const auto& c : cases) {
    const auto left = c.word.substr(1, c.split - 1);
    const auto right = c.word.substr(c.split, c.word.size() - c.split - 1);
    bool crossed_without = false;
    for (std::uint64_t seed = 0; seed < 40; ++seed) {
      const auto with = ConvertOne(c.word, true, seed);
      EXPECT_TRUE(SameCharacters(with.substr(1, left.size()), left)) << Utf8(with);
      EXPECT_TRUE(SameCharacters(with.substr(c.split, right.size()), right)) << Utf8(with);
      const auto without = ConvertOne(c.word, false, seed);
      crossed_without |= !SameCharacters(without.substr(1, left.size()), left);
    }
    if (!left.empty()) {
      EXPECT_TRUE(crossed_without) << Utf8(c.word) << " must not be split without exceptions";
    }
  }
}

TEST(RunConversionTest, FiveLetterWordsAreShuffledWholeDespiteABoundary) {
  // "unter" has its boundary after "un", but only longer words are divided.
  bool last_inner_moved = false;
  for (std::uint64_t seed = 0; seed < 40; ++seed) {
    last_inner_moved |= ConvertOne(U"unter", true, seed)[3] != U'e';
  }
  EXPECT_TRUE(last_inner_moved);
}

TEST(RunConversionTest, LongLinesAndWordsAreConvertedWhole) {
  std::u32string line;
  for (int i = 0; i < 200; ++i) line += U"Da ist es. ";
  const auto out = ConvertOne(line, true, 1);
  EXPECT_EQ(out, TrimBlanks(line));

  std::u32string word(300, U'x');
  word.front() = U'A';
  word[150] = U'm';
  word.back() = U'Z';
  const auto scrambled = ConvertOne(word, false, 1);
  EXPECT_EQ(scrambled.size(), word.size());
  EXPECT_EQ(scrambled.front(), U'A');
  EXPECT_EQ(scrambled.back(), U'Z');
  EXPECT_TRUE(SameCharacters(scrambled, word));

  std::u32string marks_only_cuts;  // no space: every token is cut at a mark
  for (int i = 0; i < 50000; ++i) marks_only_cuts += U"ab,";
  const auto cut = ConvertOne(marks_only_cuts, true, 1);
  EXPECT_EQ(cut.size(), marks_only_cuts.size() + 49999);
}

TEST(RunConversionTest, CountsSpanLinesAndAreNotWrapped) {
  const std::vector<std::u32string> lines = {U"Das Gehirn liest", U"", U"anders."};
  const auto result = RunConversion(lines, true, 3);
  ASSERT_EQ(result.lines.size(), 3u);
  EXPECT_EQ(result.lines[1], U"");
  EXPECT_EQ(result.WordCount, 4u);
  // "Das" is unchanged; the other three words have 2 to 5 inner letters.
  EXPECT_EQ(result.UnchangedCount, 1u);

  EXPECT_TRUE(RunConversion({}, true, 3).lines.empty());

  const std::vector<std::u32string> many(65536, U"ja");
  const auto wide = RunConversion(many, true, 3);
  EXPECT_EQ(wide.WordCount, 65536u);
  EXPECT_EQ(wide.UnchangedCount, 65536u);
}

TEST(RunConversionTest, SameSeedSameOutputOtherSeedOtherOutput) {
  const std::vector<std::u32string> lines = {
      U"Gemäß einer Studie des englischen Sprachwissenschaftlers ist es offenbar nicht wichtig,",
      U"in welcher Reihenfolge die Buchstaben in einem Wort angeordnet sind."};
  for (bool with_exceptions : {true, false}) {
    const auto a = RunConversion(lines, with_exceptions, 42);
    const auto b = RunConversion(lines, with_exceptions, 42);
    const auto c = RunConversion(lines, with_exceptions, 43);
    EXPECT_EQ(a.lines, b.lines);
    EXPECT_NE(a.lines, c.lines);
  }
}

TEST(ConversionRunTest, PartsFromReseedPositionsGiveTheWholeRun) {
  constexpr std::uint64_t kPart = ConversionRun::kLinesPerSeed;
  std::vector<std::u32string> lines;
  for (std::uint64_t i = 0; i < 3 * kPart + 17; ++i) {
    lines.push_back(U"Gemäß einer Studie ist die Reihenfolge der Buchstaben unwichtig " +
                    std::u32string(i % 7, U'x'));
  }
  for (bool with_exceptions : {true, false}) {
    const auto whole = RunConversion(lines, with_exceptions, 42);
    // The parts converted last to first, as threads might finish them.
    std::vector<std::u32string> parts(lines.size());
    std::uint64_t words = 0;
    std::uint64_t unchanged = 0;
    for (std::uint64_t first = lines.size() / kPart * kPart;; first -= kPart) {
      ConversionRun part(with_exceptions, 42, first);
      for (std::uint64_t i = first; i < std::min<std::uint64_t>(first + kPart, lines.size()); ++i) {
        part.ConvertLine(lines[i], parts[i]);
      }
      words += part.WordCount();
      unchanged += part.UnchangedCount();
      if (first == 0) break;
    }
    EXPECT_EQ(parts, whole.lines);
    EXPECT_EQ(words, whole.WordCount);
    EXPECT_EQ(unchanged, whole.UnchangedCount);
  }
}

TEST(StatusLineTest, CountsInTheWindowsWording) {
  EXPECT_EQ(StatusLine(12, 5), U"12 Wörter   -  5 Wörter ohne Vertauschungen");
  EXPECT_EQ(StatusLine(0, 0), U"0 Wörter   -  0 Wörter ohne Vertauschungen");
  EXPECT_EQ(StatusLine(70000, 65536), U"70000 Wörter   -  65536 Wörter ohne Vertauschungen");
}

}  // namespace
}  // namespace zarnovel
