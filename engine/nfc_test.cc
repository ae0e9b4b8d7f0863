#include "engine/nfc.h"

#include <gtest/gtest.h>
#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <random>
#include <string>
#include <vector>

#include "engine/test_text.h"

namespace zarnovel {
namespace {

using testing::Utf8;

// ICU's own NFC of the whole text at once: the reference.
std::u32string IcuNfc(const std::u32string& text) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
  const icu::UnicodeString normalized =
      nfc->normalize(icu::UnicodeString::fromUTF32(reinterpret_cast<const UChar32*>(text.data()),
                                                   static_cast<std::int32_t>(text.size())),
                     status);
  EXPECT_TRUE(U_SUCCESS(status));
  std::u32string out(static_cast<std::size_t>(normalized.countChar32()), U'\0');
  normalized.toUTF32(reinterpret_cast<UChar32*>(out.data()), static_cast<std::int32_t>(out.size()),
                     status);
  return out;
}

std::u32string Nfc(std::u32string text, std::size_t piece = kNfcPiece) {
  NormalizeNfc(text, piece);
  return text;
}

TEST(NormalizeNfcTest, ComposesAsUnicodeSays) {
  const struct {
    std::u32string in, out;
  } cases[] = {
      {U"", U""},
      {U"Stra\u00DFe und Wort", U"Stra\u00DFe und Wort"},
      {U"Ko\u0308ln", U"K\u00F6ln"},
      {U"\u00F6", U"\u00F6"},
      {U"q\u0307", U"q\u0307"},                           // nothing to compose with
      {U"a\u0301\u0316", U"\u00E1\u0316"},                // reordered, then composed
      {U"\u1100\u1161\u11A8", U"\uAC01"},                 // Hangul jamo
      {U"\u0958", U"\u0915\u093C"},                       // excluded from composition
      {U"\u212B", U"\u00C5"},                             // a singleton
      {U"\u0344", U"\u0308\u0301"},                       // a non-starter decomposing
      {U"\u0F73\u0F73", U"\u0F71\u0F71\u0F72\u0F72"},     // a starter into non-starters
      {U"e\u0301\u0301\u0301x", U"\u00E9\u0301\u0301x"},  // blocked by its own class
      {U"\U0001F44D\U0001F3FD \u00E9", U"\U0001F44D\U0001F3FD \u00E9"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Nfc(c.in), c.out) << Utf8(c.in);
    EXPECT_EQ(Nfc(c.in), IcuNfc(c.in)) << Utf8(c.in);
  }
}

// Random text of starters, composing and non-composing marks of many
// classes, Hangul jamo and characters that decompose, in runs long enough to
// take the linear path, compared with ICU on the whole; also handed over in
// small pieces, which must not change the result.
TEST(NormalizeNfcTest, EqualsIcuOnRandomMixesOfClasses) {
  const std::vector<char32_t> starters = {U'a',      U'e',      U'o',      U'u',      U'A',
                                          U'k',      U' ',      U'\u00E9', U'\u01D8', U'\u1100',
                                          U'\u1161', U'\u11A8', U'\u304B', U'\u0F73', U'\u0958',
                                          U'\u212B', U'\uAC00', U'\u0915'};
  const std::vector<char32_t> marks = {U'\u0301', U'\u0316', U'\u0327', U'\u031B', U'\u0345',
                                       U'\u05B0', U'\u0F71', U'\u0F72', U'\u3099', U'\u093C',
                                       U'\u0308', U'\u0344', U'\u0323', U'\u0300', U'\u1DCE'};
  std::mt19937_64 rng(77);
  for (int round = 0; round < 300; ++round) {
    std::u32string text;
    const std::size_t runs = rng() % 20 + 1;
    for (std::size_t r = 0; r < runs; ++r) {
      text += starters[rng() % starters.size()];
      const std::size_t run = rng() % 4 == 0 ? rng() % 400 : rng() % 6;
      const std::size_t kinds = rng() % marks.size() + 1;  // few or many classes
      for (std::size_t m = 0; m < run; ++m) text += marks[rng() % kinds];
    }
    const std::u32string expected = IcuNfc(text);
    ASSERT_EQ(Nfc(text), expected) << Utf8(text);
    for (std::size_t piece : {1, 2, 7}) ASSERT_EQ(Nfc(text, piece), expected) << Utf8(text);
  }
}

// A storm of marks of two classes after one letter: canonical order puts
// the class-220 marks first, the first acute composes with the letter and
// the other acutes stay, blocked by it. Insertion into the run would take
// minutes here; the linear path takes milliseconds.
TEST(NormalizeNfcTest, AStormOfMarksTakesLinearTime) {
  constexpr std::size_t kPairs = 1'000'000;
  std::u32string storm = U"Wort a";
  for (std::size_t i = 0; i < kPairs; ++i) storm += U"\u0301\u0316";
  storm += U"b Ende";
  const std::u32string expected = U"Wort \u00E1" + std::u32string(kPairs, U'\u0316') +
                                  std::u32string(kPairs - 1, U'\u0301') + U"b Ende";
  EXPECT_EQ(Nfc(storm), expected);
}

}  // namespace
}  // namespace zarnovel
