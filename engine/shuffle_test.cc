/*
 * Runs the shuffle steps and the shuffles built from them on short strings and compares results,
 * swap counts and draws. Apply performs one operation on a copy and reports the growth of the swap
 * count; Tally repeats that into a histogram, which NearProbability judges against an exact
 * probability. Seeds are fixed, so the statistical tests give the same verdict on every run. The
 * last two tests compare the variants of ShuffleInner with each other, and ShuffleShortWord with
 * ShuffleInner, by giving each side its own random source with the same seed.
 */
#include "engine/shuffle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "engine/shuffle_testing.h"
#include "engine/test_text.h"

namespace zarnovel {
namespace {

using testing::kModes;
using testing::Mode;
using testing::ModeName;
using testing::SameCharacters;
using testing::Utf8;
using Op = std::function<void(std::span<char32_t>, ShuffleState&)>;

// What one application gave: the rearranged text, and the swaps it alone counted.
struct Outcome {
  std::u32string text;
  std::uint64_t added;
};

// The string is taken by value, so the operation's span points into a private copy and callers can
// reuse their input. Subtracting the count from before lets one state serve many applications in a
// row.
Outcome Apply(const Op& op, std::u32string s, ShuffleState& state) {
  const auto before = state.SwapCount;
  op(s, state);
  return {s, state.SwapCount - before};
}

// Counts the outcomes of `trials` applications to `input`, from a fixed seed.
std::map<std::u32string, int> Tally(const Op& op, const std::u32string& input, int trials) {
  // One state runs through all trials. Seeding inside the loop would repeat the first outcome
  // every time.
  ShuffleState state(RandomSource(20261222));
  std::map<std::u32string, int> counts;
  for (int i = 0; i < trials; ++i) ++counts[Apply(op, input, state).text];
  return counts;
}

// True when `count` of `trials` is within five standard deviations of p.
bool NearProbability(int count, int trials, double p) {
  const double expected = trials * p;
  // The standard deviation of a binomial count is sqrt(trials * p * (1 - p)). For 40000 trials at
  // 0.25, 10000 are expected with a deviation of about 86.6, so counts from 9567 to 10433 pass.
  return std::abs(count - expected) <= 5 * std::sqrt(expected * (1 - p));
}

// The pair "ee" pins that a swap counts even when the exchanged characters are equal and the text
// stays as it was.
TEST(ElementarySwapTest, ExchangesFixedPositionsAndCountsEverySwap) {
  const struct {
    const char* name;
    Op op;
    std::u32string input, expected;
  } cases[] = {
      {"Swap12", Swap12, U"abcde", U"bacde"}, {"Swap23", Swap23, U"abcde", U"acbde"},
      {"Swap13", Swap13, U"abcde", U"cbade"}, {"SwapLastTwo", SwapLastTwo, U"abcde", U"abced"},
      {"Swap12", Swap12, U"ee", U"ee"},       {"SwapLastTwo", SwapLastTwo, U"ab", U"ba"},
  };
  ShuffleState state(RandomSource(1));
  for (const auto& c : cases) {
    const auto [text, added] = Apply(c.op, c.input, state);
    EXPECT_EQ(text, c.expected) << c.name << " on " << Utf8(c.input);
    EXPECT_EQ(added, 1u) << c.name << " on " << Utf8(c.input);
  }
}

// The trailing "de" in each expected text also shows that characters from position 4 on stay put.
TEST(Shuffle3Test, FourOrdersWithEqualChanceAndTheirSwapCounts) {
  const std::map<std::u32string, std::uint64_t> allowed = {
      {U"acbde", 1}, {U"bacde", 1}, {U"bcade", 2}, {U"cabde", 2}};
  ShuffleState state(RandomSource(7));
  std::map<std::u32string, int> counts;
  constexpr int kTrials = 40000;
  for (int i = 0; i < kTrials; ++i) {
    const auto [text, added] = Apply(Shuffle3, U"abcde", state);
    // Has to stop the test on an unknown text, since at() below would throw for it.
    ASSERT_TRUE(allowed.contains(text)) << Utf8(text);
    EXPECT_EQ(added, allowed.at(text)) << Utf8(text);
    ++counts[text];
  }
  for (const auto& [text, n] : counts) {
    EXPECT_TRUE(NearProbability(n, kTrials, 0.25)) << Utf8(text) << ": " << n;
  }
  // The loop above visits only orders that came up; together with the check against the allowed
  // ones, a size of 4 shows that each of them did.
  EXPECT_EQ(counts.size(), 4u);
}

TEST(Shuffle4Test, OutcomesInTwentyFourthsWithFixedSwapCounts) {
  struct Expected {
    std::u32string text;
    int in24ths;
    std::uint64_t added;
  };
  // The weights add up to 24. A weight of 1 means 2000 of the 48000 trials, with a tolerance of
  // about 219.
  const Expected expected[] = {
      {U"acbd", 6, 1}, {U"bacd", 5, 1}, {U"badc", 4, 2}, {U"dcba", 4, 2}, {U"abdc", 1, 1},
      {U"acdb", 1, 2}, {U"adbc", 1, 2}, {U"bcad", 1, 2}, {U"cabd", 1, 2},
  };
  ShuffleState state(RandomSource(11));
  std::map<std::u32string, int> counts;
  constexpr int kTrials = 48000;
  for (int i = 0; i < kTrials; ++i) {
    const auto [text, added] = Apply(Shuffle4, U"abcd", state);
    const auto it = std::ranges::find(expected, text, &Expected::text);
    ASSERT_NE(it, std::end(expected)) << "unexpected outcome " << Utf8(text);
    EXPECT_EQ(added, it->added) << Utf8(text);
    ++counts[text];
  }
  // Goes over the expected table rather than the counts: an outcome that never came up is then
  // read as 0 and fails.
  for (const auto& e : expected) {
    EXPECT_TRUE(NearProbability(counts[e.text], kTrials, e.in24ths / 24.0))
        << Utf8(e.text) << ": " << counts[e.text] << " of " << kTrials;
  }
}

TEST(RandomPermutationTest, UniformOverAllArrangementsAndCountsNothing) {
  constexpr int kTrials = 60000;
  const auto counts = Tally(RandomPermutation, U"abc", kTrials);
  EXPECT_EQ(counts.size(), 6u);
  for (const auto& [text, n] : counts) {
    EXPECT_TRUE(NearProbability(n, kTrials, 1.0 / 6)) << Utf8(text) << ": " << n;
  }

  ShuffleState state(RandomSource(3));
  // One state serves all inputs, which include the empty and one-character texts, where there is
  // nothing to arrange.
  for (const std::u32string input : {U"", U"x", U"eeeeeee", U"abcdefghijklmnop"}) {
    const auto [text, added] = Apply(RandomPermutation, input, state);
    EXPECT_TRUE(SameCharacters(text, input)) << Utf8(input);
    EXPECT_EQ(added, 0u) << Utf8(input);
    // True for the empty text as well, since all_of holds for an empty range without calling the
    // lambda.
    if (std::ranges::all_of(input, [&](char32_t c) { return c == input[0]; })) {
      EXPECT_EQ(text, input) << "one repeated character cannot change: " << Utf8(input);
    }
  }
}

TEST(ShuffleInGroupsTest, CharactersStayInTheirGroup) {
  const struct {
    std::u32string input;
    std::size_t group_size;
    std::vector<std::u32string> groups;  // as they must come out, as sets
  } cases[] = {
      {U"abcdefgh", 3, {U"abc", U"def", U"gh"}},
      {U"abcdefg", 3, {U"abc", U"def", U"g"}},
      {U"abcd", 5, {U"abc", U"d"}},  // group size reduced to length - 1
      {U"abc", 3, {U"ab", U"c"}},
      {U"ab", 3, {U"ab"}},  // too short: unchanged
  };
  for (const auto& c : cases) {
    ShuffleState state(RandomSource(5));
    for (int trial = 0; trial < 200; ++trial) {
      auto s = c.input;
      ShuffleInGroups(s, c.group_size, state);
      // The total is checked, not a difference: the state is new for each case, so it must still
      // be 0 after every trial.
      EXPECT_EQ(state.SwapCount, 0u);
      std::size_t at = 0;
      for (const auto& group : c.groups) {
        // Compares membership only; the order within a group is free.
        EXPECT_TRUE(SameCharacters(s.substr(at, group.size()), group))
            << Utf8(c.input) << " g=" << c.group_size << " gave " << Utf8(s);
        at += group.size();
      }
    }
  }
  // The membership check above would accept "ba" too. A single distinct outcome in 50 trials shows
  // that the two letters are not exchanged at random.
  EXPECT_EQ(Tally([](auto s, auto& st) { ShuffleInGroups(s, 3, st); }, U"ab", 50).size(), 1u);
}

TEST(ShuffleInGroupsTest, EachBlockOfThreeIsUniformlyPermuted) {
  constexpr int kTrials = 30000;
  const auto counts =
      Tally([](auto s, auto& st) { ShuffleInGroups(s, 3, st); }, U"abcdefg", kTrials);
  for (std::size_t block : {0, 3}) {
    std::map<std::u32string, int> arrangements;
    // Adds up the texts that agree in this block, whatever the other block holds. The 36 possible
    // texts fold into 6 arrangements, each expected 5000 times.
    for (const auto& [text, n] : counts) arrangements[text.substr(block, 3)] += n;
    EXPECT_EQ(arrangements.size(), 6u) << "block at " << block;
    for (const auto& [text, n] : arrangements) {
      EXPECT_TRUE(NearProbability(n, kTrials, 1.0 / 6)) << Utf8(text) << ": " << n;
    }
  }
}

// The bounds are the same in both modes. Five letters count 2 to 3: one or two swaps for the first
// three, and one for the last two. From six on nothing is counted.
TEST(ShuffleInnerTest, SwapCountsByLengthAndMode) {
  const struct {
    std::u32string input;
    std::uint64_t min_added, max_added;
  } cases[] = {
      {U"", 0, 0},       {U"a", 0, 0},
      {U"ab", 1, 1},     {U"ee", 1, 1},
      {U"abc", 1, 2},    {U"abcd", 1, 2},
      {U"abcde", 2, 3},  {U"aaaaa", 2, 3},
      {U"abcdef", 0, 0}, {U"abcdefghijklmnopqrstuvwxyz", 0, 0},
  };
  for (const Mode mode : kModes) {
    ShuffleState state(RandomSource(9));
    for (const auto& c : cases) {
      for (int trial = 0; trial < 100; ++trial) {
        const auto [text, added] =
            Apply([&](auto s, auto& st) { ShuffleInner(s, mode, st); }, c.input, state);
        EXPECT_TRUE(SameCharacters(text, c.input)) << Utf8(c.input);
        EXPECT_GE(added, c.min_added) << Utf8(c.input) << " mode " << ModeName(mode);
        EXPECT_LE(added, c.max_added) << Utf8(c.input) << " mode " << ModeName(mode);
        if (c.input.size() < 2) {
          EXPECT_EQ(text, c.input);
        }
        // Two letters are always exchanged, even without exceptions, so the unchanged order must
        // not appear here.
        if (c.input == U"ab") {
          EXPECT_EQ(text, U"ba");
        }
      }
    }
  }
}

TEST(ShuffleInnerTest, FiveWithExceptionsIsShuffle3ThenLastTwoExchanged) {
  const std::set<std::u32string> allowed = {U"acbed", U"baced", U"bcaed", U"cabed"};
  const auto counts =
      Tally([](auto s, auto& st) { ShuffleInner(s, Mode::kWithExceptions, st); }, U"abcde", 400);
  for (const auto& [text, n] : counts) EXPECT_TRUE(allowed.contains(text)) << Utf8(text);
  EXPECT_EQ(counts.size(), 4u);
}

TEST(ShuffleInnerTest, SixOrMoreWithExceptionsStayInBlocksOfThree) {
  const auto counts =
      Tally([](auto s, auto& st) { ShuffleInner(s, Mode::kWithExceptions, st); }, U"abcdefg", 2000);
  for (const auto& [text, n] : counts) {
    EXPECT_TRUE(SameCharacters(text.substr(0, 3), U"abc")) << Utf8(text);
    EXPECT_TRUE(SameCharacters(text.substr(3, 3), U"def")) << Utf8(text);
    EXPECT_EQ(text[6], U'g') << "a single last character stays last: " << Utf8(text);
  }
  // Two full blocks with 6 orders each give 6 * 6 = 36 texts, as the single "g" adds none.
  EXPECT_EQ(counts.size(), 36u);
}

TEST(ShuffleInnerTest, WithoutExceptionsAnyOrderIncludingTheUnchangedOne) {
  const auto counts = Tally([](auto s, auto& st) { ShuffleInner(s, Mode::kWithoutExceptions, st); },
                            U"abcd", 24000);
  // All 4! = 24 orders, about 1000 times each, "abcd" among them, which Shuffle4 never gives.
  EXPECT_EQ(counts.size(), 24u);
  EXPECT_TRUE(counts.contains(U"abcd"));
  const auto long_counts = Tally(
      [](auto s, auto& st) { ShuffleInner(s, Mode::kWithoutExceptions, st); }, U"abcdefg", 2000);
  // One text with a foreign letter in its first three places is enough. In a uniform arrangement
  // of seven, only 1 in 35 keeps "abc" together there.
  const bool crossed_blocks = std::ranges::any_of(long_counts, [](const auto& entry) {
    return !SameCharacters(entry.first.substr(0, 3), U"abc");
  });
  EXPECT_TRUE(crossed_blocks) << "the final permutation must mix across blocks";
}

// The engine shuffles a word as code points, as the bytes of an ASCII word,
// or as the positions of its units: all three must rearrange alike, count
// alike and leave the random source alike, or a seed would give different
// text on different paths.
TEST(ShuffleInnerTest, CodePointsBytesAndPositionsAreShuffledAlike) {
  const std::string letters = "abcdefghijklmnop";
  for (const Mode mode : kModes) {
    for (std::size_t n = 0; n <= letters.size(); ++n) {
      for (std::uint64_t seed = 0; seed < 20; ++seed) {
        std::u32string code_points(letters.begin(), letters.begin() + n);
        std::string bytes = letters.substr(0, n);
        std::vector<std::size_t> positions(n);
        std::iota(positions.begin(), positions.end(), std::size_t{0});
        // Braces are needed: with parentheses, RandomSource(seed) would be read as a parameter
        // named seed and the line would declare functions.
        ShuffleState a{RandomSource(seed)}, b{RandomSource(seed)}, c{RandomSource(seed)};
        ShuffleInner(std::span(code_points), mode, a);
        ShuffleInner(std::span(bytes), mode, b);
        ShuffleInner(std::span(positions), mode, c);
        std::string by_position;
        // After the shuffle, the entry at place k is the index of the letter that belongs there:
        // positions 1, 0 spell "ba".
        for (const std::size_t at : positions) by_position += letters[at];
        const std::string what = letters.substr(0, n) + " mode " + ModeName(mode);
        EXPECT_EQ(Utf8(code_points), bytes) << what;
        EXPECT_EQ(by_position, bytes) << what;
        EXPECT_EQ(a.SwapCount, b.SwapCount) << what;
        EXPECT_EQ(a.SwapCount, c.SwapCount) << what;
        // Equal next draws show that the three paths took equally many. The value is kept because
        // each call moves the source on.
        const std::uint64_t next = a.random();
        EXPECT_EQ(b.random(), next) << what;
        EXPECT_EQ(c.random(), next) << what;
      }
    }
  }
}

// The short-word kernel against ShuffleInner on each piece: the same bytes,
// the same draws, whether a byte changed, and the bytes after the word as
// they were; on distinct letters and on letters that repeat, so that an
// order that moves only equal letters counts as no change. A piece's order
// comes from tables by its draw: 1000 seeds meet nearly every entry (216
// at most for a length).
TEST(ShuffleShortWordTest, SameBytesAndDrawsAsShuffleInnerOnEachPiece) {
  for (const std::string letters : {"abcdefghijklmnop", "aabaabaabaabaaba"}) {
    for (const Mode mode : kModes) {
      for (std::size_t n = 4; n <= kLongestShortWord; ++n) {
        // A split is allowed only with exceptions; otherwise 0, meaning no split, is the one value
        // tried.
        const std::size_t last_split = mode == Mode::kWithExceptions ? n - 1 : 0;
        for (std::size_t split = 0; split <= last_split; ++split) {
          for (std::uint64_t seed = 0; seed < 1000; ++seed) {
            // The 40 bytes leave room for the kLongestShortWord bytes the kernel may touch, even
            // for n = 4, and a '#' that changed would show up in the comparison.
            const std::string line = letters.substr(0, n) + std::string(40 - n, '#');
            std::string expected = line;
            RandomSource expected_random(seed);
            // Leaves out the word's first and last byte. The span points into expected, so the
            // shuffles below write there directly.
            const std::span<char> inner(expected.data() + 1, n - 2);
            if (split == 0) {
              ShuffleInner(inner, mode, expected_random);
            } else {
              // The inner span starts at byte 1 of the word, hence split - 1. With n = 8 and split
              // = 4, the pieces are bytes 1 to 3 and 4 to 6. A split of 1 or n - 1 leaves one
              // piece empty. The front piece must go first, as both draw from the same source.
              ShuffleInner(inner.first(split - 1), mode, expected_random);
              ShuffleInner(inner.subspan(split - 1), mode, expected_random);
            }
            std::string got = line;
            RandomSource random(seed);
            const bool changed = ShuffleShortWord(got.data(), n, split, mode, random);
            const std::string what = line.substr(0, n) + " split " + std::to_string(split) +
                                     " seed " + std::to_string(seed) + " mode " + ModeName(mode);
            ASSERT_EQ(got, expected) << what;
            // Compares contents, so an order that only exchanges equal letters must be reported as
            // no change.
            EXPECT_EQ(changed, expected != line) << what;
            EXPECT_EQ(random(), expected_random()) << what;
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace zarnovel
