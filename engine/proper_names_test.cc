/*
 * Checks exact name lookup against a table of words and expected answers, asking about ASCII words
 * in both the code-point and the byte form.
 */
#include "engine/proper_names.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/test_text.h"

namespace zarnovel {
namespace {

using testing::Utf8;

// Many false rows are near misses: "Marie" occurs only inside longer entries and "Laura  Marie"
// has a second space. The 255 letters go past the 63 at which the length mask is capped.
TEST(IsProperNameTest, ExactCaseSensitiveWholeWordMatch) {
  const struct {
    std::u32string word;
    bool expected;
  } cases[] = {
      {U"Anna", true},
      {U"Köln", true},
      {U"Jupiter", true},
      {U"Siemens", true},
      {U"Quennigar", true},
      {U"Aaron", true},
      {U"Grbriele", true},
      {U"Marieie", true},
      {U"Alah", true},
      {U"Buddah", true},
      {U"Anna-Lena", true},
      {U"Josephine-Marie", true},
      {U"Laura Marie", true},
      {U"anna", false},
      {U"Koeln", false},
      {U"JUPITER", false},
      {U"berlin", false},
      {U"Gabriele", false},
      {U"Marie", false},
      {U"Allah", false},
      {U"Buddha", false},
      {U"Anna-Lenas", false},
      {U"Laura  Marie", false},
      {U"LauraMarie", false},
      {U"Annas", false},
      {U"Berliner", false},
      {U"Hamburgs", false},
      {U"Marsmensch", false},
      {U"", false},
      {std::u32string(255, U'a'), false},
      {U"Ko\u0308ln", false},  // decomposed: callers normalise to NFC first
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsProperName(c.word), c.expected) << Utf8(c.word);
    // An ASCII word is also looked up as bytes, with the same answer.
    const std::string bytes = Utf8(c.word);
    // UTF-8 spends one byte a character only on ASCII, so "Köln" (five bytes, four characters)
    // skips this check, while the empty word takes it.
    if (bytes.size() == c.word.size()) {
      EXPECT_EQ(IsProperName(std::string_view(bytes)), c.expected) << "as bytes: " << bytes;
    }
  }
}

}  // namespace
}  // namespace zarnovel
