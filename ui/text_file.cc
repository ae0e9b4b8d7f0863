/*
 * Turns a file's bytes into UTF-16 paragraphs and writes such text back with a chosen line ending.
 * Reading goes in stages, from bytes through decoded text and code points to paragraphs; a failed
 * read, an oversized file or undecodable bytes fill `message` and return before any text is set.
 * Progress climbs with the stages: up to 40 while reading, then 50, 70 and 80. Saving reports
 * failure through its returned message, empty on success.
 */
#include "ui/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

#include "text/file_message.h"
#include "text/text_bytes.h"
#include "text/utf8_nfc.h"
#include "ui/save_file.h"

namespace zarnovel {
namespace {

constexpr std::size_t kReadPiece = 1 << 20;

QString Named(const QString& path, const QString& why) {
  return QString::fromStdString(QuotedName(path.toStdString())) + QStringLiteral(": ") + why;
}

QString SystemError(const QString& path, int error) {
  return Named(path, QString::fromStdString(ErrorText(error)));
}

// The bytes of the file, or the errno that stopped reading them; a file
// larger than kLargestOpenedFile is read no further than one byte past it.
int ReadBytes(const QString& path, std::string& bytes, const std::function<void(int)>& progress) {
  const QByteArray name = QFile::encodeName(path);
  const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  struct stat info {};
  int error = 0;
  // Opening a directory read-only succeeds, so it has to be told apart here, on the descriptor
  // already open.
  if (::fstat(fd, &info) != 0) {
    error = errno;
  } else if (S_ISDIR(info.st_mode)) {
    error = EISDIR;
  } else {
    // The size only scales the progress and does not bound the loop; at least 1, so that a file
    // reporting size 0 causes no division by zero.
    const auto expected = static_cast<std::size_t>(std::max<off_t>(info.st_size, 1));
    const auto limit = static_cast<std::size_t>(kLargestOpenedFile) + 1;
    bytes.clear();
    while (bytes.size() < limit) {
      const std::size_t at = bytes.size();
      bytes.resize(std::min(at + kReadPiece, limit));
      const ssize_t got = ::read(fd, bytes.data() + at, bytes.size() - at);
      // An interrupted read delivered nothing: the piece just added is taken off again before the
      // next try.
      if (got < 0 && errno == EINTR) {
        bytes.resize(at);
        continue;
      }
      bytes.resize(at + static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
      if (got < 0) error = errno;
      if (got <= 0) break;
      // With 25,000,000 of 50,000,000 bytes read this reports 20; the cap holds if the file has
      // grown since its size was taken.
      progress(static_cast<int>(std::min<std::size_t>(bytes.size() * 40 / expected, 40)));
    }
  }
  ::close(fd);
  return error;
}

// The code points as UTF-16, each of CRLF, CR and LF one "\n"; `ending` is
// the first of them.
QString Paragraphs(const std::u32string& code_points, LineEnding& ending) {
  // Two units per code point is the most UTF-16 needs, so the loop writes without checking for
  // room; the unused rest is cut off and released at the end.
  QString text(static_cast<qsizetype>(code_points.size() * 2), Qt::Uninitialized);
  QChar* out = text.data();
  bool seen_break = false;
  for (std::size_t i = 0; i < code_points.size(); ++i) {
    const char32_t c = code_points[i];
    if (c == U'\r' || c == U'\n') {
      const bool crlf = c == U'\r' && i + 1 < code_points.size() && code_points[i + 1] == U'\n';
      if (!seen_break) {
        ending = crlf ? LineEnding::kCrLf : c == U'\r' ? LineEnding::kCr : LineEnding::kLf;
        seen_break = true;
      }
      // Skips the LF of a pair, so "a\r\nb" gives "a\nb" and not an empty paragraph between.
      if (crlf) ++i;
      *out++ = u'\n';
    } else if (QChar::requiresSurrogates(c)) {
      *out++ = QChar(QChar::highSurrogate(c));
      *out++ = QChar(QChar::lowSurrogate(c));
    } else {
      *out++ = QChar(static_cast<char16_t>(c));
    }
  }
  text.truncate(out - text.constData());
  text.squeeze();
  return text;
}

}  // namespace

OpenedText ReadTextFile(const QString& path, const std::function<void(int)>& progress) {
  OpenedText opened;
  std::string bytes;
  if (const int error = ReadBytes(path, bytes, progress); error != 0) {
    opened.message = SystemError(path, error);
    return opened;
  }
  if (bytes.size() > static_cast<std::size_t>(kLargestOpenedFile)) {
    opened.message = Named(path, QString::fromStdString(TooLargeMessage(kLargestOpenedFile)));
    return opened;
  }
  progress(50);
  TextReading reading = ReadTextBytes(std::move(bytes));
  if (!reading.problem.empty()) {
    opened.message = Named(path, QString::fromStdString(reading.problem));
    return opened;
  }
  std::u32string code_points;
  DecodeUtf8Nfc(reading.text, code_points);  // UTF-8 as read
  // Releases the UTF-8 copy before the UTF-16 one is built, to keep the peak of memory down;
  // ReadingNotice below sees an empty text.
  std::string().swap(reading.text);
  progress(70);
  opened.text = Paragraphs(code_points, opened.ending);
  opened.notice = QString::fromStdString(ReadingNotice(reading));
  progress(80);
  return opened;
}

QString EncodingNotice(const OpenedText& opened) {
  return opened.notice.isEmpty() ? QString() : QStringLiteral(" ") + opened.notice;
}

QString SaveTextFile(const QString& path, const QString& text, LineEnding ending) {
  QByteArray bytes = text.toUtf8();
  // Replacing bytes is sound because UTF-8 never uses the LF byte inside a longer character.
  if (ending == LineEnding::kCrLf) bytes.replace('\n', "\r\n");
  if (ending == LineEnding::kCr) bytes.replace('\n', '\r');
  QSaveFile file(path);
  // Cleared so that an error left from an earlier call is not reported; if opening fails without
  // setting errno, EACCES stands in.
  errno = 0;
  if (!file.open(QIODevice::WriteOnly)) return NotSavedMessage(path, errno != 0 ? errno : EACCES);
  errno = 0;
  if (file.write(bytes) != bytes.size()) file.cancelWriting();  // a write that stopped short
  if (CommitSaveFile(file)) return {};
  return NotSavedMessage(path, errno);
}

}  // namespace zarnovel
