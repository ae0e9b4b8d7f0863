#ifndef ZARNOVEL_CLI_INPUT_FILE_H_
#define ZARNOVEL_CLI_INPUT_FILE_H_

#include <string>
#include <string_view>

namespace zarnovel {

// The name under which an input appears in messages: "Standardeingabe" for
// "-", otherwise the file name quoted as QuotedName() does.
inline constexpr std::string_view kStandardInput = "-";
std::string DisplayName(std::string_view file);

// A file name as the shell would need it, left bare where that is safe:
// quoted in '...' (or "..." around a lone apostrophe) when it holds blanks or
// shell characters, with control characters and bytes that are not UTF-8
// escaped as $'\n' or $'\033', so that a name cannot start a line of its own
// or move the cursor in a message.
std::string QuotedName(std::string_view name);

// The German text for an errno value, as from open, read, fstat or write;
// "Systemfehler Nr. N" for any other value. Never the system's own text,
// which is English in the environments the filter runs in.
std::string ErrorText(int error);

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
