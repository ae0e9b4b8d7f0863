#ifndef ZARNOVEL_TEXT_TEXT_BYTES_H_
#define ZARNOVEL_TEXT_TEXT_BYTES_H_

// A file's bytes as text, and what the user is told about them: the one
// reader of the window and the page, and the encodings that the filter's
// messages name. Needs no ICU converter, so that the page reads a file as
// the window does.

#include <cstdint>
#include <string>
#include <string_view>

namespace zarnovel {

// The byte-order mark of UTF-8: no text, but marks the bytes as UTF-8.
inline constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// The message on bytes that are not UTF-8, at `line` (counted from 1) and
// `offset` bytes from the start of the file (counted from 0):
// "Zeile 3, Byte-Offset 41: ungültiges UTF-8".
std::string BadUtf8Message(std::uint64_t line, std::uint64_t offset);

// A Unicode encoding other than UTF-8 that the first bytes of a file show.
enum class WideEncoding : std::uint8_t {
  kNone,
  kUtf16,            // UTF-16 LE or BE after its byte-order mark
  kUtf16LeUnmarked,  // UTF-16 without a mark (see WideEncodingOf)
  kUtf16BeUnmarked,
  kUtf32,  // UTF-32 LE or BE after its byte-order mark
};

// How many of a file's first bytes WideEncodingOf looks at.
inline constexpr std::size_t kWideEncodingProbe = 64;

// The encoding that `start`, the first bytes of a file (up to
// kWideEncodingProbe are read), shows: UTF-32 by its mark (FF FE 00 00 or
// 00 00 FE FF), UTF-16 by its mark (FF FE or FE FF), and UTF-16 without a
// mark by its NUL bytes: where every NUL byte of the start stands at an odd
// offset and at least half of the odd offsets hold one, little-endian (the
// upper bytes of German letters are 0); at even offsets, big-endian.
// kNone otherwise, and for a start without a NUL byte.
WideEncoding WideEncodingOf(std::string_view start);

// What follows "ungültiges UTF-8" in a message on a file whose start shows
// `encoding`: how to convert the file, with its iconv line, for example
// "(die Datei ist UTF-16LE ohne Byte-Order-Mark; umwandeln mit: iconv -f
// UTF-16LE -t UTF-8 DATEI > NEU)"; for kNone from Windows-1252, the
// encoding old German texts mostly have.
std::string ConversionHint(WideEncoding encoding);

// The message on a file larger than `largest` bytes, which the window and
// the page leave to the filter: "größer als 50 MB (50.000.000 Bytes); ...".
// REQUIRES: `largest` is a whole number of MB (1,000,000 bytes).
std::string TooLargeMessage(std::uint64_t largest);

// A file's bytes read as text.
struct TextReading {
  enum class Encoding { kUtf8, kUtf16, kUtf8WithWindows1252, kWindows1252 };
  // The text in UTF-8, without a byte-order mark, with the file's line
  // breaks, not normalised; empty when `problem` is not.
  std::string text;
  // Why the bytes are not read, in German, to follow the file's name and
  // ": "; empty when they are read.
  std::string problem;
  Encoding encoding = Encoding::kUtf8;
  // The bytes read as Windows-1252 characters (none for kUtf8 and kUtf16).
  std::uint64_t windows1252_bytes = 0;
  // For kUtf8WithWindows1252 and kWindows1252: where the bytes are first not
  // UTF-8, as the filter would name it (lines end at LF, CRLF or CR; the
  // offset from the start of the file).
  std::uint64_t bad_line = 0;
  std::uint64_t bad_offset = 0;
};

// Reads `bytes`, the whole of a file:
//  - UTF-32 (by its mark) and UTF-16 without a mark (as WideEncodingOf
//    shows them) are not read; the problem names them with their iconv
//    line.
//  - UTF-16 LE or BE after its mark is kUtf16; a lone surrogate or an odd
//    last byte makes it no text.
//  - Otherwise the bytes are read as DecodeUtf8OrWindows1252
//    (text/utf8_or_windows1252.h) reads them: kUtf8 (with or without its
//    mark), or, where they are not UTF-8, kUtf8WithWindows1252 or
//    kWindows1252.
// A NUL character among the first kNulProbe bytes makes the file no text
// (a picture, a program). Linear time.
// Valid UTF-8 becomes the text without a copy.
inline constexpr std::size_t kNulProbe = 8 * 1024;
TextReading ReadTextBytes(std::string bytes);

// How the bytes were read, in the words of the window's status bar and the
// page's notice: "gelesen als Windows-1252", "gelesen als UTF-8, 3 Bytes als
// Windows-1252" ("1 Byte" for one), or empty for UTF-8 and UTF-16.
std::string ReadingNotice(const TextReading& reading);

}  // namespace zarnovel

#endif  // ZARNOVEL_TEXT_TEXT_BYTES_H_
