/*
 * Opens a named input and keeps the errno of the first step that fails, so that error() is to be
 * checked before fd() is read from.
 */
#include "cli/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace zarnovel {

std::string DisplayName(std::string_view file) {
  return file == kStandardInput ? "Standardeingabe" : QuotedName(file);
}

InputFile::InputFile(const std::string& name)
    : owned_(name != kStandardInput),
      fd_(owned_ ? ::open(name.c_str(), O_RDONLY | O_CLOEXEC) : STDIN_FILENO) {
  struct stat info {};
  if (fd_ < 0) {
    error_ = errno;
  } else if (::fstat(fd_, &info) != 0) {
    error_ = errno;
  } else if (S_ISDIR(info.st_mode)) {
    error_ = EISDIR;
  }
}

InputFile::~InputFile() {
  // A directory, or a file that fstat failed on, still holds an open descriptor.
  if (owned_ && fd_ >= 0) ::close(fd_);
}

}  // namespace zarnovel
