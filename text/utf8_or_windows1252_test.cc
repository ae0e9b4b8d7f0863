#include "text/utf8_or_windows1252.h"

#include <gtest/gtest.h>
#include <unicode/ucnv.h>

#include <string>

#include "text/bytes_testing.h"

namespace zarnovel {
namespace {

using Encoding = BytesReading::Encoding;

TEST(DecodeUtf8OrWindows1252Test, ReadsStrayBytesOfUtf8AsWindows1252) {
  const struct {
    std::string bytes;
    std::string text;  // UTF-8
    Encoding encoding;
    std::uint64_t windows1252_bytes;
  } cases[] = {
      {"", "", Encoding::kUtf8, 0},
      {"Gro\xC3\x9F"
       "e \xE2\x80\x9E"
       "ja\xE2\x80\x9C \xF0\x9F\x98\x80",
       "Große „ja“ 😀", Encoding::kUtf8, 0},
      {"\xEF\xBB\xBFK\xC3\xA4se", "Käse", Encoding::kUtf8, 0},  // the mark is no text
      {"Gr\xFC\xDF"
       "e \x84"
       "ja\x93 \x80 \xE9",
       "Grüße „ja“ € é", Encoding::kWindows1252, 6},
      // One letter pasted from an older file into a UTF-8 one.
      {"Gro\xC3\x9F"
       "e Gr\xC3\xBC\xC3\x9F"
       "e, K\xE4se",
       "Große Grüße, Käse", Encoding::kUtf8WithWindows1252, 1},
      {"\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC \xE4\xF6\xFC\r\n\x84"
       "ja\x93",
       "üüüüüü äöü\r\n„ja“", Encoding::kUtf8WithWindows1252, 5},
      // The mark makes the bytes UTF-8 even with no other sequence.
      {"\xEF\xBB\xBFK\xE4se", "Käse", Encoding::kUtf8WithWindows1252, 1},
      // Where a sequence breaks off, one byte is read and the next decoded.
      {"\xC3\xA4\xC3\xA4\xC3\xA4 \xE4\x80"
       "A",
       "äää ä€A", Encoding::kUtf8WithWindows1252, 2},
      {"\xC3\xA4 \xE4\xC3\xB6", "ä äö", Encoding::kUtf8WithWindows1252, 1},
      {"\xC3\xA4\xC3\xA4 \xA9", "ää ©", Encoding::kUtf8WithWindows1252, 1},  // a lone continuation
      {"\xC3\xA4\xC3\xA4\xC3\xA4 \xC0\xAF", "äää À¯", Encoding::kUtf8WithWindows1252,
       2},  // overlong "/"
      {"\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4 \xE0\x80\xAF", "ääää à€¯", Encoding::kUtf8WithWindows1252,
       3},  // overlong "/"
      {"\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4 \xED\xA0\x80", "ääää í\u00A0€",
       Encoding::kUtf8WithWindows1252, 3},  // U+D800
      {"\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4 \xF5\x80\x80\x80", "äääää õ€€€",
       Encoding::kUtf8WithWindows1252, 4},  // > U+10FFFF
      {"\xC3\xA4\xC3\xA4 Gr\xC3", "ää GrÃ", Encoding::kUtf8WithWindows1252,
       1},  // cut off by the end
      {"\xC3\xA4\xC3\xA4\xC3\xA4 \xE2\x80", "äää â€", Encoding::kUtf8WithWindows1252, 2},
      // A short note: one letter of each.
      {"Sch\xC3\xB6n, bis sp\xE4ter!", "Schön, bis später!", Encoding::kUtf8WithWindows1252, 1},
      // Windows-1252 that happens to hold a UTF-8 pair (ß and a closing
      // quote) stays Windows-1252: the pair is no character it has.
      {"\x84"
       "Das macht Spa\xDF\x93, sagte er.",
       "„Das macht Spaß“, sagte er.", Encoding::kWindows1252, 3},
      {"Gr\xFC\xDF"
       "e, \x84"
       "Spa\xDF\x93!",
       "Grüße, „Spaß“!", Encoding::kWindows1252, 5},
      // Bytes that Windows-1252 leaves undefined are the controls of their number.
      {"K\x81se", "K\u0081se", Encoding::kWindows1252, 1},
      {"\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4 \x8D\x8F\x90", "ääää \u008D\u008F\u0090",
       Encoding::kUtf8WithWindows1252, 3},
      {"\xC3\xA4 \xE2\x80\x9D\x9D", "ä ”\u009D", Encoding::kUtf8WithWindows1252, 1},
  };
  for (const auto& c : cases) {
    std::string out = "old";
    const BytesReading reading = DecodeUtf8OrWindows1252(c.bytes, out);
    EXPECT_EQ(out, c.text) << Shown(c.bytes);
    EXPECT_EQ(reading.encoding, c.encoding) << Shown(c.bytes);
    EXPECT_EQ(reading.windows1252_bytes, c.windows1252_bytes) << Shown(c.bytes);
  }
}

// The bytes as ICU's converter reads them, as the window read Windows-1252
// files before.
std::string IcuWindows1252(std::string_view bytes) {
  UErrorCode status = U_ZERO_ERROR;
  icu::LocalUConverterPointer from(ucnv_open("windows-1252", &status));
  icu::LocalUConverterPointer to(ucnv_open("UTF-8", &status));
  ucnv_setToUCallBack(from.getAlias(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
  std::string out(bytes.size() * 3 + 4, '\0');
  char* target = out.data();
  const char* source = bytes.data();
  ucnv_convertEx(to.getAlias(), from.getAlias(), &target, out.data() + out.size(), &source,
                 bytes.data() + bytes.size(), nullptr, nullptr, nullptr, nullptr, true, true,
                 &status);
  EXPECT_TRUE(U_SUCCESS(status)) << Shown(bytes);
  out.resize(static_cast<std::size_t>(target - out.data()));
  return out;
}

TEST(DecodeUtf8OrWindows1252Test, ReadsWindows1252AsIcuDoes) {
  // Each byte alone, then all of them in one text, in order: no two of them
  // form a UTF-8 sequence.
  std::string every_byte;
  for (int value = 1; value <= 0xFF; ++value) {
    const std::string byte(1, static_cast<char>(value));
    every_byte += byte;
    std::string out;
    const BytesReading reading = DecodeUtf8OrWindows1252(byte, out);
    EXPECT_EQ(out, IcuWindows1252(byte)) << Shown(byte);
    EXPECT_EQ(reading.encoding, value < 0x80 ? Encoding::kUtf8 : Encoding::kWindows1252)
        << Shown(byte);
  }
  std::string out;
  const BytesReading reading = DecodeUtf8OrWindows1252(every_byte, out);
  EXPECT_EQ(reading.encoding, Encoding::kWindows1252);
  EXPECT_EQ(reading.windows1252_bytes, 0x80U);
  EXPECT_EQ(out, IcuWindows1252(every_byte));
}

}  // namespace
}  // namespace zarnovel
