#include "cli/filter.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <new>
#include <string_view>
#include <system_error>
#include <utility>

#include "cli/input_file.h"
#include "cli/line_reader.h"
#include "cli/output.h"
#include "cli/unit_pool.h"
#include "cli/utf8.h"
#include "engine/conversion.h"
#include "engine/random_source.h"

namespace zarnovel {

namespace {

void Complain(std::FILE* messages, const std::string& what) {
  std::fprintf(messages, "zarnovel-cli: %s\n", what.c_str());
}

// Whether every input that exists is a regular file, which can be read ahead
// at full speed. A pipe or a terminal is converted line by line instead, so
// that each line is answered as soon as it arrives.
bool AllRegularFiles(const std::vector<std::string>& files) {
  return std::ranges::all_of(files, [](const std::string& file) {
    struct stat info {};
    const int got =
        file == kStandardInput ? ::fstat(STDIN_FILENO, &info) : ::stat(file.c_str(), &info);
    return got != 0 || S_ISREG(info.st_mode);
  });
}

enum class Outcome {
  kConverted,
  kUnreadable,  // reported; the run goes on with the next file
  kStopped,     // reported, or a write error: the run ends
};

// The filter loop: reads the inputs line by line, decodes them and hands
// each line on, to be converted on this thread or, in units, by the pool.
class Filter {
 public:
  Filter(const FilterOptions& options, const FilterStreams& streams)
      : messages_(streams.messages),
        with_exceptions_(options.with_exceptions),
        seed_(options.seed ? *options.seed : RandomSource::ClockSeed()),
        out_(streams.output) {
    if (options.workers > 1 && AllRegularFiles(options.files)) {
      try {
        pool_.emplace(with_exceptions_, seed_, out_, options.workers);
      } catch (const std::system_error&) {
        // No thread to spare: everything is converted here.
      }
    }
    if (!pool_) here_.emplace(with_exceptions_, seed_, 0);
  }

  Outcome ConvertFile(const std::string& file) {
    const std::string name = DisplayName(file);
    const InputFile input(file);
    if (input.error() != 0) return Unreadable(name, input.error());
    std::uint64_t number = 0;
    try {
      return ConvertLines(input.fd(), name, number);
    } catch (const std::bad_alloc&) {
      source_ = {};
      converted_ = {};
      Drain();
      Complain(messages_,
               name + ": Zeile " + std::to_string(number) + ": zu wenig Arbeitsspeicher");
      return Outcome::kStopped;
    }
  }

  // Writes out every line handed on and completes the counts. Returns false
  // when the run failed on the way (the failure already reported, or a write
  // error in write_error()).
  bool Finish() {
    Drain();
    if (here_) FinishHere();
    if (pool_) {
      words_ += pool_->words();
      unchanged_ += pool_->unchanged();
      if (pool_->out_of_memory()) {
        Complain(messages_, "zu wenig Arbeitsspeicher");
        return false;
      }
    }
    return out_.error() == 0;
  }

  int write_error() const { return out_.error(); }

  void PrintStatistics() const {
    std::string line;
    AppendUtf8(SharedStatusLine(words_, unchanged_), line);
    std::fprintf(messages_, "%s\n", line.c_str());
  }

 private:
  // A unit holds this many lines (a multiple of the reseeding distance) or,
  // with long lines, is converted here once it has this many bytes.
  static constexpr std::uint64_t kUnitLines = 4 * ConversionRun::kLinesPerSeed;
  static constexpr std::size_t kUnitBytes = std::size_t{1} << 20;

  // `number` is the line being read, for the caller's message.
  Outcome ConvertLines(int fd, const std::string& name, std::uint64_t& number) {
    LineReader reader(fd, [&] {
      // Whoever sent the lines so far may wait for their answer.
      Drain();
      if (reader.TakeLfAfterCr()) out_.Append("\n");
      out_.Flush();
      return !Failed();
    });
    std::string_view line;
    LineEnding ending;
    for (number = 1; reader.Next(line, ending); ++number) {
      const char* const line_start = line.data();
      // A break that the previous file lacked keeps its last line apart; an
      // LF that came in after the previous line's CR follows that CR.
      std::uint8_t prefix = missing_break_ || reader.TakeLfAfterCr() ? kBreakBefore : kNoPrefix;
      if (number == 1 && line.starts_with(kBom)) {
        prefix |= kWithBom;
        line.remove_prefix(kBom.size());
      }
      if (const auto bad = source_.Take(line)) {
        Drain();
        const auto offset =
            reader.line_offset() + static_cast<std::uint64_t>(line.data() - line_start) + *bad;
        Complain(messages_, name + ": Zeile " + std::to_string(number) + ", Byte-Offset " +
                                std::to_string(offset) + ": ungültiges UTF-8");
        return Outcome::kStopped;
      }
      AddLine(prefix, line.size(), ending);
      missing_break_ = ending == LineEnding::kNone;
      if (Failed()) return Outcome::kStopped;
    }
    if (reader.TakeLfAfterCr()) {
      Drain();
      out_.Append("\n");
    }
    if (Failed()) return Outcome::kStopped;
    if (reader.error() != 0) return Unreadable(name, reader.error());
    return Outcome::kConverted;
  }

