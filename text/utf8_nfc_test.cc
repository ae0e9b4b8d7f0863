#include "text/utf8_nfc.h"

#include <gtest/gtest.h>

#include <string>

namespace zarnovel {
namespace {

TEST(DecodeUtf8NfcTest, DecodesToNfcCodePoints) {
  const struct {
    std::string bytes;
    std::u32string expected;
  } cases[] = {
      {"", U""},
      {"Hallo", U"Hallo"},
      {"Gr\xC3\xBC\xC3\x9F"
       "e",
       U"Grüße"},
      {"Ko\xCC\x88ln", U"Köln"},  // decomposed ö composed
      {"\xC5\x81\xC3\xB3"
       "d\xC5\xBA",
       U"Łódź"},
      {"\xF0\x9F\x98\x80!", U"\U0001F600!"},
      {std::string("a\0b", 3), std::u32string(U"a\0b", 3)},
      {"\xEF\xBF\xBD", U"\uFFFD"},  // a real replacement character is kept
  };
  for (const auto& c : cases) {
    std::u32string out;
    EXPECT_EQ(DecodeUtf8Nfc(c.bytes, out), std::nullopt) << c.bytes;
    EXPECT_EQ(out, c.expected) << c.bytes;
  }
}

TEST(DecodeUtf16NfcTest, DecodesPairsComposesAndReplacesLoneSurrogates) {
  const struct {
    std::u16string text;
    std::u32string expected;
  } cases[] = {
      {u"", U""},
      {u"Gr\u00fc\u00dfe", U"Grüße"},
      {u"Ko\u0308ln", U"Köln"},
      {u"\xD83D\xDE00!", U"\U0001F600!"},                 // a pair is one code point
      {std::u16string{u'a', 0xD800, u'b'}, U"a\uFFFDb"},  // lone high surrogate
      {std::u16string{0xDC00}, U"\uFFFD"},                // lone low surrogate
  };
  for (const auto& c : cases) {
    std::u32string out = U"old";
    DecodeUtf16Nfc(c.text, out);
    EXPECT_EQ(out, c.expected) << c.text.size() << " units";
  }
}

TEST(DecodeUtf8NfcTest, NormalisingInPiecesGivesTheSameAsTheWhole) {
  // Decomposed letters, a run of combining marks that must be reordered,
  // Hangul jamo that compose, and plain letters between them.
  std::string text;
  for (int i = 0; i < 40; ++i) {
    text +=
        "Ko\xCC\x88ln a\xCC\xA3\xCC\x87 \xE1\x84\x80\xE1\x85\xA1 Stra\xC3\x9F"
        "e ";
  }
  std::u32string whole;
  ASSERT_EQ(DecodeUtf8Nfc(text, whole), std::nullopt);
  ASSERT_LT(whole.size(), text.size());
  for (std::size_t piece : {1, 2, 3, 5, 8, 13, 64}) {
    std::u32string pieces;
    EXPECT_EQ(DecodeUtf8Nfc(text, pieces, piece), std::nullopt) << piece;
    EXPECT_EQ(pieces, whole) << "pieces of " << piece << " code points";
  }
}

TEST(DecodeUtf8NfcTest, ReportsWhereAnIllFormedSequenceBegins) {
  const struct {
    std::string bytes;
    std::size_t offset;
  } cases[] = {
      {"ab\xFF"
       "cd",
       2},                       // never valid
      {"\xC3", 0},               // truncated at the end
      {"x\xC3y", 1},             // truncated before ASCII
      {"\xC0\x80", 0},           // overlong NUL
      {"\xE0\x80\xAF", 0},       // overlong "/"
      {"ok\xED\xA0\x80", 2},     // a surrogate
      {"a\xF4\x90\x80\x80", 1},  // beyond U+10FFFF
      {"\xC3\xA4\x80", 2},       // a stray continuation byte
      // found after ASCII checked eight bytes at a time
      {std::string(16, 'a') + "\xFF", 16},
      {std::string(13, 'a') + "\xC3(" + std::string(9, 'b'), 13},
      {std::string(7, 'a') + "\xE2\x82" + std::string(20, 'b'), 7},
  };
  for (const auto& c : cases) {
    std::u32string out;
    EXPECT_EQ(DecodeUtf8Nfc(c.bytes, out), c.offset) << "input of " << c.bytes.size() << " bytes";
    Utf8NfcLine line;
    EXPECT_EQ(line.Take(c.bytes), c.offset) << "input of " << c.bytes.size() << " bytes";
  }
}

// A line whose characters NFC leaves alone whatever their neighbours is
// viewed where it lies; any other line is normalised and encoded again.
TEST(Utf8NfcLineTest, ViewsTheLineOrItsNfc) {
  const struct {
    std::string bytes;
    std::string text;
    bool as_it_is;
  } cases[] = {
      {"", "", true},
      {"Das Gehirn liest anders, als man denkt.", "Das Gehirn liest anders, als man denkt.", true},
      {"Gr\xC3\xBC\xC3\x9F"
       "e \xC2\xA0 \xC3\x9F",
       "Gr\xC3\xBC\xC3\x9F"
       "e \xC2\xA0 \xC3\x9F",
       true},
      {"\xE2\x80\x9EK\xC3\xB6ln\xE2\x80\x9C \xE2\x80\x93 5 \xE2\x82\xAC",  // „Köln“ – 5 €
       "\xE2\x80\x9EK\xC3\xB6ln\xE2\x80\x9C \xE2\x80\x93 5 \xE2\x82\xAC", true},
      {"\xEA\xB0\x80", "\xEA\xB0\x80", false},  // Hangul 가, NFC already, yet it composes
      {"Ko\xCC\x88ln", "K\xC3\xB6ln", false},
      {"a\xCC\x81\xCC\x96", "\xC3\xA1\xCC\x96", false},
  };
  Utf8NfcLine line;
  for (const auto& c : cases) {
    ASSERT_EQ(line.Take(c.bytes), std::nullopt) << c.bytes;
    EXPECT_EQ(line.text(), c.text) << c.bytes;
    EXPECT_EQ(line.text().data() == c.bytes.data(), c.as_it_is) << c.bytes;
  }
}

TEST(AppendUtf8Test, RoundTripsEveryPlane) {
  using namespace std::string_literals;
  const std::u32string text = U"aä€\U0001F600\u0000z"s;
  std::string bytes = "prefix:";
  AppendUtf8(text, bytes);
  ASSERT_TRUE(bytes.starts_with("prefix:"));
  std::u32string back;
  EXPECT_EQ(DecodeUtf8Nfc(std::string_view(bytes).substr(7), back), std::nullopt);
  EXPECT_EQ(back, text);
}

}  // namespace
}  // namespace zarnovel
