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
