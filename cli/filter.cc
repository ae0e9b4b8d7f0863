#include "cli/filter.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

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

  // Writes what is buffered, then `text` as it is.
  void Put(std::string_view text) {
    Flush();
    WriteAll(text);
  }

  void Flush() {
    WriteAll(buffer_);
    buffer_.clear();
  }

 private:
  void WriteAll(std::string_view rest) {
    while (!rest.empty()) {
      const ssize_t put = ::write(streams_.output, rest.data(), rest.size());
      if (put < 0 && errno == EINTR) continue;
      if (put < 0) {
        if (errno != EPIPE) Complain(streams_.messages, "Schreibfehler: " + ErrorText(errno));
        std::_Exit(1);
      }
      rest.remove_prefix(static_cast<std::size_t>(put));
    }
  }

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

// Whether every input that exists is a regular file, which can be read ahead
// at full speed. A pipe or a terminal is converted line by line instead, so
// that each line is answered as soon as it arrives.
bool AllRegularFiles(const std::vector<std::string>& files) {
  return std::ranges::all_of(files, [](const std::string& file) {
    struct stat info {};
    const int got = file == "-" ? ::fstat(STDIN_FILENO, &info) : ::stat(file.c_str(), &info);
    return got != 0 || S_ISREG(info.st_mode);
  });
}

// The processors this process may run on (taskset and container limits
// included), at most 8: beyond that, writing in order is the bottleneck.
unsigned UsableCores() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  const int count = ::sched_getaffinity(0, sizeof allowed, &allowed) == 0
                        ? CPU_COUNT(&allowed)
                        : static_cast<int>(std::thread::hardware_concurrency());
  return static_cast<unsigned>(std::clamp(count, 1, 8));
}

// What goes out before a line's own text.
enum LinePrefix : std::uint8_t { kNoPrefix = 0, kBreakBefore = 1, kWithBom = 2 };

// Consecutive lines of the run, from a position where the run reseeds, so
// that a ConversionRun of their own converts them as the whole run would.
struct Unit {
  std::uint64_t first_line = 0;
  std::u32string text;                 // the lines' code points, one after another
  std::vector<std::size_t> ends;       // where each line ends in `text`
  std::vector<LineEnding> endings;     // each line's own line break
  std::vector<std::uint8_t> prefixes;  // LinePrefix bits
  std::size_t bytes = 0;               // the lines' size as read

  std::u32string_view Line(std::size_t i) const {
    const std::size_t begin = i == 0 ? 0 : ends[i - 1];
    return std::u32string_view(text).substr(begin, ends[i] - begin);
  }
  std::size_t size() const { return ends.size(); }
};

void AppendPrefix(std::uint8_t prefix, std::string& out) {
  if (prefix & kBreakBefore) out += '\n';
  if (prefix & kWithBom) out += kBom;
}

// Converts units on worker threads and writes them in their order. Output
// and counts are the same as one run over all lines would give.
class UnitPool {
 public:
  UnitPool(bool with_exceptions, std::uint64_t seed, Output& out, unsigned workers)
      : with_exceptions_(with_exceptions), seed_(seed), out_(out) {
    for (unsigned i = 0; i < workers; ++i) threads_.emplace_back([this] { Work(); });
  }
  ~UnitPool() {
    {
      const std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    changed_.notify_all();
    for (auto& thread : threads_) thread.join();
  }
  UnitPool(const UnitPool&) = delete;
  UnitPool& operator=(const UnitPool&) = delete;

  // Queues a unit, waiting while enough text is in flight to keep memory
  // bounded.
  void Add(Unit unit) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] {
      return written_ == queued_ || in_flight_bytes_ + unit.bytes <= kMaxInFlightBytes;
    });
    in_flight_bytes_ += unit.bytes;
    queue_.push_back({queued_++, std::move(unit)});
    changed_.notify_all();
  }

  // Waits until every queued unit is written.
  void Drain() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return written_ == queued_; });
  }

  std::uint64_t words() const { return words_; }          // after Drain()
  std::uint64_t unchanged() const { return unchanged_; }  // after Drain()

 private:
  void Work() {
    std::u32string converted;
    for (;;) {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;
      const std::uint64_t number = queue_.front().first;
      const Unit unit = std::move(queue_.front().second);
      queue_.pop_front();
      lock.unlock();
      const std::size_t bytes = unit.bytes;

      ConversionRun run(with_exceptions_, seed_, unit.first_line);
      std::string output;
      for (std::size_t i = 0; i < unit.size(); ++i) {
        AppendPrefix(unit.prefixes[i], output);
        run.ConvertLine(unit.Line(i), converted);
        AppendUtf8(converted, output);
        output += EndingBytes(unit.endings[i]);
      }

      lock.lock();
      changed_.wait(lock, [&] { return written_ == number; });
      out_.Put(output);
      words_ += run.WordCount();
      unchanged_ += run.UnchangedCount();
      in_flight_bytes_ -= bytes;
      ++written_;
      changed_.notify_all();
    }
  }

  // Input bytes queued or being converted; as code points and converted text
  // they take about six times as much.
  static constexpr std::size_t kMaxInFlightBytes = std::size_t{4} << 20;

  bool with_exceptions_;
  std::uint64_t seed_;
  Output& out_;
  std::mutex mutex_;
  std::size_t in_flight_bytes_ = 0;
  std::condition_variable changed_;
  std::deque<std::pair<std::uint64_t, Unit>> queue_;
  std::uint64_t queued_ = 0;
  std::uint64_t written_ = 0;
  std::uint64_t words_ = 0;
  std::uint64_t unchanged_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

