#ifndef ZARNOVEL_UI_TEXT_FILE_H_
#define ZARNOVEL_UI_TEXT_FILE_H_

// Text files in and out of the window: reading a file in any of the
// encodings German texts come in, and saving text as UTF-8.

#include <QString>
#include <QtGlobal>
#include <functional>

namespace zarnovel {

enum class LineEnding { kLf, kCrLf, kCr };
enum class TextEncoding { kUtf8, kUtf16, kWindows1252 };

// Larger files are left to the filter: the window holds about twenty times a
// text's size in memory.
inline constexpr qint64 kLargestOpenedFile = 50 * 1024 * 1024;

struct OpenedText {
  QString text;     // paragraphs separated by "\n", in NFC
  QString message;  // why the file was not read, naming it; empty on success
  TextEncoding encoding = TextEncoding::kUtf8;
  LineEnding ending = LineEnding::kLf;  // the file's first line break, LF if none
};

// Reads `path`: UTF-8 with or without a byte-order mark (the mark is not
// text), UTF-16 LE or BE with a mark, otherwise, where the bytes are not
// UTF-8, Windows-1252. LF, CRLF and CR end paragraphs. The text goes through
// the filter's UTF-8 check and NFC. A file that is missing, unreadable, a
// directory, larger than kLargestOpenedFile, or not text (a NUL byte in its
// first 8 KiB, or bytes that no encoding above decodes) gives a German
// message that names the file as the filter does, and no text. Linear time;
// `progress` is told the share done, 0 to 100, now and then.
OpenedText ReadTextFile(const QString& path, const std::function<void(int)>& progress);

// Writes `text` ("\n" between paragraphs) to `path` as UTF-8 with `ending`,
// through a temporary file that replaces `path` only once it is complete:
// when the disk is full or the folder may not be written, `path` stays as it
// was. Returns a German message naming the file on failure, else empty.
QString SaveTextFile(const QString& path, const QString& text, LineEnding ending);

}  // namespace zarnovel

#endif  // ZARNOVEL_UI_TEXT_FILE_H_
