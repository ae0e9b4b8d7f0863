/*
 * Runs AddListedWords over lists that decode and one that does not, checking the words appended
 * and the offset returned.
 */
#include "text/word_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zarnovel {
namespace {

TEST(AddListedWordsTest, CutsAtCommasAndBlanksIntoNfcWords) {
  const struct {
    std::string list;
    std::vector<std::u32string> expected;
  } cases[] = {
      {"", {}},
      {" ,\t, ", {}},
      {"Anna", {U"Anna"}},
      {"Anna,Karl-Heinz", {U"Anna", U"Karl-Heinz"}},
      {"  Anna ,, Maria\tMünchen  ", {U"Anna", U"Maria", U"München"}},
      {"Mu\xCC\x88nchen", {U"München"}},                  // decomposed ü composed
      {"Photosynthese;Zelle", {U"Photosynthese;Zelle"}},  // only commas and blanks cut
  };
  for (const auto& c : cases) {
    // Shows that the call appends: were `words` replaced, the erase below would drop the first new
    // word.
    std::vector<std::u32string> words = {U"vorher"};
    EXPECT_EQ(AddListedWords(c.list, words), std::nullopt) << c.list;
    words.erase(words.begin());
    EXPECT_EQ(words, c.expected) << c.list;
  }
}

TEST(AddListedWordsTest, NamesTheOffsetOfInvalidUtf8AndKeepsTheWordsBefore) {
  std::vector<std::u32string> words;
  // "Anna, " takes bytes 0 to 5 and "Gr" 6 and 7, so FC, which begins no UTF-8 sequence, is at 8.
  EXPECT_EQ(AddListedWords("Anna, Gr\xFC\xDF"
                           "e, Maria",
                           words),
            std::size_t{8});
  EXPECT_EQ(words, std::vector<std::u32string>{U"Anna"});
}

}  // namespace
}  // namespace zarnovel
