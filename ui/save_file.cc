#include "ui/save_file.h"

#include <unistd.h>

#include <cerrno>

namespace zarnovel {

bool CommitSaveFile(QSaveFile& file) {
  int error = errno;
  if (file.error() == QFileDevice::NoError) {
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

}  // namespace zarnovel
