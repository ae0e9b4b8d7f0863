/*
 * Ends a save in one of two ways, replacing the target or discarding the temporary file, and words
 * a failure from the errno left behind.
 */
#include "ui/save_file.h"

#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <cerrno>

#include "text/file_message.h"

namespace zarnovel {

bool CommitSaveFile(QSaveFile& file) {
  // Taken first, since the calls below may overwrite errno.
  int error = errno;
  if (file.error() == QFileDevice::NoError) {
    // Cleared so that a failure that sets no errno ends as EIO, not as a stale number.
    errno = 0;
    if (file.flush() && ::fsync(file.handle()) == 0) {
      if (file.commit()) return true;
      errno = errno != 0 ? errno : EIO;  // the temporary file is gone
      return false;
    }
    error = errno;
  }
  file.cancelWriting();
  file.commit();  // discards the temporary file
  errno = error != 0 ? error : EIO;
  return false;
}

QString NotSavedMessage(const QString& path, int error) {
  const QFileInfo file(path);
  const QDir folder = file.dir();
  // canonicalPath() is empty for a missing folder, so the path then stays as given.
  const QString name =
      folder.exists() ? QDir(folder.canonicalPath()).filePath(file.fileName()) : path;
  const QString why = error == ENOENT && !folder.exists()
                          ? QStringLiteral("Ordner nicht gefunden")
                          : QString::fromStdString(ErrorText(error));
  return QString::fromStdString(QuotedName(name.toStdString())) + QStringLiteral(": ") + why +
         QStringLiteral("; nichts gespeichert");
}

}  // namespace zarnovel
