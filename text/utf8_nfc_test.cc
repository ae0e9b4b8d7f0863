#include "text/utf8_nfc.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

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

// The prefix ends exactly where the first trouble begins, wherever it falls
// in the blocks that are checked many bytes at a time: fillers of ASCII,
// umlauts and typographic quotes, with an ill-formed sequence, a character
// that may need NFC, or a sequence cut off by the end put at every place.
TEST(Utf8NfcPrefixTest, EndsWhereTheFirstTroubleBegins) {
  const std::string fillers[] = {
      "Das Gehirn liest anders. ",
      "Gr\xC3\xBC\xC3\x9F"
      "e \xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F ",
      "\xE2\x80\x9EK\xC3\xB6ln\xE2\x80\x9C \xE2\x80\x93 5 \xE2\x82\xAC ",  // „Köln“ – 5 €
      "1\xE2\x81\x84"
      "2 \xE2\x80\xA6 \xE2\x82\xBF ",  // 1⁄2 … ₿, checked one by one
  };
  const struct {
    const char* name;
    std::string bytes;
    bool at_end_only;  // trouble only where the text ends
  } troubles[] = {
      {"a byte never valid", "\xFF", false},
      {"a stray continuation byte", "\x80", false},
      {"an overlong form", "\xC0\xAF", false},
      {"a surrogate", "\xED\xA0\x80", false},
      {"a lead without its continuation", "\xC3(", false},
      {"a quote without its last byte", "\xE2\x80(", false},
      {"a combining diaeresis", "\xCC\x88", false},
      {"U+2000, which NFC changes", "\xE2\x80\x80", false},
      {"a combining mark for symbols", "\xE2\x83\x90", false},
      {"Hangul, which composes", "\xEA\xB0\x80", false},
      {"a sequence cut off", "\xE2\x82", true},
      {"a lead cut off", "\xC3", true},
  };
  for (const std::string& filler : fillers) {
    std::string text;
    while (text.size() < 300) text += filler;
    EXPECT_EQ(Utf8NfcPrefix(text), text.size()) << text;
    for (const auto& trouble : troubles) {
      for (std::size_t at = 0; at < text.size(); ++at) {
        if ((text[at] & 0xC0) == 0x80) continue;  // within a code point
        const std::string bytes =
            text.substr(0, at) + trouble.bytes + (trouble.at_end_only ? "" : text.substr(at));
        ASSERT_EQ(Utf8NfcPrefix(bytes), at) << trouble.name << " after " << text.substr(0, at);
      }
    }
  }
}

// The blocks take these without asking ICU: they must be inert.
TEST(Utf8NfcPrefixTest, TheCommonPunctuationIsInert) {
  for (const auto& [first, last] :
       {std::pair{U'\u2002', U'\u203F'}, std::pair{U'\u2080', U'\u20BF'}}) {
    for (char32_t c = first; c <= last; ++c) {
      EXPECT_TRUE(IsNfcInert(c)) << "U+" << std::hex << static_cast<std::uint32_t>(c);
    }
  }
}

// Taken with the text that follows them, lines come out exactly as one by
// one, whatever part of that text is at hand; a line checked before is
// viewed where it lies.
TEST(Utf8NfcLinesTest, TakesEachLineAsUtf8NfcLineDoes) {
  std::string text;
  for (int i = 0; i < 400; ++i) {
    text += i % 7 == 3    ? "Ko\xCC\x88ln und so\n"  // put into NFC
            : i % 11 == 5 ? "\xE2\x80\x9E"
                            "Anf\xC3\xBChrung\xE2\x80\x9C\n"
                          : std::string(i % 50, 'a') + "\n";
  }
  text += "kaputt \xC3( hier\nnoch eine\n";
  for (const std::size_t at_hand : {std::size_t{0}, std::size_t{10}, std::size_t{100000}}) {
    Utf8NfcLines lines;
    Utf8NfcLine one;
    for (std::size_t begin = 0; begin < text.size();) {
      const std::size_t end = text.find('\n', begin);
      const std::string_view line = std::string_view(text).substr(begin, end - begin);
      const std::string_view ahead = std::string_view(text).substr(begin, line.size() + at_hand);
      const auto expected = one.Take(line);
      const std::size_t got = lines.Take(line, begin, ahead);
      ASSERT_EQ(got, expected.value_or(Utf8NfcLines::kWellFormed)) << line;
      if (!expected) {
        ASSERT_EQ(lines.text(), one.text()) << line;
        ASSERT_EQ(lines.text().data() == line.data(), one.text().data() == line.data()) << line;
      }
      begin = end + 1;
    }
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
