#include "text/utf8_or_windows1252.h"

#include <unicode/utf8.h>

#include <algorithm>
#include <array>

#include "engine/utf8.h"
#include "text/text_bytes.h"

namespace zarnovel {

namespace {

// Windows-1252's characters for 80 to 9F, the control character of the
// byte's value where it defines none; from A0 on its characters are
// Latin-1's, the code point the byte's value.
constexpr std::uint8_t kFirstHigh = 0x80;
constexpr std::uint8_t kFirstLatin1 = 0xA0;
constexpr std::array<char16_t, kFirstLatin1 - kFirstHigh> kHighCharacters = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The character of `byte` (from 80 on) in Windows-1252.
constexpr char32_t Windows1252Character(std::uint8_t byte) {
  return byte < kFirstLatin1 ? kHighCharacters[byte - kFirstHigh] : byte;
}

// The well-formed UTF-8 sequence of two bytes or more that begins at `at`:
// its length, 0 if none does, and its character.
struct Sequence {
  std::size_t length = 0;
  char32_t character = 0;
};

Sequence SequenceAt(std::string_view bytes, std::size_t at) {
  const auto* s = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const std::size_t start = at;
  UChar32 c = 0;
  U8_NEXT(s, at, bytes.size(), c);
  if (c < 0 || at - start < 2) return {};
  return {at - start, static_cast<char32_t>(c)};
}

// Whether `c`, from U+0080 on, is one of Windows-1252's characters: those a
// German text holds in either encoding (ä, ß, „, –, €). The pairs a
// Windows-1252 text forms by chance (ß and a closing quote, DF 93, as in
// „Spaß“) decode to characters far from these (U+07D3).
bool IsWindows1252Character(char32_t c) {
  return (c >= kFirstLatin1 && c <= 0xFF) ||
         std::any_of(kHighCharacters.begin(), kHighCharacters.end(),
                     [c](char16_t high) { return high == c && c > 0x9F; });
}

}  // namespace

BytesReading DecodeUtf8OrWindows1252(std::string_view bytes, std::string& out) {
  const bool marked = bytes.starts_with(kUtf8Mark);
  if (marked) bytes.remove_prefix(kUtf8Mark.size());
  // A UTF-8 text with a letter pasted in has its stray bytes among
  // sequences of the letters and marks German uses; a Windows-1252 text
  // has none such, only pairs that happen to be UTF-8. So the bytes are
  // UTF-8 with stray bytes when there are at least as many of those
  // sequences as strays.
  std::size_t german = 0;
  std::size_t strays = 0;
  for (std::size_t at = 0; at < bytes.size();) {
    if (static_cast<std::uint8_t>(bytes[at]) < kFirstHigh) {
      ++at;
      continue;
    }
    const Sequence sequence = SequenceAt(bytes, at);
    if (sequence.length == 0) ++strays;
    if (sequence.length > 0 && IsWindows1252Character(sequence.character)) ++german;
    at += sequence.length == 0 ? 1 : sequence.length;
  }
  BytesReading reading;
  if (strays == 0) {
    out.assign(bytes);
    return reading;
  }
  const bool utf8 = marked || german >= strays;
  reading.encoding =
      utf8 ? BytesReading::Encoding::kUtf8WithWindows1252 : BytesReading::Encoding::kWindows1252;
  out.clear();
  out.reserve(bytes.size() + bytes.size() / 2);
  for (std::size_t at = 0; at < bytes.size();) {
    const auto byte = static_cast<std::uint8_t>(bytes[at]);
    if (byte < kFirstHigh) {
      out.push_back(bytes[at++]);
      continue;
    }
    if (utf8) {
      if (const std::size_t length = SequenceAt(bytes, at).length; length != 0) {
        out.append(bytes.substr(at, length));
        at += length;
        continue;
      }
    }
    const char32_t c = Windows1252Character(byte);
    AppendUtf8(std::u32string_view(&c, 1), out);
    ++reading.windows1252_bytes;
    ++at;
  }
  return reading;
}

}  // namespace zarnovel
