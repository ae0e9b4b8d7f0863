#ifndef ZARNOVEL_UI_TEXT_FILE_H_
#define ZARNOVEL_UI_TEXT_FILE_H_

// Text files in and out of the window: reading a file in any of the
// encodings German texts come in, and saving text as UTF-8.

#include <QString>
#include <QtGlobal>
#include <functional>

namespace zarnovel {

enum class LineEnding { kLf, kCrLf, kCr };
// kUtf8WithWindows1252: UTF-8 with bytes in it that are not, each read as
// Windows-1252 (a letter pasted from an older file).
enum class TextEncoding { kUtf8, kUtf16, kWindows1252, kUtf8WithWindows1252 };

// Larger files are left to the filter: the window holds about twenty times a
// text's size in memory.
inline constexpr qint64 kLargestOpenedFile = 50 * 1024 * 1024;

struct OpenedText {
  QString text;     // paragraphs separated by "\n", in NFC
  QString message;  // why the file was not read, naming it; empty on success
  TextEncoding encoding = TextEncoding::kUtf8;
  qint64 windows1252_bytes = 0;         // the bytes read as Windows-1252 characters
  LineEnding ending = LineEnding::kLf;  // the file's first line break, LF if none
};

// Reads `path`: UTF-8 with or without a byte-order mark (the mark is not
// text), UTF-16 LE or BE with a mark, otherwise, where the bytes are not
// UTF-8, as DecodeUtf8OrWindows1252 (text/utf8_or_windows1252.h) reads them:
// UTF-8 with each stray byte in Windows-1252 where a mark or a well-formed
// sequence of two bytes or more shows UTF-8, else Windows-1252 throughout.
// LF, CRLF and CR end paragraphs. The text goes through the filter's UTF-8
// check and NFC. A file that is missing, unreadable, a directory, larger
// than kLargestOpenedFile, or not text (a NUL byte in its first 8 KiB, or
// UTF-16 that does not decode) gives a German message that names the file
// as the filter does, and no text. Linear time; `progress` is told the share
// done, 0 to 100, now and then.
OpenedText ReadTextFile(const QString& path, const std::function<void(int)>& progress);

// How `opened` was read, for the status bar: " gelesen als Windows-1252",
// " gelesen als UTF-8, 3 Bytes als Windows-1252", or empty for UTF-8 and
// UTF-16.
QString EncodingNotice(const OpenedText& opened);

// Writes `text` ("\n" between paragraphs) to `path` as UTF-8 with `ending`,
// through a temporary file that replaces `path` only once it is complete:
// when the disk is full or the folder may not be written, `path` stays as it
// was. Returns a German message naming the file on failure, else empty.
QString SaveTextFile(const QString& path, const QString& text, LineEnding ending);

}  // namespace zarnovel

#endif  // ZARNOVEL_UI_TEXT_FILE_H_
