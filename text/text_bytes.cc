/*
 * Decides step by step what a file's bytes are and words the German messages about them.
 * ReadTextBytes asks WideEncodingOf first, since UTF-16 text is full of NUL bytes that the later
 * search for them would take as a sign of no text. What is left is checked as UTF-8, and only when
 * that fails does DecodeUtf8OrWindows1252 read it. NameOf and IconvLine give ReadTextBytes and
 * ConversionHint the same conversion advice. No state is kept between calls.
 */
#include "text/text_bytes.h"

#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>

#include "engine/utf8.h"
#include "text/utf8_or_windows1252.h"

namespace zarnovel {

namespace {

// The length is given because a view made from the literal alone would end at its first NUL byte;
// the big-endian mark would then be empty, and every start would match it.
constexpr std::string_view kUtf32LeMark{"\xFF\xFE\0\0", 4};
constexpr std::string_view kUtf32BeMark{"\0\0\xFE\xFF", 4};
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";

constexpr std::string_view kNotText =
    "kein Text (weder UTF-8 noch UTF-16 noch Windows-1252), die Datei wird nicht geöffnet";

// How a message names an encoding, and the name iconv knows it by.
struct EncodingName {
  std::string_view name;
  std::string_view iconv;
};

// A marked file goes to iconv as plain UTF-16 or UTF-32, whose byte order iconv takes from the
// mark; without a mark the order has to be in the name.
EncodingName NameOf(WideEncoding encoding) {
  switch (encoding) {
    case WideEncoding::kUtf16:
      return {"UTF-16", "UTF-16"};
    case WideEncoding::kUtf16LeUnmarked:
      return {"UTF-16LE ohne Byte-Order-Mark", "UTF-16LE"};
    case WideEncoding::kUtf16BeUnmarked:
      return {"UTF-16BE ohne Byte-Order-Mark", "UTF-16BE"};
    case WideEncoding::kUtf32:
      return {"UTF-32", "UTF-32"};
    case WideEncoding::kNone:
      break;
  }
  // Old German texts are mostly Windows-1252.
  return {"", "WINDOWS-1252"};
}

std::string IconvLine(const EncodingName& name) {
  return "umwandeln mit: iconv -f " + std::string(name.iconv) + " -t UTF-8 DATEI > NEU";
}

// The bytes from `at` on as one UTF-16 code unit.
char16_t UnitAt(std::string_view bytes, std::size_t at, bool big_endian) {
  const auto first = static_cast<unsigned char>(bytes[at]);
  const auto second = static_cast<unsigned char>(bytes[at + 1]);
  return static_cast<char16_t>(big_endian ? first << 8 | second : second << 8 | first);
}

// Decodes UTF-16 into UTF-8 in `out`; false on a lone surrogate, an odd last
// byte or a NUL character among the first kNulProbe bytes.
bool DecodeUtf16(std::string_view bytes, bool big_endian, std::string& out) {
  if (bytes.size() % 2 != 0) return false;
  out.clear();
  // Enough for any input: a unit of two bytes becomes at most three bytes of UTF-8, and a
  // surrogate pair of four bytes becomes four.
  out.reserve(bytes.size() + bytes.size() / 2);
  for (std::size_t at = 0; at < bytes.size(); at += 2) {
    char32_t c = UnitAt(bytes, at, big_endian);
    if (U16_IS_TRAIL(c)) return false;
    if (U16_IS_LEAD(c)) {
      if (at + 2 >= bytes.size()) return false;
      const char16_t trail = UnitAt(bytes, at + 2, big_endian);
      if (!U16_IS_TRAIL(trail)) return false;
      c = U16_GET_SUPPLEMENTARY(c, trail);
      // Steps over the trail unit, which the loop would otherwise meet on its own and reject as
      // lone.
      at += 2;
    } else if (c == 0 && at < kNulProbe) {
      return false;
    }
    AppendUtf8(std::u32string_view(&c, 1), out);
  }
  return true;
}

// The line (from 1) of the byte at `offset`, lines ending at LF, CRLF or CR.
std::uint64_t LineAt(std::string_view bytes, std::size_t offset) {
  std::uint64_t line = 1;
  for (std::size_t at = 0; at < offset; ++at) {
    // A CR directly before an LF does not count but the LF does, so CRLF ends one line. The look
    // ahead may go past `offset`, up to the end of the bytes.
    if (bytes[at] == '\n' ||
        (bytes[at] == '\r' && (at + 1 >= bytes.size() || bytes[at + 1] != '\n')))
      ++line;
  }
  return line;
}

// The offset of the first byte where no well-formed UTF-8 sequence begins.
std::size_t FirstBadUtf8(std::string_view bytes) {
  const auto* s = reinterpret_cast<const std::uint8_t*>(bytes.data());
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t start = at;
    UChar32 c;
    U8_NEXT(s, at, bytes.size(), c);
    if (c < 0) return start;
  }
  return bytes.size();
}

}  // namespace

std::string BadUtf8Message(std::uint64_t line, std::uint64_t offset) {
  return "Zeile " + std::to_string(line) + ", Byte-Offset " + std::to_string(offset) +
         ": ungültiges UTF-8";
}

