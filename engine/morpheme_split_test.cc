#include "engine/morpheme_split.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/test_text.h"

namespace zarnovel {
namespace {

using testing::Utf8;

constexpr auto kGerman = ConversionOptions::Language::kGerman;

TEST(FindMorphemeSplitTest, LongestSuffixBeatsAnyPrefixAndLongestPrefixBeatsShorter) {
  const struct {
    std::u32string word;
    std::size_t expected;
  } cases[] = {
      {U"abfahren", 6},       // "en" beats prefix "ab"
      {U"Unterhaltung", 9},   // "ung" beats prefix "unter"
      {U"freundlichen", 6},   // "lichen" beats "chen", "en"
      {U"FREUNDLICHEN", 6},   // only A-Z are lowercased
      {U"freundlichem", 8},   // "chem"; "lichem" is no entry
      {U"Kleinigkeiten", 7},  // "keiten" beats "ten", "en"
      {U"Kleinigkeit", 7},
      {U"lustiger", 4},
      {U"Erlebnisse", 5},
      {U"Universum", 4},  // "uni" beats "un"
      {U"Durchgang", 6},
      {U"Unterricht", 6},  // "unter" beats "un"
      {U"überall", 5},
      {U"Überall", 0},
      {U"ÜBERALL", 0},
      {U"Gesundheit", 0},
      {U"Haus", 0},
      {U"", 0},
      {U"ung", 0},
      {U"es", 0},  // a word that is just a suffix
      {U"ab", 3},
      {U"durch", 6},
      {U"unterm", 6},
      {U"unter", 3},      // ends in "er"
      {U"Grabstein", 0},  // "ab" counts only at the start
      {U"Tischen", 1},
      {U"hierzu", 5},
      {U"Oberst", 5},
      // Words no longer than the longest entries, and entries that end or
      // begin near the other edge.
      {U"keiten", 0},
      {U"Ekeiten", 1},
      {U"Abaren", 1},  // "baren" beats prefix "ab"
      {U"Viel", 5},
      {U"DURCHS", 6},
      {U"Ven", 1},
      {U"ischt", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FindMorphemeSplit(c.word, kGerman), c.expected) << Utf8(c.word);
    // An ASCII word is also split as bytes, at the same place.
    const std::string bytes = Utf8(c.word);
    if (bytes.size() == c.word.size()) {
      EXPECT_EQ(FindMorphemeSplit(std::string_view(bytes), kGerman), c.expected)
          << "as bytes: " << bytes;
    }
  }
}

}  // namespace
}  // namespace zarnovel