  Outcome Unreadable(const std::string& name, int error) {
    Drain();
    Complain(messages_, name + ": " + ErrorText(error));
    return Outcome::kUnreadable;
  }

  bool Failed() const { return out_.error() != 0 || (pool_ && pool_->out_of_memory()); }

  // Hands the line just checked into `source_` on.
  void AddLine(std::uint8_t prefix, std::size_t bytes, LineEnding ending) {
    // A line that would make the unit too large is converted here, with the
    // lines collected before it, so that it is never copied.
    if (pool_ && !here_ && unit_.bytes + bytes > kUnitBytes) ConvertUnitHere();
    if (here_) {
      ConvertHere(prefix, source_.text(), ending);
      if (++line_ % kUnitLines == 0 && pool_) FinishHere();
      return;
    }
    if (unit_.empty()) unit_.first_line = line_;
    unit_.AddLine(prefix, source_.text(), ending, bytes);
    if (++line_ % kUnitLines == 0) {
      pool_->Add(std::move(unit_));
      unit_ = Unit{};
    }
  }

  void ConvertHere(std::uint8_t prefix, std::string_view line, LineEnding ending) {
    here_->ConvertLineUtf8(line, converted_);  // first, for it may run out of memory
    out_.Append(PrefixBytes(prefix));
    out_.Append(converted_);
    out_.EndLine(ending);
  }

  // Converts the collected lines on this thread, after everything before
  // them is written, with a run that goes on here up to the unit's natural
  // end. Units end where the run reseeds, so an empty one starts at line_.
  void ConvertUnitHere() {
    pool_->Drain();
    here_.emplace(with_exceptions_, seed_, unit_.empty() ? line_ : unit_.first_line);
    for (std::size_t i = 0; i < unit_.size(); ++i) {
      ConvertHere(unit_.prefixes[i], unit_.Line(i), unit_.endings[i]);
    }
    unit_ = Unit{};
  }

  void FinishHere() {
    words_ += here_->WordCount();
    unchanged_ += here_->UnchangedCount();
    here_.reset();
  }

  // Writes out every line handed on so far. A unit cut short is finished on
  // this thread, which goes on with its run up to the unit's natural end.
  void Drain() {
    if (!unit_.empty()) ConvertUnitHere();
    if (pool_) pool_->Drain();
    out_.Flush();
  }

  std::FILE* messages_;
  bool with_exceptions_;
  std::uint64_t seed_;
  Output out_;
  std::optional<UnitPool> pool_;
  Unit unit_;                          // lines collected for the pool
  std::optional<ConversionRun> here_;  // the run converting lines on this thread
  std::uint64_t line_ = 0;             // lines handed on so far
  std::uint64_t words_ = 0;            // counted by finished runs
  std::uint64_t unchanged_ = 0;
  Utf8NfcLine source_;
  std::string converted_;
  bool missing_break_ = false;
};

}  // namespace

int RunFilter(const FilterOptions& options, const FilterStreams& streams) {
  int status = 0;
  int write_error = 0;
  try {
    Filter filter(options, streams);
    bool stopped = false;
    for (const auto& file : options.files) {
      const Outcome outcome = filter.ConvertFile(file);
      if (outcome != Outcome::kConverted) status = 1;
      stopped = outcome == Outcome::kStopped;
      if (stopped) break;
    }
    const bool finished = filter.Finish();
    write_error = filter.write_error();
    if (!finished) status = 1;
    if (finished && !stopped && options.statistics) filter.PrintStatistics();
  } catch (const std::bad_alloc&) {
    Complain(streams.messages, "zu wenig Arbeitsspeicher");
    return 1;
  }
  if (write_error != 0 && write_error != EPIPE) {
    Complain(streams.messages, "Schreibfehler: " + ErrorText(write_error));
  }
  return status;
}

}  // namespace zarnovel