WideEncoding WideEncodingOf(std::string_view start) {
  // UTF-32 goes first, since its little-endian mark FF FE 00 00 begins with the UTF-16 mark FF FE.
  if (start.starts_with(kUtf32LeMark) || start.starts_with(kUtf32BeMark)) {
    return WideEncoding::kUtf32;
  }
  if (start.starts_with(kUtf16LeMark) || start.starts_with(kUtf16BeMark)) {
    return WideEncoding::kUtf16;
  }
  // An odd last byte is dropped, so that there are as many even offsets as odd ones and `units` is
  // the number of either.
  start = start.substr(0, std::min(start.size(), kWideEncodingProbe) / 2 * 2);
  std::size_t nul_at_odd = 0;
  std::size_t nul_at_even = 0;
  for (std::size_t at = 0; at < start.size(); ++at) {
    if (start[at] == '\0') ++(at % 2 != 0 ? nul_at_odd : nul_at_even);
  }
  const std::size_t units = start.size() / 2;
  // Of five units, four with a NUL byte at the odd offset are enough (8 >= 5), so a quotation mark
  // without one does no harm. NUL bytes at both odd and even offsets, as in UTF-32 without a mark,
  // fail this test and the next.
  if (nul_at_even == 0 && nul_at_odd != 0 && 2 * nul_at_odd >= units) {
    return WideEncoding::kUtf16LeUnmarked;
  }
  if (nul_at_odd == 0 && nul_at_even != 0 && 2 * nul_at_even >= units) {
    return WideEncoding::kUtf16BeUnmarked;
  }
  return WideEncoding::kNone;
}

std::string ConversionHint(WideEncoding encoding) {
  const EncodingName name = NameOf(encoding);
  if (encoding == WideEncoding::kNone)
    return "(ältere Texte sind oft Windows-1252; " + IconvLine(name) + ")";
  return "(die Datei ist " + std::string(name.name) + "; " + IconvLine(name) + ")";
}

std::string TooLargeMessage(std::uint64_t largest) {
  constexpr std::uint64_t kMegabyte = 1000 * 1000;
  // The bytes with German thousands separators: 50.000.000.
  std::string bytes = std::to_string(largest);
  // From the right, so that the places still to come do not shift: 50000000 becomes 50000.000,
  // then 50.000.000.
  for (std::size_t at = bytes.size(); at > 3; at -= 3) bytes.insert(at - 3, ".");
  return "größer als " + std::to_string(largest / kMegabyte) + " MB (" + bytes +
         " Bytes); so große Dateien wandelt das Programm zarnovel-cli um, zum Beispiel: "
         "zarnovel-cli DATEI > NEU.txt";
}

TextReading ReadTextBytes(std::string bytes) {
  TextReading reading;
  const WideEncoding wide = WideEncodingOf(bytes);
  if (wide != WideEncoding::kNone && wide != WideEncoding::kUtf16) {
    const EncodingName name = NameOf(wide);
    reading.problem =
        std::string(name.name) + ", die Datei wird nicht geöffnet (" + IconvLine(name) + ")";
    return reading;
  }
  if (wide == WideEncoding::kUtf16) {
    reading.encoding = TextReading::Encoding::kUtf16;
    if (!DecodeUtf16(std::string_view(bytes).substr(kUtf16LeMark.size()),
                     bytes.starts_with(kUtf16BeMark), reading.text)) {
      // DecodeUtf16 may have written part of the text before it failed.
      reading.text.clear();
      reading.problem = kNotText;
    }
    return reading;
  }
  // NUL is well-formed UTF-8, so the check below would not stop a file for holding it.
  if (std::string_view(bytes).substr(0, kNulProbe).find('\0') != std::string_view::npos) {
    reading.problem = kNotText;
    return reading;
  }
  const std::size_t bad = FirstBadUtf8(bytes);
  if (bad == bytes.size()) {
    // The mark is itself well-formed UTF-8, so it has passed the check and is taken off only now,
    // within the buffer that is then moved into the result.
    if (bytes.starts_with(kUtf8Mark)) bytes.erase(0, kUtf8Mark.size());
    reading.text = std::move(bytes);
    return reading;
  }
  const BytesReading decoded = DecodeUtf8OrWindows1252(bytes, reading.text);
  reading.windows1252_bytes = decoded.windows1252_bytes;
  reading.encoding = decoded.encoding == BytesReading::Encoding::kWindows1252
                         ? TextReading::Encoding::kWindows1252
                         : TextReading::Encoding::kUtf8WithWindows1252;
  // Counted in the bytes as they came, mark included: in a marked "Äpfel, Käse" the mark takes
  // three bytes and the Ä two, so a bad E4 is at offset 12.
  reading.bad_offset = bad;
  reading.bad_line = LineAt(bytes, reading.bad_offset);
  return reading;
}

std::string ReadingNotice(const TextReading& reading) {
  switch (reading.encoding) {
    case TextReading::Encoding::kUtf8:
    case TextReading::Encoding::kUtf16:
      return {};
    case TextReading::Encoding::kWindows1252:
      return "gelesen als Windows-1252";
    case TextReading::Encoding::kUtf8WithWindows1252:
      break;
  }
  return "gelesen als UTF-8, " + std::to_string(reading.windows1252_bytes) +
         (reading.windows1252_bytes == 1 ? " Byte" : " Bytes") + " als Windows-1252";
}

}  // namespace zarnovel
