/*
 * Runs the reader and its messages on small inputs written out byte by byte and compares the
 * results with the expected wording. The first test takes whole files through ReadTextBytes and
 * ReadingNotice, the second gives WideEncodingOf only a start, and the third calls the message
 * builders directly. Wide builds the UTF-16 files, and Shown makes bytes that are no text legible
 * in a failure.
 */
#include "text/text_bytes.h"

#include <gtest/gtest.h>

#include <string>

#include "text/bytes_testing.h"

namespace zarnovel {
namespace {

using Encoding = TextReading::Encoding;

// `text` (ASCII and Latin-1 as UTF-8) in UTF-16 or UTF-32, with the mark
// `mark` in front.
std::string Wide(std::string_view mark, std::u16string_view text, bool big_endian) {
  std::string bytes(mark);
  // Goes unit by unit and checks no pairs, so a lone surrogate passes through as it is; the cases
  // of broken UTF-16 need that.
  for (const char16_t unit : text) {
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    // G (0047) gives 00 47 big-endian and 47 00 little-endian.
    bytes += big_endian ? std::string{high, low} : std::string{low, high};
  }
  return bytes;
}

// A copy, since the constant in text_bytes.cc is local to that file; a new wording there has to be
// repeated here.
const std::string kNotText =
    "kein Text (weder UTF-8 noch UTF-16 noch Windows-1252), die Datei wird nicht geöffnet";

// The files the window and the page open: the text, or why not, and what
// the user is told.
TEST(ReadTextBytesTest, ReadsEachEncodingOrSaysWhyNot) {
  // Holds characters of one, two, three and four bytes in UTF-8, the last from a surrogate pair,
  // and both a CRLF and an LF, which must come through unchanged.
  const std::u16string greeting = u"Gr\u00fc\u00dfe \U0001F600\r\n\u201eja\u201c\n";
  const std::string greeting_utf8 = "Grüße 😀\r\n„ja“\n";
  const struct {
    const char* name;
    // Built with a length where NUL bytes are inside, since a bare literal would end at the first
    // one.
    std::string bytes;
    std::string text;  // UTF-8
    std::string problem;
    // Compared only for files that are read, like the members after it.
    Encoding encoding;
    std::string notice;
    std::uint64_t bad_line, bad_offset;
  } cases[] = {
      {"UTF-8",
       "Gr\xC3\xBC\xC3\x9F"
       "e aus K\xC3\xB6ln\nZwei\n",
       "Grüße aus Köln\nZwei\n", "", Encoding::kUtf8, "", 0, 0},
      {"UTF-8 with a mark", "\xEF\xBB\xBFK\xC3\xB6ln\n", "Köln\n", "", Encoding::kUtf8, "", 0, 0},
      {"line breaks as they are", "eins\r\nzwei\rdrei\n", "eins\r\nzwei\rdrei\n", "",
       Encoding::kUtf8, "", 0, 0},
      {"Windows-1252",
       "Erste Zeile\nGr\xFC\xDF"
       "e \x84"
       "Anf\xFChrung\x93 \x80 \xE9\r\n",
       "Erste Zeile\nGrüße „Anführung“ € é\r\n", "", Encoding::kWindows1252,
       "gelesen als Windows-1252", 2, 14},
      {"UTF-8 with a Windows-1252 letter, lines by CR",
       "Gro\xC3\x9F"
       "e\rGr\xC3\xBC\xC3\x9F"
       "e\r\nK\xE4se\n",
       "Große\rGrüße\r\nKäse\n", "", Encoding::kUtf8WithWindows1252,
       "gelesen als UTF-8, 1 Byte als Windows-1252", 3, 17},
      {"UTF-8 with a mark and Windows-1252 letters",
       "\xEF\xBB\xBF\xC3\x84pfel, K\xE4se, \x84"
       "Br\xF6tchen\x93\n",
       "Äpfel, Käse, „Brötchen“\n", "", Encoding::kUtf8WithWindows1252,
       "gelesen als UTF-8, 4 Bytes als Windows-1252", 1, 12},
      {"UTF-16 LE", Wide("\xFF\xFE", greeting, false), greeting_utf8, "", Encoding::kUtf16, "", 0,
       0},
      {"UTF-16 BE", Wide("\xFE\xFF", greeting, true), greeting_utf8, "", Encoding::kUtf16, "", 0,
       0},
      {"binary", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16), "", kNotText, Encoding::kUtf8,
       "", 0, 0},
      {"a NUL late in the file", std::string(kNulProbe, 'a') + '\0',
       std::string(kNulProbe, 'a') + '\0', "", Encoding::kUtf8, "", 0, 0},
      {"UTF-16 with a lone surrogate",
       Wide("\xFF\xFE",
            u"a\xD800"
            "b",
            false),
       "", kNotText, Encoding::kUtf16, "", 0, 0},
      {"UTF-16 cut off in a pair", Wide("\xFE\xFF", u"Wort \xD83D", true), "", kNotText,
       Encoding::kUtf16, "", 0, 0},
      {"UTF-16 with an odd byte", Wide("\xFF\xFE", u"Wort", false) + "a", "", kNotText,
       Encoding::kUtf16, "", 0, 0},
      {"UTF-16 with a NUL", Wide("\xFF\xFE", std::u16string(u"Wort\0Wort", 9), false), "", kNotText,
       Encoding::kUtf16, "", 0, 0},
      {"UTF-16 LE without a mark", Wide("", u"G\u00e4ste", false), "",
       "UTF-16LE ohne Byte-Order-Mark, die Datei wird nicht geöffnet (umwandeln mit: iconv -f "
       "UTF-16LE -t UTF-8 DATEI > NEU)",
       Encoding::kUtf8, "", 0, 0},
      {"UTF-16 BE without a mark", Wide("", u"\u201eG\u00e4ste\u201c", true), "",
       "UTF-16BE ohne Byte-Order-Mark, die Datei wird nicht geöffnet (umwandeln mit: iconv -f "
       "UTF-16BE -t UTF-8 DATEI > NEU)",
       Encoding::kUtf8, "", 0, 0},
      {"UTF-32 LE", std::string("\xFF\xFE\0\0G\0\0\0", 8), "",
       "UTF-32, die Datei wird nicht geöffnet (umwandeln mit: iconv -f UTF-32 -t UTF-8 DATEI > "
       "NEU)",
       Encoding::kUtf8, "", 0, 0},
      {"UTF-32 BE", std::string("\0\0\xFE\xFF\0\0\0G", 8), "",
       "UTF-32, die Datei wird nicht geöffnet (umwandeln mit: iconv -f UTF-32 -t UTF-8 DATEI > "
       "NEU)",
       Encoding::kUtf8, "", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + ": " + Shown(c.bytes));
    const TextReading reading = ReadTextBytes(c.bytes);
    EXPECT_EQ(reading.text, c.text);
    // The late NUL stands at offset kNulProbe, just behind the bytes searched, so that file has no
    // problem; in the binary case the first NUL is at 8.
    EXPECT_EQ(reading.problem, c.problem);
    if (!c.problem.empty()) continue;
    EXPECT_EQ(reading.encoding, c.encoding);
    EXPECT_EQ(ReadingNotice(reading), c.notice);
    EXPECT_EQ(reading.bad_line, c.bad_line);
    EXPECT_EQ(reading.bad_offset, c.bad_offset);
  }
}

// The cases of kNone fail for different reasons. "Wort", NUL, "Wort" is cut from 9 bytes to 8,
// four units, and its one NUL at offset 4 gives 2, less than 4. Zeros and unmarked UTF-32 have NUL
// bytes at odd and even offsets alike. The 64 letters a fill the probe, so the NUL bytes behind
// them are not seen.
TEST(WideEncodingOfTest, KnowsUtf16AndUtf32ByTheirMarksAndUtf16ByItsNulBytes) {
  const struct {
    std::string start;
    WideEncoding encoding;
  } cases[] = {
      {"", WideEncoding::kNone},
      {"Gäste", WideEncoding::kNone},
      {"\xFF\xFE", WideEncoding::kUtf16},
      {"\xFE\xFF\0G", WideEncoding::kUtf16},
      {std::string("\xFF\xFE\0\0", 4), WideEncoding::kUtf32},
      {std::string("\0\0\xFE\xFF", 4), WideEncoding::kUtf32},
      {std::string("G\0\xE4\0", 4), WideEncoding::kUtf16LeUnmarked},
      {std::string("\0G\0\xE4", 4), WideEncoding::kUtf16BeUnmarked},
      // A quotation mark or a dash has no NUL byte; most letters do.
      {std::string("\x1E\x20G\0\xE4\0s\0t\0", 10), WideEncoding::kUtf16LeUnmarked},
      // Only the start counts.
      {std::string(kWideEncodingProbe, 'a') + std::string("\0b\0", 3), WideEncoding::kNone},
      // UTF-32 without a mark, zeros, and NUL bytes among text are none.
      {std::string("G\0\0\0\xE4\0\0\0", 8), WideEncoding::kNone},
      {std::string(16, '\0'), WideEncoding::kNone},
      {std::string("Wort\0Wort", 9), WideEncoding::kNone},
  };
  for (const auto& c : cases) EXPECT_EQ(WideEncodingOf(c.start), c.encoding) << Shown(c.start);
}

TEST(MessagesTest, NameTheEncodingAndHowToConvertIt) {
  EXPECT_EQ(BadUtf8Message(3, 41), "Zeile 3, Byte-Offset 41: ungültiges UTF-8");
  // For kNone there is no encoding to name, so the hint speaks of older texts in general instead
  // of saying what the file is.
  EXPECT_EQ(ConversionHint(WideEncoding::kNone),
            "(ältere Texte sind oft Windows-1252; umwandeln mit: iconv -f WINDOWS-1252 -t UTF-8 "
            "DATEI > NEU)");
  EXPECT_EQ(ConversionHint(WideEncoding::kUtf16),
            "(die Datei ist UTF-16; umwandeln mit: iconv -f UTF-16 -t UTF-8 DATEI > NEU)");
  EXPECT_EQ(ConversionHint(WideEncoding::kUtf16BeUnmarked),
            "(die Datei ist UTF-16BE ohne Byte-Order-Mark; umwandeln mit: iconv -f UTF-16BE -t "
            "UTF-8 DATEI > NEU)");
  EXPECT_EQ(ConversionHint(WideEncoding::kUtf32),
            "(die Datei ist UTF-32; umwandeln mit: iconv -f UTF-32 -t UTF-8 DATEI > NEU)");
  EXPECT_EQ(TooLargeMessage(50'000'000),
            "größer als 50 MB (50.000.000 Bytes); so große Dateien wandelt das Programm "
            "zarnovel-cli um, zum Beispiel: zarnovel-cli DATEI > NEU.txt");
  // Seven digits leave a single one before the first point, where the eight above leave two. Only
  // the part that depends on the size is compared.
  EXPECT_TRUE(TooLargeMessage(5'000'000).starts_with("größer als 5 MB (5.000.000 Bytes);"));
}

}  // namespace
}  // namespace zarnovel
