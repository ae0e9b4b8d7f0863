#include "text/kept_word_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zarnovel {
namespace {

TEST(AddKeptWordListTest, SplitsAtCommasSemicolonsSpacesTabsAndLineBreaksIntoNfc) {
  const struct {
    std::string list;
    std::vector<std::u32string> expected;
  } cases[] = {
      {"", {}},
      {" ,\t, ", {}},
      {"Lisa", {U"Lisa"}},
      {"Lisa,Tom Anna\tBen", {U"Lisa", U"Tom", U"Anna", U"Ben"}},
      {",, Lisa ,  Tom,", {U"Lisa", U"Tom"}},
      {"Ko\xCC\x88ln,Mu\xCC\x88ller", {U"Köln", U"Müller"}},  // decomposed umlauts composed
      {"Stra\xC3\x9F"
       "e\xC2\xA0Weg",
       {U"Straße\u00a0Weg"}},  // a no-break space does not separate
      {"Lisa-Marie", {U"Lisa-Marie"}},
      {"Photosynthese;Zelle", {U"Photosynthese", U"Zelle"}},
      {"Maria; Leipzig;;Anna", {U"Maria", U"Leipzig", U"Anna"}},
      {"Lisa\nTom\r\nAnna\rBen\n", {U"Lisa", U"Tom", U"Anna", U"Ben"}},  // a file's lines
  };
  for (const auto& c : cases) {
    std::vector<std::u32string> words{U"vorher"};
    EXPECT_EQ(AddKeptWordList(c.list, words), std::nullopt) << c.list;
    std::vector<std::u32string> expected{U"vorher"};
    expected.insert(expected.end(), c.expected.begin(), c.expected.end());
    EXPECT_EQ(words, expected) << c.list;
  }
}

// A word copied from a sentence is kept without the marks at its edges;
// marks within it are part of it, and an entry of marks only is none.
TEST(AddKeptWordListTest, DropsPunctuationAndSymbolsAtTheEdgesOfAWord) {
  const struct {
    std::string list;
    std::vector<std::u32string> expected;
  } cases[] = {
      {"Leipzig.", {U"Leipzig"}},
      {"(Anna)", {U"Anna"}},
      {"\u201EMaria\u201C, \u00BBTom\u00AB", {U"Maria", U"Tom"}},
      {"\"Ben\"!", {U"Ben"}},
      {"Karl-Heinz. O'Neill", {U"Karl-Heinz", U"O'Neill"}},
      {"+Zelle\u20AC", {U"Zelle"}},     // symbols (Sm, Sc) too
      {"\u200BAnna\u00A0", {U"Anna"}},  // invisible ones, pasted along
      {"- ... \u2013 ?!", {}},
      {"Lisa, ., Tom", {U"Lisa", U"Tom"}},
      {"Raum 101.", {U"Raum", U"101"}},  // digits are no marks
  };
  for (const auto& c : cases) {
    std::vector<std::u32string> words;
    EXPECT_EQ(AddKeptWordList(c.list, words), std::nullopt) << c.list;
    EXPECT_EQ(words, c.expected) << c.list;
  }
}

TEST(AddKeptWordListTest, NamesTheOffsetOfBadUtf8InTheList) {
  const struct {
    std::string list;
    std::size_t offset;
  } cases[] = {
      {"\xFF", 0},
      {"Lisa, To\xC3", 8},       // truncated at the end
      {"Lisa \xC0\xAF Tom", 5},  // overlong
      {"Lisa; (To\xC3", 9},      // behind a semicolon and a mark
  };
  for (const auto& c : cases) {
    std::vector<std::u32string> words;
    EXPECT_EQ(AddKeptWordList(c.list, words), c.offset) << c.list;
  }
}

}  // namespace
}  // namespace zarnovel
