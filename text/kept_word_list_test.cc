#include "text/kept_word_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zarnovel {
namespace {

TEST(AddKeptWordListTest, SplitsAtCommasSpacesAndTabsIntoNfc) {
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
      {"Photosynthese;Zelle", {U"Photosynthese;Zelle"}},  // only commas and blanks cut
  };
  for (const auto& c : cases) {
    std::vector<std::u32string> words{U"vorher"};
    EXPECT_EQ(AddKeptWordList(c.list, words), std::nullopt) << c.list;
    std::vector<std::u32string> expected{U"vorher"};
    expected.insert(expected.end(), c.expected.begin(), c.expected.end());
    EXPECT_EQ(words, expected) << c.list;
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
  };
  for (const auto& c : cases) {
    std::vector<std::u32string> words;
    EXPECT_EQ(AddKeptWordList(c.list, words), c.offset) << c.list;
  }
}

}  // namespace
}  // namespace zarnovel
