#include "cli/filter.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <new>
#include <string_view>
#include <system_error>
#include <utility>

#include "cli/input_file.h"
#include "cli/line_reader.h"
#include "cli/output.h"
#include "cli/thread_memory.h"
#include "cli/unit_pool.h"
#include "engine/conversion.h"
#include "text/file_message.h"
#include "text/text_bytes.h"
#include "text/utf8_nfc.h"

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
        conversion_(options.conversion),
        seed_(options.seed ? *options.seed : ConversionRun::ClockSeed()),
        workers_(options.workers),
        stop_(streams.stop),
        out_(streams.output, streams.stop) {
    struct stat output {};
    if (::fstat(streams.output, &output) == 0 && S_ISREG(output.st_mode)) output_ = output;
    // The workers start with the first whole unit: a short input is
    // converted here without starting a thread.
    use_pool_ = workers_ > 1 && AllRegularFiles(options.files);
    if (!use_pool_) here_.emplace(conversion_, seed_, 0);
  }

  Outcome ConvertFile(const std::string& file) {
    const auto index = static_cast<std::uint32_t>(names_.size());
    std::uint64_t number = 1;
    try {
      names_.push_back(DisplayName(file));
      const std::string& name = names_.back();
      const InputFile input(file);
      if (input.error() != 0) return Unreadable(name, input.error());
      if (IsOutput(input.fd())) return Unreadable(name, "Eingabedatei ist Ausgabedatei");
      return ConvertLines(input.fd(), index, number);
    } catch (const std::bad_alloc&) {
      // Reading ran out of memory: what was handed on before is written.
      file_lines_ = {};
      converted_ = {};
      Drain();
      if (names_.size() == index) names_.push_back(DisplayName(file));
      ReportOutOfMemory({.file = index, .number = number});
      return Outcome::kStopped;
    }
  }

  // Writes out every line handed on and completes the counts. Returns false
  // when the run failed on the way (the failure already reported, or a write
  // error in write_error()).
  bool Finish() {
    Drain();
    if (failure_reported_) return false;
    if (here_) FinishHere();
    EndPool();
    return out_.error() == 0;
  }

  int write_error() const { return out_.error(); }
  bool output_cut_short() const { return out_.cut_short(); }

  // Whether the count could be written; if not, says so where it can.
  bool PrintStatistics() const {
    std::string line;
    AppendUtf8(SharedStatusLine(words_, unchanged_), line);
    errno = 0;
    if (std::fprintf(messages_, "%s\n", line.c_str()) >= 0 && std::fflush(messages_) == 0) {
      return true;
    }
    const int error = errno != 0 ? errno : EIO;
    std::clearerr(messages_);
    Complain(messages_, "Zählung nicht geschrieben: " + ErrorText(error));
    return false;
  }

 private:
  // A unit ends where the run reseeds: after kUnitLines lines, or earlier
  // once it holds kUnitHandOverBytes, so that files of long lines (a
  // paragraph to a line) are shared out too. A line that would make it
  // larger than kUnitBytes is converted here, with the lines collected
  // before it, up to the next place where the run reseeds.
  static constexpr std::uint64_t kUnitLines = 16 * ConversionRun::kLinesPerSeed;
  static constexpr std::size_t kUnitHandOverBytes = std::size_t{1} << 18;
  static constexpr std::size_t kUnitBytes = std::size_t{1} << 20;

  // `number` is the line being read, for the caller's message.
  Outcome ConvertLines(int fd, std::uint32_t file, std::uint64_t& number) {
    file_lines_.Restart();
    LineReader reader(fd, [&] {
      // Whoever sent the lines so far may wait for their answer.
      Drain();
      if (reader.TakeLfAfterCr()) out_.Append("\n");
      out_.Flush();
      return !Failed();
    });
    std::string_view line;
    LineEnding ending;
    for (number = 1;; ++number) {
      // Within a file, whole lines go to the pool as read, up to the next
      // place where the run reseeds: the workers cut them.
      if (number > 1 && use_pool_ && !here_) {
        std::string_view lines;
        std::uint64_t count;
        bool with_cr;
        const std::uint64_t to_seed =
            ConversionRun::kLinesPerSeed - line_ % ConversionRun::kLinesPerSeed;
        bool read = false;
        try {
          read = reader.NextLines(to_seed, kUnitBytes - std::min(unit_.bytes, kUnitBytes), lines,
                                  count, with_cr);
        } catch (const std::bad_alloc&) {
          // The reader's buffer could not grow: the same read again, with
          // fewer workers, as the loop decides anew.
          if (!ShedWorkers()) throw;
          --number;
          continue;
        }
        if (!read) break;
        AddLines(lines, count, with_cr,
                 {.file = file, .number = number, .offset = reader.line_offset()});
        number += count - 1;
        missing_break_ = lines.back() != '\n' && lines.back() != '\r';
        if (Failed()) return Stop();
        continue;
      }
      // Converted here, the lines already read go on at once, as many as
      // there are; only a line that needs more input is read alone.
      if (number > 1 && !use_pool_) {
        std::string_view lines;
        bool with_cr;
        if (reader.NextBuffered(lines, with_cr)) {
          const LineOrigin origin{.file = file, .number = number, .offset = reader.line_offset()};
          if (!ConvertBufferedHere(lines, with_cr, origin, number)) return Stop();
          missing_break_ = false;  // they end in LF
          continue;
        }
      }
      bool read = false;
      try {
        read = reader.Next(line, ending);
      } catch (const std::bad_alloc&) {
        if (!ShedWorkers()) throw;
        --number;
        continue;
      }
      if (!read) break;
      const char* const line_start = line.data();
      // A break that the previous file lacked keeps its last line apart; an
      // LF that came in after the previous line's CR follows that CR.
      std::uint8_t prefix = missing_break_ || reader.TakeLfAfterCr() ? kBreakBefore : kNoPrefix;
      if (number == 1) {
        // Every byte of the file's start that is at hand.
        if (const auto wide = WideEncodingOf(reader.Ahead()); wide != WideEncoding::kNone) {
          wide_files_.emplace_back(file, wide);
        }
      }
      if (number == 1 && line.starts_with(kUtf8Mark)) {
        prefix |= kWithBom;
        line.remove_prefix(kUtf8Mark.size());
      }
      const LineOrigin origin{
          .file = file,
          .number = number,
          .offset = reader.line_offset() + static_cast<std::uint64_t>(line.data() - line_start)};
      AddLine(prefix, line, ending, origin,
              reader.Ahead().substr(origin.offset - reader.line_offset()));
      missing_break_ = ending == LineEnding::kNone;
      if (Failed()) return Stop();
    }
    if (reader.TakeLfAfterCr()) {
      Drain();
      out_.Append("\n");
    }
    if (Failed()) return Stop();
    if (reader.error() != 0) return Unreadable(names_[file], reader.error());
    return Outcome::kConverted;
  }

  Outcome Unreadable(const std::string& name, int error) {
    return Unreadable(name, ErrorText(error));
  }
  Outcome Unreadable(const std::string& name, const std::string& why) {
    Drain();
    if (failure_reported_) return Outcome::kStopped;  // an earlier file's line came first
    Complain(messages_, name + ": " + why);
    return Outcome::kUnreadable;
  }

  // Whether `fd` is the file the output goes to, with bytes that reading
  // would reach: reading what is written would not end. An output emptied
  // for the run (`f > f`) holds nothing to read.
  bool IsOutput(int fd) const {
    struct stat input {};
    if (!output_ || ::fstat(fd, &input) != 0) return false;
    if (input.st_dev != output_->st_dev || input.st_ino != output_->st_ino) return false;
    const off_t at = ::lseek(fd, 0, SEEK_CUR);
    return at < 0 || at < input.st_size;
  }

  // Ends the run after a failure: writes what came before it and reports a
  // line that is not UTF-8, if that was the failure.
  Outcome Stop() {
    Drain();
    return Outcome::kStopped;
  }

  // Whether the run ends here: it failed, or a signal asks it to stop. A
  // unit that the pool could not convert is no failure: it is converted here.
  bool Failed() const {
    return out_.error() != 0 || failure_reported_ || (pool_ && pool_->found_bad_line()) ||
           (stop_ != nullptr && stop_->load(std::memory_order_relaxed));
  }

  // Says where the first line that is not UTF-8 is, once; the run ends there.
  // The hint names the encoding to convert from: UTF-16 or UTF-32 where the
  // file's start shows it, otherwise the one old German texts mostly have.
  void ReportBadLine(const LineOrigin& bad) {
    if (failure_reported_) return;
    failure_reported_ = true;
    const auto wide = std::ranges::find(wide_files_, bad.file, &WideFile::first);
    Complain(messages_,
             names_[bad.file] + ": " + BadUtf8Message(bad.number, bad.offset) + " " +
                 ConversionHint(wide != wide_files_.end() ? wide->second : WideEncoding::kNone));
  }

  // Says which line could not be converted for lack of memory, once; the run
  // ends before it, with every line before it written.
  void ReportOutOfMemory(const LineOrigin& line) {
    if (failure_reported_) return;
    failure_reported_ = true;
    Complain(messages_, names_[line.file] + ": Zeile " + std::to_string(line.number) +
                            ": zu wenig Arbeitsspeicher");
  }

  // Hands a line as read on: to the pool, which checks and converts it, or
  // to be checked and converted here, with the input that follows it as
  // far as it is at hand (`ahead`, from the line's start).
  void AddLine(std::uint8_t prefix, std::string_view line, LineEnding ending,
               const LineOrigin& origin, std::string_view ahead) {
    adding_ = origin;
    // A line that would make the unit too large is converted here, with the
    // lines collected before it, so that it is never copied.
    if (use_pool_ && !here_ && unit_.bytes + line.size() > kUnitBytes && !ConvertUnitHere()) {
      return;
    }
    if (!use_pool_ && !here_ && !ConvertUnitHere()) return;  // the pool gave up
    if (here_) {
      const UnitLine here{.prefix = prefix, .text = line, .ending = ending, .origin = origin};
      if (!ConvertHere(here, file_lines_, origin.offset, ahead)) return;
      if (++line_ % ConversionRun::kLinesPerSeed == 0 && use_pool_) FinishHere();
      return;
    }
    bool added = false;
    try {
      if (unit_.empty()) unit_.first_line = line_;
      unit_.AddLine(prefix, line, ending, origin);
      added = true;
      ++line_;
      HandOverIfDue();
    } catch (const std::bad_alloc&) {
      // No memory for another unit in flight: the lines collected are
      // converted here, and the pool goes on with fewer workers.
      if (ShedWorkers() && !added) AddLine(prefix, line, ending, origin, ahead);
    }
  }

  // Converts whole lines as read here, as AddLine() does a line: the first
  // from `origin`, none with a prefix. Sets `number` to the last of them.
  // False when the run ends (reported, or a signal asks it to).
  // REQUIRES: not use_pool_.
  bool ConvertBufferedHere(std::string_view lines, bool with_cr, LineOrigin origin,
                           std::uint64_t& number) {
    adding_ = origin;
    if (!here_ && !ConvertUnitHere()) return false;  // the pool gave up
    for (;;) {
      std::string_view line;
      LineEnding ending;
      const std::size_t taken = CutLine(lines, with_cr, line, ending);
      const UnitLine here{.prefix = kNoPrefix, .text = line, .ending = ending, .origin = origin};
      if (!ConvertHere(here, file_lines_, origin.offset, lines)) return false;
      ++line_;
      number = origin.number;
      if (Failed()) return false;
      lines.remove_prefix(taken);
      if (lines.empty()) return true;
      ++origin.number;
      origin.offset += taken;
    }
  }

  // Hands whole lines as read on to the pool, as AddLine() does a line:
  // `count` of them, up to a place where the run reseeds, the first from
  // `origin`. REQUIRES: use_pool_ and not here_.
  void AddLines(std::string_view lines, std::uint64_t count, bool with_cr,
                const LineOrigin& origin) {
    adding_ = origin;
    // Only a single line takes more room than the unit has; it goes as
    // AddLine() decides.
    if (unit_.bytes + lines.size() > kUnitBytes) return AddOneByOne(lines, with_cr, origin);
    bool added = false;
    try {
      if (unit_.empty()) unit_.first_line = line_;
      unit_.AddLines(lines, count, with_cr, origin);
      added = true;
      line_ += count;
      HandOverIfDue();
    } catch (const std::bad_alloc&) {
      if (ShedWorkers() && !added) AddOneByOne(lines, with_cr, origin);
    }
  }

  void AddOneByOne(std::string_view lines, bool with_cr, LineOrigin origin) {
    while (!lines.empty() && !Failed()) {
      std::string_view line;
      LineEnding ending;
      const std::size_t taken = CutLine(lines, with_cr, line, ending);
      AddLine(kNoPrefix, line, ending, origin, lines);
      lines.remove_prefix(taken);
      ++origin.number;
      origin.offset += taken;
    }
  }

  // Hands the unit to the pool where it ends: after kUnitLines lines, or
  // where the run reseeds once it holds kUnitHandOverBytes.
  void HandOverIfDue() {
    if (line_ % kUnitLines != 0 &&
        (line_ % ConversionRun::kLinesPerSeed != 0 || unit_.bytes < kUnitHandOverBytes)) {
      return;
    }
    if (!StartPool()) {
      ConvertUnitHere();  // and the rest of the run, here as well
      return;
    }
    pool_->Add(std::move(unit_));
    unit_ = Unit{};
    // The pool takes no more once a unit lacked memory: its units are
    // converted here now, rather than queued without bound.
    if (pool_->out_of_memory()) DrainPool();
  }

  // Whether the pool runs, started now if need be.
  bool StartPool() {
    if (pool_) return true;
    try {
      pool_.emplace(conversion_, seed_, out_, workers_);
    } catch (const std::system_error&) {
      use_pool_ = false;  // no thread to spare: everything is converted here
    }
    return use_pool_;
  }

  // Ends the pool, after DrainPool(), and frees its threads with what they
  // hold; the next unit handed over starts it again.
  void EndPool() {
    if (!pool_) return;
    words_ += pool_->words();
    unchanged_ += pool_->unchanged();
    pool_.reset();
    ReturnFreeMemory();
  }

  // Goes on with half as many workers; with one, this thread converts the
  // rest of the run.
  void HalveWorkers() {
    workers_ /= 2;
    use_pool_ = use_pool_ && workers_ > 1;
  }

  // Memory ran out on this thread while lines go to the pool, wherever it
  // was: what was handed on is written, the lines collected converted here,
  // the pool ended, and the run goes on with half as many workers, down to
  // this thread alone. Whether it can go on so: false when this thread
  // converts alone already (and nothing is done), or the run failed.
  bool ShedWorkers() {
    if (!use_pool_) return false;
    MapLargeBlocksAlone();
    const unsigned workers = workers_;
    if (!unit_.empty()) {
      ConvertUnitHere();
    } else {
      DrainPool();
      EndPool();
    }
    if (workers_ == workers) HalveWorkers();
    ReturnFreeMemory();  // the lines collected, if there was no pool
    return !failure_reported_;
  }

  // Checks a line, through `source` as the line that begins `offset` bytes
  // into its text, of which `ahead` views the part from the line on, and
  // converts it here; false, reported, if it is not UTF-8. False, reported,
  // too if memory runs out: the line is not written.
  bool ConvertHere(const UnitLine& line, Utf8NfcLines& source, std::uint64_t offset,
                   std::string_view ahead) {
    try {
      if (const std::size_t bad = source.Take(line.text, offset, ahead);
          bad != Utf8NfcLines::kWellFormed) {
        Drain();
        LineOrigin at = line.origin;
        at.offset += bad;
        ReportBadLine(at);
        return false;
      }
      here_->ConvertLineUtf8(source.text(), converted_);
    } catch (const std::bad_alloc&) {
      ReportOutOfMemory(line.origin);
      return false;
    }
    // The output's buffer has room for a line's pieces: nothing is
    // allocated from here on, so a line goes out whole or not at all.
    out_.AppendLine(PrefixBytes(line.prefix), converted_, line.ending);
    return true;
  }

  // Converts the collected lines on this thread, after everything before
  // them is written, with a run that goes on here up to the unit's natural
  // end. Units end where the run reseeds, so an empty one starts at line_.
  // The pool ends first, so that this thread has the memory that one worker
  // alone would have. False when the run failed, here or in the pool (then
  // reported).
  bool ConvertUnitHere() {
    Unit unit = std::move(unit_);
    unit_ = Unit{};
    DrainPool();
    EndPool();
    if (failure_reported_) return false;
    return ConvertUnit(unit, unit.empty() ? line_ : unit.first_line);
  }

  // Converts a unit's lines with a run starting at `first_line`, which stays
  // in here_. False, reported, when a line cannot be converted.
  bool ConvertUnit(const Unit& unit, std::uint64_t first_line) {
    try {
      here_.emplace(conversion_, seed_, first_line);
    } catch (const std::bad_alloc&) {
      ReportOutOfMemory(unit.empty() ? adding_ : unit.first_origin());
      return false;
    }
    UnitLines lines(unit);
    Utf8NfcLines source;
    for (UnitLine line; lines.Next(line);) {
      const auto at = static_cast<std::size_t>(line.text.data() - unit.text.data());
      if (!ConvertHere(line, source, at, std::string_view(unit.text).substr(at))) return false;
    }
    return true;
  }

  // Waits until the pool has written every unit handed on, and reports the
  // line that stopped it, if one did. The units that it could not convert
  // for lack of memory are converted here, and the run goes on with fewer
  // workers: the output is the same.
  void DrainPool() {
    if (!pool_) return;
    pool_->Drain();
    if (const auto bad = pool_->bad_line()) ReportBadLine(*bad);
    if (!pool_->out_of_memory()) return;
    pool_->StopWorkers();
    for (std::size_t i = 0; i < pool_->unwritten(); ++i) {
      const Unit unit = pool_->TakeUnwritten(i);  // freed once converted
      if (!ConvertUnit(unit, unit.first_line)) break;
      FinishHere();
    }
    EndPool();
    HalveWorkers();
  }

  void FinishHere() {
    words_ += here_->WordCount();
    unchanged_ += here_->UnchangedCount();
    here_.reset();
  }

  // Writes out every line handed on so far. A unit cut short is finished on
  // this thread, which goes on with its run up to the unit's natural end.
  // After a failure, nothing more is converted.
  void Drain() {
    if (!unit_.empty() && !failure_reported_) ConvertUnitHere();
    DrainPool();
    out_.Flush();
  }

  std::FILE* messages_;
  const ConversionOptions& conversion_;  // the caller's, alive for the run
  std::uint64_t seed_;
  unsigned workers_;
  bool use_pool_ = false;  // lines go to the pool in units, unless converted here
  const std::atomic<bool>* stop_;
  std::optional<struct stat> output_;  // standard output, if a regular file
  Output out_;
  std::optional<UnitPool> pool_;
  Unit unit_;                          // lines collected for the pool
  std::optional<ConversionRun> here_;  // the run converting lines on this thread
  std::uint64_t line_ = 0;             // lines handed on so far
  LineOrigin adding_;                  // the line being handed on
  std::uint64_t words_ = 0;            // counted by finished runs
  std::uint64_t unchanged_ = 0;
  Utf8NfcLines file_lines_;  // checks the lines of the file being read
  std::string converted_;
  bool missing_break_ = false;
  bool failure_reported_ = false;   // a bad line, or a line without memory
  std::vector<std::string> names_;  // of the files so far, as messages name them
  // Those of them whose start shows UTF-16 or UTF-32.
  using WideFile = std::pair<std::uint32_t, WideEncoding>;
  std::vector<WideFile> wide_files_;
};

}  // namespace

