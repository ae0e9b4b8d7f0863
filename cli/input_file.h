#ifndef ZARNOVEL_CLI_INPUT_FILE_H_
#define ZARNOVEL_CLI_INPUT_FILE_H_

#include <string>
#include <string_view>

#include "text/file_message.h"

namespace zarnovel {

// The name under which an input appears in messages: "Standardeingabe" for
// "-", otherwise the file name quoted as QuotedName() does.
inline constexpr std::string_view kStandardInput = "-";
std::string DisplayName(std::string_view file);

// A named input, opened for reading; "-" is standard input, left open when
// the object goes. A directory opens, but is reported as EISDIR.
class InputFile {
 public:
  explicit InputFile(const std::string& name);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  int fd() const { return fd_; }
  int error() const { return error_; }  // why it cannot be read, or 0

 private:
  bool owned_;
  int fd_;
  int error_ = 0;
};

}  // namespace zarnovel

#endif  // ZARNOVEL_CLI_INPUT_FILE_H_
