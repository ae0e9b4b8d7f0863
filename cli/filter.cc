#include "cli/filter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "cli/line_reader.h"
#include "cli/utf8.h"
#include "engine/conversion.h"

namespace zarnovel {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::size_t kFlushSize = 1 << 16;

void Complain(std::FILE* messages, const std::string& what) {
  std::fprintf(messages, "zarnovel-cli: %s\n", what.c_str());
}

std::string DisplayName(const std::string& file) { return file == "-" ? "Standardeingabe" : file; }

std::string ErrorText(int error) {
  switch (error) {
    case ENOENT:
      return "Datei nicht gefunden";
    case EACCES:
    case EPERM:
      return "keine Berechtigung";
    case EISDIR:
      return "ist ein Verzeichnis";
    case ENOSPC:
      return "kein Platz mehr auf dem Gerät";
    case EIO:
      return "Ein-/Ausgabefehler";
    default:
      return std::strerror(error);
  }
}

// Buffers standard output, line by line when it is a terminal so that typed
// lines are answered at once. A closed pipe ends the program quietly, as
// SIGPIPE would; any other write error is reported.
class Output {
 public:
  explicit Output(const FilterStreams& streams)
      : streams_(streams), line_buffered_(::isatty(streams.output) == 1) {}
  ~Output() { Flush(); }
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  std::string& buffer() { return buffer_; }

  // Appends text as UTF-8, a slice at a time, so that a huge line is not
  // held as UTF-8 in full as well.
  void Write(std::u32string_view text) {
    while (!text.empty()) {
      const auto slice = text.substr(0, kFlushSize);
      AppendUtf8(slice, buffer_);
      text.remove_prefix(slice.size());
      if (buffer_.size() >= kFlushSize) Flush();
    }
  }

  void EndLine(LineEnding ending) {
    buffer_ += EndingBytes(ending);
    if (line_buffered_ || buffer_.size() >= kFlushSize) Flush();
  }

  void Flush() {
    std::string_view rest = buffer_;
    while (!rest.empty()) {
      const ssize_t put = ::write(streams_.output, rest.data(), rest.size());
      if (put < 0 && errno == EINTR) continue;
      if (put < 0) {
        if (errno != EPIPE) Complain(streams_.messages, "Schreibfehler: " + ErrorText(errno));
        std::_Exit(1);
      }
      rest.remove_prefix(static_cast<std::size_t>(put));
    }
    buffer_.clear();
  }

 private:
  FilterStreams streams_;
  std::string buffer_;
  bool line_buffered_;
};

// A named input, opened for reading; "-" is standard input, left open.
class InputFile {
 public:
  explicit InputFile(const std::string& name)
      : owned_(name != "-"),
        fd_(owned_ ? ::open(name.c_str(), O_RDONLY | O_CLOEXEC) : STDIN_FILENO) {
    struct stat info {};
    if (fd_ < 0) {
      error_ = errno;
    } else if (::fstat(fd_, &info) == 0 && S_ISDIR(info.st_mode)) {
      error_ = EISDIR;
    }
  }
  ~InputFile() {
    if (owned_ && fd_ >= 0) ::close(fd_);
  }
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  int fd() const { return fd_; }
  int error() const { return error_; }  // why it cannot be read, or 0

 private:
  bool owned_;
  int fd_;
  int error_ = 0;
};

enum class Outcome { kConverted, kUnreadable, kInvalidText };

class Filter {
 public:
  Filter(const FilterOptions& options, const FilterStreams& streams)
      : messages_(streams.messages), run_(options.with_exceptions, options.seed), out_(streams) {}

  Outcome ConvertFile(const std::string& file) {
    const std::string name = DisplayName(file);
    const InputFile input(file);
    if (input.error() != 0) {
      Complain(messages_, name + ": " + ErrorText(input.error()));
      return Outcome::kUnreadable;
    }
    LineReader reader(input.fd());
    std::string_view line;
    LineEnding ending;
    for (std::uint64_t number = 1; reader.Next(line, ending); ++number) {
      const char* const line_start = line.data();
      // A break that the previous file lacked keeps its last line apart.
      if (missing_break_) out_.buffer() += '\n';
      if (number == 1 && line.starts_with(kBom)) {
        out_.buffer() += kBom;
        line.remove_prefix(kBom.size());
      }
      if (const auto bad = DecodeUtf8Nfc(line, source_)) {
        out_.Flush();
        const auto offset =
            reader.line_offset() + static_cast<std::uint64_t>(line.data() - line_start) + *bad;
        Complain(messages_, name + ": Zeile " + std::to_string(number) + ", Byte-Offset " +
                                std::to_string(offset) + ": ungültiges UTF-8");
        return Outcome::kInvalidText;
      }
      run_.ConvertLine(source_, converted_);
      out_.Write(converted_);
      out_.EndLine(ending);
      missing_break_ = ending == LineEnding::kNone;
    }
    if (reader.error() != 0) {
      Complain(messages_, name + ": " + ErrorText(reader.error()));
      return Outcome::kUnreadable;
    }
    return Outcome::kConverted;
  }

  void PrintStatistics() {
    out_.Flush();
    std::string line;
    AppendUtf8(StatusLine(run_.WordCount(), run_.UnchangedCount()), line);
    std::fprintf(messages_, "%s\n", line.c_str());
  }

 private:
  std::FILE* messages_;
  ConversionRun run_;
  Output out_;
  std::u32string source_;
  std::u32string converted_;
  bool missing_break_ = false;
};

}  // namespace

int RunFilter(const FilterOptions& options, const FilterStreams& streams) {
  Filter filter(options, streams);
  int status = 0;
  const std::vector<std::string> stdin_only = {"-"};
  for (const auto& file : options.files.empty() ? stdin_only : options.files) {
    switch (filter.ConvertFile(file)) {
      case Outcome::kConverted:
        break;
      case Outcome::kUnreadable:
        status = 1;
        break;
      case Outcome::kInvalidText:
        return 1;
    }
  }
  if (options.statistics) filter.PrintStatistics();
  return status;
}

}  // namespace zarnovel