int RunFilter(const FilterOptions& options, const FilterStreams& streams) {
  int status = 0;
  int write_error = 0;
  bool cut_short = false;
  bool started = false;
  try {
    Filter filter(options, streams);
    started = true;
    bool stopped = false;
    for (const auto& file : options.files) {
      const Outcome outcome = filter.ConvertFile(file);
      if (outcome != Outcome::kConverted) status = 1;
      stopped = outcome == Outcome::kStopped;
      if (stopped) break;
    }
    const bool finished = filter.Finish();
    write_error = filter.write_error();
    cut_short = filter.output_cut_short();
    if (!finished) status = 1;
    if (finished && !stopped && options.statistics && !filter.PrintStatistics()) status = 1;
  } catch (const std::bad_alloc&) {
    // Before the first line, the message names it.
    const bool first_line = !started && !options.files.empty();
    Complain(streams.messages,
             (first_line ? DisplayName(options.files.front()) + ": Zeile 1: " : "") +
                 "zu wenig Arbeitsspeicher");
    return 1;
  }
  if (cut_short) {
    Complain(streams.messages,
             "Ausgabe blockiert, nach dem Signal aufgegeben; die letzte Zeile kann "
             "abgeschnitten sein");
  } else if (write_error != 0 && write_error != EPIPE) {
    Complain(streams.messages, "Schreibfehler: " + ErrorText(write_error));
  }
  return status;
}

}  // namespace zarnovel
