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

void Complain(const std::string& what) { std::fprintf(stderr, "zarnovel-cli: %s\n", what.c_str()); }

std::string DisplayName(const std::string& file) { return file == "-" ? "Standardeingabe" : file; }

std::string ReadProblem(int error) {
  switch (error) {
    case ENOENT:
      return "Datei nicht gefunden";
    case EACCES:
    case EPERM:
      return "keine Leseberechtigung";
    case EISDIR:
      return "ist ein Verzeichnis";
    default:
      return std::string("kann nicht gelesen werden (") + std::strerror(error) + ")";
  }
}

// Buffers standard output. A closed pipe ends the program quietly, as
// SIGPIPE would; any other write error is reported.
class Output {
 public:
  ~Output() { Flush(); }

  void Append(std::string_view bytes) {
    buffer_ += bytes;
    if (buffer_.size() >= kFlushSize) Flush();
  }
  std::string& buffer() { return buffer_; }

  void Flush() {
    std::string_view rest = buffer_;
    while (!rest.empty()) {
      const ssize_t put = ::write(STDOUT_FILENO, rest.data(), rest.size());
      if (put < 0 && errno == EINTR) continue;
      if (put < 0) {
        if (errno != EPIPE) Complain(std::string("Schreibfehler: ") + std::strerror(errno));
        std::_Exit(1);
      }
      rest.remove_prefix(static_cast<std::size_t>(put));
    }
    buffer_.clear();
  }

 private:
  std::string buffer_;
};

class Filter {
 public:
  explicit Filter(const FilterOptions& options) : run_(options.with_exceptions, options.seed) {}

  // Converts one input. Returns false when the run must stop.
  bool ConvertFile(const std::string& file, int& status) {
    const bool is_stdin = file == "-";
    const int fd = is_stdin ? STDIN_FILENO : ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      Complain(DisplayName(file) + ": " + ReadProblem(errno));
      status = 1;
      return true;
    }
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
      Complain(DisplayName(file) + ": " + ReadProblem(EISDIR));
      status = 1;
    } else {
      const bool ok = ConvertLines(fd, DisplayName(file), status);
      if (!ok) {
        if (!is_stdin) ::close(fd);
        return false;
      }
    }
    if (!is_stdin) ::close(fd);
    return true;
  }

  void Finish(bool statistics) {
    out_.Flush();
    if (statistics) {
      std::string line;
      AppendUtf8(StatusLine(run_.WordCount(), run_.UnchangedCount()), line);
      std::fprintf(stderr, "%s\n", line.c_str());
    }
  }

 private:
  bool ConvertLines(int fd, const std::string& name, int& status) {
    LineReader reader(fd);
    std::string_view line;
    LineEnding ending;
    std::uint64_t number = 0;
    while (reader.Next(line, ending)) {
      ++number;
      const char* const line_start = line.data();
      // A break that the previous file lacked keeps its last line apart.
      if (missing_break_) out_.Append("\n");
      missing_break_ = false;
      if (number == 1 && line.starts_with(kBom)) {
        out_.Append(kBom);
        line.remove_prefix(kBom.size());
      }
      if (const auto bad = DecodeUtf8Nfc(line, source_)) {
        out_.Flush();
        const auto offset =
            reader.line_offset() + static_cast<std::uint64_t>(line.data() - line_start) + *bad;
        Complain(name + ": Zeile " + std::to_string(number) + ", Byte-Offset " +
                 std::to_string(offset) + ": ungültiges UTF-8");
        status = 1;
        return false;
      }
      run_.ConvertLine(source_, converted_);
      AppendUtf8(converted_, out_.buffer());
      out_.Append(EndingBytes(ending));
      missing_break_ = ending == LineEnding::kNone;
    }
    if (reader.error() != 0) {
      Complain(name + ": " + ReadProblem(reader.error()));
      status = 1;
    }
    return true;
  }

  ConversionRun run_;
  Output out_;
  std::u32string source_;
  std::u32string converted_;
  bool missing_break_ = false;
};

}  // namespace

int RunFilter(const FilterOptions& options) {
  Filter filter(options);
  int status = 0;
  const std::vector<std::string> stdin_only = {"-"};
  for (const auto& file : options.files.empty() ? stdin_only : options.files) {
    if (!filter.ConvertFile(file, status)) {
      filter.Finish(false);
      return status;
    }
  }
  filter.Finish(options.statistics);
  return status;
}

}  // namespace zarnovel
