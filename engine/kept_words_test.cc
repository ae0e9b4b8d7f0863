#include "engine/kept_words.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zarnovel {
namespace {

std::string Latin1(std::u32string_view word) { return {word.begin(), word.end()}; }

TEST(KeptWordsTest, KeepsExactlyTheWordsGivenAsCodePointsAndAsLatin1) {
  const std::u32string long_word(70, U'x');
  const KeptWords kept({U"Jürgen", U"Karl-Heinz", U"", U"Jürgen", U"Łódź", U"ab", long_word});
  const struct {
    std::u32string word;
    bool kept;
  } cases[] = {
      {U"Jürgen", true},
      {U"Karl-Heinz", true},
      {U"ab", true},
      {long_word, true},
      {std::u32string(71, U'x'), false},  // as long words share a length in the prefilter
      {std::u32string(69, U'x') + U'y', false},
      {U"jürgen", false},  // case as written
      {U"Jürge", false},
      {U"Jürgens", false},
      {U"Karl", false},
      {U"Łódź", true},
      {U"Lodz", false},
      {U"", false},
  };
  for (const auto& c : cases) {
    const std::string shown = Latin1(c.word.substr(0, 12));
    EXPECT_EQ(kept.Contains(std::u32string_view(c.word)), c.kept) << shown;
    if (std::ranges::all_of(c.word, [](char32_t ch) { return ch < 0x100; })) {
      EXPECT_EQ(kept.Contains(std::string_view(Latin1(c.word))), c.kept) << shown;
    }
  }
  EXPECT_EQ(kept.words().size(), 5U) << "an empty word, or one given twice";
  EXPECT_FALSE(KeptWords().Contains(std::u32string_view(U"Jürgen")));
}

// Every run of every worker looks words up in the one set the options were
// given, however often they are copied.
TEST(KeptWordsTest, CopiesShareOneSet) {
  std::vector<std::u32string> words;
  for (char32_t i = 0; i < 1000; ++i)
    words.push_back(U"Wort" + std::u32string{U'a' + i % 26, U'a' + i / 26});
  const KeptWords kept(words);
  const KeptWords copy = kept;
  EXPECT_EQ(copy.words().data(), kept.words().data());
  EXPECT_TRUE(copy.Contains(std::u32string_view(U"Wortqb")));
}

}  // namespace
}  // namespace zarnovel
