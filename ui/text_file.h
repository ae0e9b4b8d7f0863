#ifndef ZARNOVEL_UI_TEXT_FILE_H_
#define ZARNOVEL_UI_TEXT_FILE_H_

// Text files in and out of the window: reading a file in any of the
// encodings German texts come in, and saving text as UTF-8.

#include <QString>
#include <QtGlobal>
#include <functional>

namespace zarnovel {

enum class LineEnding { kLf, kCrLf, kCr };

// Larger files are left to the filter: the window holds about twenty times a
// text's size in memory. 50 MB, as the message says.
inline constexpr qint64 kLargestOpenedFile = 50'000'000;

struct OpenedText {
  QString text;     // paragraphs separated by "\n", in NFC
  QString message;  // why the file was not read, naming it; empty on success
  QString notice;   // how the bytes were read, as ReadingNotice (text/text_bytes.h) says it
  LineEnding ending = LineEnding::kLf;  // the file's first line break, LF if none
};

// Reads `path` and its bytes as ReadTextBytes (text/text_bytes.h) reads
// them: UTF-8, UTF-16 after its mark, Windows-1252 or UTF-8 with stray
// Windows-1252 bytes. LF, CRLF and CR end paragraphs. The text goes
// through the filter's UTF-8 check and NFC. A file that is missing,
// unreadable, a directory, larger than kLargestOpenedFile, or that
// ReadTextBytes does not read (not text, UTF-16 without a mark, UTF-32)
// gives a German message that names the file as the filter does, and no
// text. Linear time; `progress` is told the share done, 0 to 100, now and
// then.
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
