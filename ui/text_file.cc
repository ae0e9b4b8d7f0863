/*
 * Turns a file into editor text and editor text back into a file. Reading passes through stages
 * that each feed the next: raw bytes, a check for a byte order mark and NUL bytes, decoding to
 * code points, then UTF-16 with "\n" as the sole line break. The result carries the encoding and
 * line ending found, or a message instead of text as soon as a stage fails. Saving takes the line
 * ending back but writes UTF-8 whatever the encoding read.
 */
#include "ui/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unicode/ucnv.h>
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
#include "text/utf8_nfc.h"
#include "text/utf8_or_windows1252.h"
#include "ui/save_file.h"

namespace zarnovel {
namespace {

constexpr std::size_t kSniffedBytes = 8 * 1024;  // where a NUL byte means "not text"
constexpr std::size_t kReadPiece = 1 << 20;
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";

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
  // Nothing is open yet, so this is the one return that needs no close().
  if (fd < 0) return errno;
  struct stat info {};
  int error = 0;
  if (::fstat(fd, &info) != 0) {
    error = errno;
  } else if (S_ISDIR(info.st_mode)) {
    error = EISDIR;
  } else {
    // At least 1, because the progress below divides by it and a file may report size 0, as those
    // under /proc do.
    const auto expected = static_cast<std::size_t>(std::max<off_t>(info.st_size, 1));
    // The extra byte lets the caller tell a file of exactly the largest size, which it accepts,
    // from a larger one.
    const auto limit = static_cast<std::size_t>(kLargestOpenedFile) + 1;
    bytes.clear();
    while (bytes.size() < limit) {
      const std::size_t at = bytes.size();
      // Grows the string before read() fills it; each way on from here cuts it back to the bytes
      // that arrived.
      bytes.resize(std::min(at + kReadPiece, limit));
      const ssize_t got = ::read(fd, bytes.data() + at, bytes.size() - at);
      if (got < 0 && errno == EINTR) {
        bytes.resize(at);
        continue;
      }
      // A short read is not the end of the file: the loop goes on until read() returns 0, fails or
      // the limit is reached.
      bytes.resize(at + static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
      if (got < 0) error = errno;
      if (got <= 0) break;
      // Reading takes up the first 40 steps of progress: a file of 3 MiB read in full pieces
      // reports 13, 26 and 40. The cap holds if the file grows meanwhile.
      progress(static_cast<int>(std::min<std::size_t>(bytes.size() * 40 / expected, 40)));
    }
  }
  ::close(fd);
  return error;
}

// Converts `bytes` in `charset` to UTF-8 with ICU; false where a byte
// sequence has no character in it.
bool ConvertToUtf8(const char* charset, std::string_view bytes, std::string& out) {
  UErrorCode status = U_ZERO_ERROR;
  icu::LocalUConverterPointer from(ucnv_open(charset, &status));
  icu::LocalUConverterPointer to(ucnv_open("UTF-8", &status));
  // By default ICU would put U+FFFD for a malformed sequence and report success; stopping makes it
  // an error. ICU calls do nothing once `status` holds a failure, so one check after all three is
  // enough.
  ucnv_setToUCallBack(from.getAlias(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
  if (U_FAILURE(status)) return false;
  out.resize(bytes.size() * 3 + 4);  // at most three bytes of UTF-8 for each byte given
  char* target = out.data();
  const char* source = bytes.data();
  // The null pivot pointers make ICU use a buffer of its own, which requires flush (the second
  // true). Flushing also makes a sequence cut off at the end an error.
  ucnv_convertEx(to.getAlias(), from.getAlias(), &target, out.data() + out.size(), &source,
                 bytes.data() + bytes.size(), nullptr, nullptr, nullptr, nullptr, true, true,
                 &status);
  out.resize(static_cast<std::size_t>(target - out.data()));
  return U_SUCCESS(status);
}

// The code points as UTF-16, each of CRLF, CR and LF one "\n"; `ending` is
// the first of them.
QString Paragraphs(const std::u32string& code_points, LineEnding& ending) {
  // Two units for each code point is the most that surrogate pairs can need, so the loop writes
  // without checking for room.
  QString text(static_cast<qsizetype>(code_points.size() * 2), Qt::Uninitialized);
  QChar* out = text.data();
  bool seen_break = false;
  for (std::size_t i = 0; i < code_points.size(); ++i) {
    const char32_t c = code_points[i];
    if (c == U'\r' || c == U'\n') {
      // Looks ahead so that CRLF counts once: "a\r\nb\r" becomes "a\nb\n" with kCrLf as its
      // ending. Text without a break leaves `ending` as the caller set it.
      const bool crlf = c == U'\r' && i + 1 < code_points.size() && code_points[i + 1] == U'\n';
      if (!seen_break) {
        ending = crlf ? LineEnding::kCrLf : c == U'\r' ? LineEnding::kCr : LineEnding::kLf;
        seen_break = true;
      }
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

bool HasNulByte(std::string_view bytes) {
  // substr() clips to the length, so shorter and empty files need no case of their own; a NUL past
  // the sniffed bytes goes unnoticed.
  return bytes.substr(0, kSniffedBytes).find('\0') != std::string_view::npos;
}

}  // namespace

// A non-empty `message` in the result means failure, and `text` is then left unfilled. Progress
// ends at 80 here, not 100.
OpenedText ReadTextFile(const QString& path, const std::function<void(int)>& progress) {
  OpenedText opened;
  std::string bytes;
  if (const int error = ReadBytes(path, bytes, progress); error != 0) {
    opened.message = SystemError(path, error);
    return opened;
  }
  if (bytes.size() > static_cast<std::size_t>(kLargestOpenedFile)) {
    opened.message =
        Named(path, QStringLiteral("größer als 50 MB; so große Dateien wandelt das Programm "
                                   "zarnovel-cli um, zum Beispiel: zarnovel-cli DATEI > NEU.txt"));
    return opened;
  }
  const QString not_text =
      Named(path, QStringLiteral("kein Text (weder UTF-8 noch UTF-16 noch "
                                 "Windows-1252), die Datei wird nicht geöffnet"));
  std::string_view view(bytes);
  std::string converted;
  std::u32string code_points;
  const bool utf16_le = view.starts_with(kUtf16LeMark);
  // The marks come before the NUL check because UTF-16 holds a zero byte in every ASCII character;
  // its text is checked after conversion instead.
  if (utf16_le || view.starts_with(kUtf16BeMark)) {
    opened.encoding = TextEncoding::kUtf16;
    if (!ConvertToUtf8(utf16_le ? "UTF-16LE" : "UTF-16BE", view.substr(kUtf16LeMark.size()),
                       converted)) {
      opened.message = not_text;
      return opened;
    }
    view = converted;
    if (HasNulByte(view)) {
      opened.message = not_text;
      return opened;
    }
  } else if (HasNulByte(view)) {
    opened.message = not_text;
    return opened;
  }
  // Text from UTF-16 has lost its mark already, so a further U+FEFF at its start is kept as a
  // character.
  const bool utf8_mark = opened.encoding == TextEncoding::kUtf8 && view.starts_with(kUtf8Mark);
  progress(50);
  // A true result means that the bytes are not valid UTF-8.
  if (DecodeUtf8Nfc(utf8_mark ? view.substr(kUtf8Mark.size()) : view, code_points)) {
    if (opened.encoding == TextEncoding::kUtf16) {
      opened.message = not_text;
      return opened;
    }
    // UTF-16 has returned by now, so `view` still points into `bytes` and writing to `converted`
    // does not overwrite its own input.
    const BytesReading reading = DecodeUtf8OrWindows1252(view, converted);
    DecodeUtf8Nfc(converted, code_points);  // valid UTF-8 now
    opened.encoding = reading.encoding == BytesReading::Encoding::kWindows1252
                          ? TextEncoding::kWindows1252
                          : TextEncoding::kUtf8WithWindows1252;
    opened.windows1252_bytes = static_cast<qint64>(reading.windows1252_bytes);
  }
  progress(70);
  opened.text = Paragraphs(code_points, opened.ending);
  progress(80);
  return opened;
}

// Translates the encoding back into a BytesReading so that ReadingNotice() words the notice. The
// leading space lets the result follow another sentence directly; it is empty if there is nothing
// to say.
QString EncodingNotice(const OpenedText& opened) {
  BytesReading reading;
  if (opened.encoding == TextEncoding::kWindows1252) {
    reading.encoding = BytesReading::Encoding::kWindows1252;
  } else if (opened.encoding == TextEncoding::kUtf8WithWindows1252) {
    reading.encoding = BytesReading::Encoding::kUtf8WithWindows1252;
  }
  reading.windows1252_bytes = static_cast<std::uint64_t>(opened.windows1252_bytes);
  const std::string notice = ReadingNotice(reading);
  return notice.empty() ? QString() : QStringLiteral(" ") + QString::fromStdString(notice);
}

// Returns an empty string on success, otherwise the message to show. QSaveFile writes to a
// temporary file that replaces the old one on commit, so a failure before that leaves the old file
// as it was.
QString SaveTextFile(const QString& path, const QString& text, LineEnding ending) {
  QByteArray bytes = text.toUtf8();
  // Replacing bytes after encoding is sound because UTF-8 uses the byte of "\n" for nothing else.
  // With kCrLf, "a\nb" grows from three bytes to four.
  if (ending == LineEnding::kCrLf) bytes.replace('\n', "\r\n");
  if (ending == LineEnding::kCr) bytes.replace('\n', '\r');
  QSaveFile file(path);
  // Cleared first, since open() can fail without a system call setting errno; an old value would
  // then name the wrong cause, and EACCES stands in.
  errno = 0;
  if (!file.open(QIODevice::WriteOnly)) return NotSavedMessage(path, errno != 0 ? errno : EACCES);
  errno = 0;
  // Cancelling makes the commit fail, so a partial text does not replace the file.
  if (file.write(bytes) != bytes.size()) file.cancelWriting();  // a write that stopped short
  if (CommitSaveFile(file)) return {};
  return NotSavedMessage(path, errno);
}

}  // namespace zarnovel