class Filter {
 public:
  Filter(const FilterOptions& options, const FilterStreams& streams)
      : messages_(streams.messages),
        with_exceptions_(options.with_exceptions),
        run_(options.with_exceptions, options.seed),
        out_(streams) {
    const unsigned cores = UsableCores();
    if (cores > 1 &&
        AllRegularFiles(options.files.empty() ? std::vector<std::string>{"-"} : options.files)) {
      pool_.emplace(with_exceptions_, run_.seed(), out_, cores);
    }
  }

  Outcome ConvertFile(const std::string& file) {
    const std::string name = DisplayName(file);
    const InputFile input(file);
    if (input.error() != 0) {
      Drain();
      Complain(messages_, name + ": " + ErrorText(input.error()));
      return Outcome::kUnreadable;
    }
    LineReader reader(input.fd());
    std::string_view line;
    LineEnding ending;
    for (std::uint64_t number = 1; reader.Next(line, ending); ++number) {
      const char* const line_start = line.data();
      // A break that the previous file lacked keeps its last line apart.
      std::uint8_t prefix = missing_break_ ? kBreakBefore : kNoPrefix;
      if (number == 1 && line.starts_with(kBom)) {
        prefix |= kWithBom;
        line.remove_prefix(kBom.size());
      }
      if (const auto bad = DecodeUtf8Nfc(line, source_)) {
        Drain();
        const auto offset =
            reader.line_offset() + static_cast<std::uint64_t>(line.data() - line_start) + *bad;
        Complain(messages_, name + ": Zeile " + std::to_string(number) + ", Byte-Offset " +
                                std::to_string(offset) + ": ungültiges UTF-8");
        return Outcome::kInvalidText;
      }
      AddLine(prefix, line.size(), ending);
      missing_break_ = ending == LineEnding::kNone;
    }
    if (reader.error() != 0) {
      Drain();
      Complain(messages_, name + ": " + ErrorText(reader.error()));
      return Outcome::kUnreadable;
    }
    return Outcome::kConverted;
  }

  void PrintStatistics() {
    Drain();
    std::uint64_t words = words_ + run_.WordCount();
    std::uint64_t unchanged = unchanged_ + run_.UnchangedCount();
    if (pool_) {
      words += pool_->words();
      unchanged += pool_->unchanged();
    }
    if (here_) {
      words += here_->WordCount();
      unchanged += here_->UnchangedCount();
    }
    std::string line;
    AppendUtf8(StatusLine(words, unchanged), line);
    std::fprintf(messages_, "%s\n", line.c_str());
  }

  // Writes out every line handed on so far. A unit cut short is finished
  // on this thread, which goes on with its run up to the unit's natural end.
  void Drain() {
    if (!unit_.ends.empty()) {
      ConvertUnitHere();
      if (line_ % kUnitLines == 0) FinishHere();
    }
    if (pool_) pool_->Drain();
    out_.Flush();
  }

 private:
  // A unit holds this many lines (a multiple of the reseeding distance) or,
  // with long lines, is converted here once it has this many bytes.
  static constexpr std::uint64_t kUnitLines = 4 * ConversionRun::kLinesPerSeed;
  static constexpr std::size_t kUnitBytes = std::size_t{1} << 20;

  // Hands the line just decoded into `source_` on.
  void AddLine(std::uint8_t prefix, std::size_t bytes, LineEnding ending) {
    if (!pool_) {
      ConvertHere(run_, prefix, source_, ending);
      return;
    }
    // A line that would make the unit too large is converted here, with the
    // lines collected before it, so that it is never copied.
    if (!here_ && unit_.bytes + bytes > kUnitBytes) ConvertUnitHere();
    if (here_) {
      ConvertHere(*here_, prefix, source_, ending);
      if (++line_ % kUnitLines == 0) FinishHere();
      return;
    }
    if (unit_.ends.empty()) unit_.first_line = line_;
    unit_.text += source_;
    unit_.ends.push_back(unit_.text.size());
    unit_.endings.push_back(ending);
    unit_.prefixes.push_back(prefix);
    unit_.bytes += bytes;
    if (++line_ % kUnitLines == 0) pool_->Add(std::exchange(unit_, Unit{}));
  }

  void ConvertHere(ConversionRun& run, std::uint8_t prefix, std::u32string_view line,
                   LineEnding ending) {
    AppendPrefix(prefix, out_.buffer());
    run.ConvertLine(line, converted_);
    out_.Write(converted_);
    out_.EndLine(ending);
  }

  // Converts the collected lines on this thread, after everything before
  // them is written, with a run that goes on here up to the unit's natural
  // end. Units end where the run reseeds, so an empty one starts at line_.
  void ConvertUnitHere() {
    pool_->Drain();
    here_.emplace(with_exceptions_, run_.seed(), unit_.ends.empty() ? line_ : unit_.first_line);
    for (std::size_t i = 0; i < unit_.size(); ++i) {
      ConvertHere(*here_, unit_.prefixes[i], unit_.Line(i), unit_.endings[i]);
    }
    unit_ = Unit{};
  }

  void FinishHere() {
    words_ += here_->WordCount();
    unchanged_ += here_->UnchangedCount();
    here_.reset();
  }

  std::FILE* messages_;
  bool with_exceptions_;
  ConversionRun run_;  // converts every line when there is no pool
  Output out_;
  std::optional<UnitPool> pool_;
  Unit unit_;                          // lines collected for the pool
  std::optional<ConversionRun> here_;  // a unit converted on this thread
  std::uint64_t line_ = 0;             // lines handed on so far
  std::uint64_t words_ = 0;            // counted by finished `here_` runs
  std::uint64_t unchanged_ = 0;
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
  filter.Drain();
  if (options.statistics) filter.PrintStatistics();
  return status;
}

}  // namespace zarnovel
