#ifndef ZARNOVEL_TEXT_UTF8_OR_WINDOWS1252_H_
#define ZARNOVEL_TEXT_UTF8_OR_WINDOWS1252_H_

// The bytes of a text file that is not UTF-16, read as UTF-8, as
// Windows-1252, or as UTF-8 with stray Windows-1252 bytes in it (a letter
// pasted from an older file into a UTF-8 one). Needs no ICU converter, so
// that the page reads a file as the window does.

#include <cstdint>
#include <string>
#include <string_view>

namespace zarnovel {

// How DecodeUtf8OrWindows1252 read the bytes.
struct BytesReading {
  enum class Encoding { kUtf8, kUtf8WithWindows1252, kWindows1252 };
  Encoding encoding = Encoding::kUtf8;
  // The bytes from 80 (hex) on that were read as Windows-1252 characters:
  // none for kUtf8, each of them for kWindows1252.
  std::uint64_t windows1252_bytes = 0;
};

// Decodes `bytes` into UTF-8 in `out`, replacing its contents. A UTF-8
// byte-order mark at the start is dropped: it is no text, but marks the
// bytes as UTF-8.
//  - Valid UTF-8 is kUtf8, and `out` holds the bytes as they are.
//  - Bytes without the mark and with fewer well-formed UTF-8 sequences of
//    a character that Windows-1252 also has (ä, ß, „, €) than stray bytes
//    (those where no well-formed sequence begins) are Windows-1252
//    throughout: kWindows1252.
//  - Otherwise each well-formed sequence is its character, and at each spot
//    where none begins (an overlong form, a surrogate, a sequence cut off or
//    beyond U+10FFFF) the one byte there is read as its Windows-1252
//    character and decoding goes on with the next byte:
//    kUtf8WithWindows1252.
// The five bytes that Windows-1252 leaves undefined (81, 8D, 8F, 90, 9D)
// are read as the control characters of the same number, as ICU's
// "windows-1252" converter and browsers read them. Linear time.
BytesReading DecodeUtf8OrWindows1252(std::string_view bytes, std::string& out);

}  // namespace zarnovel

#endif  // ZARNOVEL_TEXT_UTF8_OR_WINDOWS1252_H_
