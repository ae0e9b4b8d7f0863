#ifndef ZARNOVEL_UI_SAVE_FILE_H_
#define ZARNOVEL_UI_SAVE_FILE_H_

#include <QSaveFile>
#include <QString>

namespace zarnovel {

// Completes `file`, open for writing: writes the bytes it still holds, puts
// them on the disk and only then lets the file replace the one it names.
// Returns false, with errno telling why, when a write before failed or any
// of this fails; the file it names then stays as it was and no temporary
// file is left. (Qt's commit() by itself ignores a failure to write the
// bytes it still holds, so that on a full disk a short text replaced a file
// by an empty one.) REQUIRES: errno is that of the failed write, if any.
bool CommitSaveFile(QSaveFile& file);

// Why `path` was not saved, for the errno `error`, naming the file as the
// filter does (an existing folder by its real path, so "a/../b" as "b") and a
// missing folder as such: "„/x/neu.txt“: Ordner nicht gefunden; nichts
// gespeichert".
QString NotSavedMessage(const QString& path, int error);

}  // namespace zarnovel

#endif  // ZARNOVEL_UI_SAVE_FILE_H_
