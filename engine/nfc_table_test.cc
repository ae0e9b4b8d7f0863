#include "engine/nfc_table.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/nfc.h"
#include "engine/test_text.h"

namespace zarnovel {
namespace {

using testing::Utf8;

std::u32string ByTable(std::u32string text) {
  NormalizeNfcByTable(text);
  return text;
}

std::u32string ByIcu(std::u32string text) {
  NormalizeNfc(text);
  return text;
}

bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// Every code point alone, after a letter and before marks of two classes
// (so that its decomposition is reordered and composed with them), and
// after a Hangul leading consonant.
TEST(NfcTableTest, AgreesWithIcuForEveryCodePoint) {
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    if (IsSurrogate(c)) continue;
    ASSERT_EQ(IsNfcInertByTable(c), IsNfcInert(c)) << "U+" << std::hex << std::uint32_t{c};
    if (IsNfcInert(c)) continue;
    for (const std::u32string& text :
         {std::u32string{c}, std::u32string{U'e', c, U'\u0301', U'\u0323'},
          std::u32string{c, U'\u0323', U'\u0308', U'\u0301'}, std::u32string{U'\u1100', c}}) {
      ASSERT_EQ(ByTable(text), ByIcu(text)) << Utf8(text);
    }
  }
}

// Random texts made of the characters that NFC may change (and a few it
// leaves alone), in every mixture: decomposable letters, marks of all
// classes, Hangul syllables and jamo, characters excluded from composition.
TEST(NfcTableTest, AgreesWithIcuOnRandomText) {
  std::vector<char32_t> pool = {U'a', U'e', U'o', U'A', U' ', U'\u00E4', U'\u00DF'};
  for (char32_t c = 0x300; c <= 0x10FFFF; ++c) {
    if (!IsSurrogate(c) && !IsNfcInert(c)) pool.push_back(c);
  }
  std::mt19937_64 rng(21);
  std::uniform_int_distribution<std::size_t> pick(0, pool.size() - 1);
  std::uniform_int_distribution<std::size_t> length(1, 40);
  for (int round = 0; round < 50000; ++round) {
    std::u32string text;
    for (std::size_t n = length(rng); n > 0; --n) text.push_back(pool[pick(rng)]);
    ASSERT_EQ(ByTable(text), ByIcu(text)) << Utf8(text);
  }
}

// Long runs of marks of mixed classes, the case that is quadratic in ICU's
// own reordering, and long runs of Hangul jamo.
TEST(NfcTableTest, AgreesWithIcuOnLongRuns) {
  std::u32string storm = U"Wort";
  for (int i = 0; i < 160000; ++i) storm += U"\u0301\u0316";
  std::u32string jamo;
  for (int i = 0; i < 50000; ++i) jamo += U"\u1100\u1161\u11A8";
  for (const std::u32string& text : {storm, storm + U"a\u0308", jamo}) {
    EXPECT_EQ(ByTable(text), ByIcu(text)) << text.size() << " code points";
  }
}

}  // namespace
}  // namespace zarnovel
