#include "ui/text_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <string>

#include "text/file_message.h"
#include "text/text_bytes.h"

namespace zarnovel {
namespace {

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(kein Zugriff)");
}

// A file size limit makes every write beyond it fail, as a full disk does;
// 0 lets nothing be written at all, so that even the few bytes Qt holds
// back until the file is closed fail.
TEST(SaveTextFileTest, AFailedWriteKeepsTheOldFileAndSaysWhy) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("unter")));
  const QByteArray old_bytes = "der alte Text\n";
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  struct Case {
    const char* name;
    QString path;       // relative to the folder
    QString named;      // in the message, relative to the folder
    rlim_t size_limit;  // RLIM_INFINITY: none
    qsizetype text_bytes;
    std::string reason;
  };
  for (const Case& c : {
           Case{"a short text, the disk already full", "kurz.txt", "kurz.txt", 0, 5000,
                ErrorText(EFBIG)},
           Case{"a long text that fills the disk", "lang.txt", "lang.txt", 4096, 200000,
                ErrorText(EFBIG)},
           Case{"a folder given by a way round", "unter/../umweg.txt", "umweg.txt", 0, 100,
                ErrorText(EFBIG)},
           Case{"a missing folder", "fehlt/neu.txt", "fehlt/neu.txt", RLIM_INFINITY, 100,
                "Ordner nicht gefunden"},
       }) {
    SCOPED_TRACE(c.name);
    const QString path = dir.filePath(c.path);
    const bool existed = QFileInfo(path).dir().exists();  // then an old file is there
    if (existed) {
      QFile old(path);
      ASSERT_TRUE(old.open(QIODevice::WriteOnly));
      old.write(old_bytes);
    }
    rlimit limit = saved;
    limit.rlim_cur = c.size_limit;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    const QString message =
        SaveTextFile(path, QString(c.text_bytes, QLatin1Char('a')), LineEnding::kLf);
    setrlimit(RLIMIT_FSIZE, &saved);

    EXPECT_EQ(message.toStdString(), QuotedName(dir.filePath(c.named).toStdString()) + ": " +
                                         c.reason + "; nichts gespeichert");
    EXPECT_EQ(QFile::exists(path), existed);
    if (existed) {
      EXPECT_EQ(ReadAll(path), old_bytes);
    }
  }
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
            (QStringList{"kurz.txt", "lang.txt", "umweg.txt"}))
      << "a temporary file is left";
}

// What the window adds to the reader of text bytes: the file, its size
// limit, paragraphs in NFC and the first line ending; the reader's own
// cases are in text/text_bytes_test.cc.
TEST(ReadTextFileTest, ReadsAFileOrNamesItAndSaysWhyNot) {
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("ordner")));
  const struct {
    const char* name;
    QByteArray bytes;  // written unless empty
    qint64 size;       // the size to make it, if larger
    QString text;
    QString problem;
    LineEnding ending;
    QString notice;
  } cases[] = {
      {"crlf.txt",
       "K\xC3\xB6ln, Ko\xCC\x88ln\r\nK\xE4se\r\n",
       0,
       QStringLiteral("Köln, Köln\nKäse\n"),
       {},
       LineEnding::kCrLf,
       QStringLiteral(" gelesen als UTF-8, 1 Byte als Windows-1252")},
      {"cr.txt", "eins\rzwei", 0, QStringLiteral("eins\nzwei"), {}, LineEnding::kCr, {}},
      {"fehlt.txt", {}, 0, {}, QStringLiteral("Datei nicht gefunden"), LineEnding::kLf, {}},
      {"ordner", {}, 0, {}, QStringLiteral("ist ein Verzeichnis"), LineEnding::kLf, {}},
      {"utf32.txt",
       QByteArray("\xFF\xFE\0\0G\0\0\0", 8),
       0,
       {},
       QStringLiteral("UTF-32, die Datei wird nicht geöffnet (umwandeln mit: iconv -f UTF-32 -t "
                      "UTF-8 DATEI > NEU)"),
       LineEnding::kLf,
       {}},
      // 50 MB are 50,000,000 bytes, not 50 MiB.
      {"gross.txt",
       "a",
       kLargestOpenedFile + 1,
       {},
       QString::fromStdString(TooLargeMessage(kLargestOpenedFile)),
       LineEnding::kLf,
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = dir.filePath(QString::fromUtf8(c.name));
    if (!c.bytes.isEmpty()) {
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(c.bytes);
      if (c.size > 0) {
        ASSERT_TRUE(file.resize(c.size));
      }
    }
    int last_progress = 0;
    const OpenedText opened = ReadTextFile(path, [&](int done) {
      EXPECT_GE(done, last_progress);
      last_progress = done;
    });
    EXPECT_EQ(opened.text.toStdString(), c.text.toStdString());
    EXPECT_EQ(opened.message.toStdString(),
              c.problem.isEmpty()
                  ? std::string()
                  : QuotedName(path.toStdString()) + ": " + c.problem.toStdString());
    if (!c.problem.isEmpty()) continue;
    EXPECT_EQ(opened.ending, c.ending);
    EXPECT_EQ(EncodingNotice(opened).toStdString(), c.notice.toStdString());
  }
}

TEST(SaveTextFileTest, WritesTheTextWithItsLineEndings) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("neu.txt"));
  for (const auto& [ending, bytes] : {std::pair{LineEnding::kLf, "Groß\nklein\n"},
                                      std::pair{LineEnding::kCrLf, "Groß\r\nklein\r\n"},
                                      std::pair{LineEnding::kCr, "Groß\rklein\r"}}) {
    EXPECT_EQ(SaveTextFile(path, QStringLiteral("Groß\nklein\n"), ending), QString());
    EXPECT_EQ(ReadAll(path), QByteArray(bytes));
  }
}

}  // namespace
}  // namespace zarnovel
