#ifndef ZARNOVEL_CLI_UNIT_POOL_H_
#define ZARNOVEL_CLI_UNIT_POOL_H_

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/line_reader.h"
#include "cli/output.h"
#include "cli/thread_memory.h"
#include "engine/conversion.h"
#include "text/text_bytes.h"

namespace zarnovel {

// What goes out before a line's own text: a line break that the previous
// file lacked, and the byte-order mark that opened the line's file.
enum LinePrefix : std::uint8_t { kNoPrefix = 0, kBreakBefore = 1, kWithBom = 2 };
// The bytes of a prefix: the break first, then the mark.
constexpr std::string_view PrefixBytes(std::uint8_t prefix) {
  // Every prefix is a piece of the longest one.
  constexpr std::string_view kBoth = "\n\xEF\xBB\xBF";
  static_assert(kBoth.substr(1) == kUtf8Mark);
  const std::size_t begin = (prefix & kBreakBefore) ? 0 : 1;
  const std::size_t end = (prefix & kWithBom) ? kBoth.size() : 1;
  return kBoth.substr(begin, end - begin);
}

// Where a line came from, for the message on a line that is not UTF-8: its
// file (by an index that the caller keeps), its number there from 1, and the
// byte offset in the file of its first byte.
struct LineOrigin {
  std::uint32_t file = 0;
  std::uint64_t number = 0;
  std::uint64_t offset = 0;
};

// Consecutive lines of a run, from a position where the run reseeds, so that
// a ConversionRun of their own converts them as the whole run would. The
// lines are kept as read, with their line breaks, not yet checked: whoever
// converts them cuts and checks each (UnitLines).
struct Unit {
  // Lines that follow one another in their file, the first of them with its
  // prefix and origin; each after it has no prefix and follows the one
  // before it in number and offset.
  struct Piece {
    std::size_t begin = 0;  // in `text`
    std::uint64_t lines = 0;
    bool with_cr = false;  // whether the lines may hold a CR
    std::uint8_t prefix = 0;
    LineOrigin origin;
  };

  std::uint64_t first_line = 0;  // position in the run, from 0
  std::string text;              // the lines with their line breaks, one after another
  std::vector<Piece> pieces;
  std::uint64_t lines = 0;
  std::size_t bytes = 0;  // the size of `text`

  // Appends one line. When it throws std::bad_alloc, the unit is left as it
  // was.
  void AddLine(std::uint8_t prefix, std::string_view line, LineEnding ending,
               const LineOrigin& origin);
  // Appends `count` whole lines as read, with their line breaks (the last
  // may lack one, which ends its file), and without a prefix; the first
  // comes from `origin`. `with_cr` says whether they may hold a CR. When it
  // throws std::bad_alloc, the unit is left as it was.
  void AddLines(std::string_view lines, std::uint64_t count, bool with_cr,
                const LineOrigin& origin);
  std::uint64_t size() const { return lines; }
  bool empty() const { return lines == 0; }
  const LineOrigin& first_origin() const { return pieces.front().origin; }

 private:
  // Whether a line from `origin`, without a prefix, continues the last
  // piece, and can be cut from it again as it was added.
  bool Continues(const LineOrigin& origin, std::string_view line, LineEnding ending) const;
  void Append(std::uint8_t prefix, std::string_view bytes, std::uint64_t count, bool with_cr,
              const LineOrigin& origin, bool continues);

  LineOrigin next_origin_;  // of a line that would continue the last piece
  LineEnding last_ending_ = LineEnding::kNone;
};

// One line of a unit, cut again.
struct UnitLine {
  std::uint8_t prefix = 0;
  std::string_view text;  // without its line break
  LineEnding ending = LineEnding::kNone;
  LineOrigin origin;
};

// Reads the lines of a unit in order.
class UnitLines {
 public:
  explicit UnitLines(const Unit& unit) : unit_(unit) {}
  // The next line into `line`, whose text views the unit; false after the
  // last.
  bool Next(UnitLine& line);

 private:
  const Unit& unit_;
  std::size_t piece_ = 0;
  std::uint64_t line_in_piece_ = 0;
  std::size_t at_ = 0;  // in the unit's text
  LineOrigin origin_;   // of the next line of the piece
};

// Converts units on worker threads and writes them to an Output in the order
// in which they were added; output and counts are those of one run over all
// their lines. After a write error in the Output, or a line that is not
// UTF-8, the units still queued are dropped unwritten; of the unit with the
// bad line, the lines before it are written. A unit that cannot be converted
// for lack of memory stops the writing there: it and the units after it are
// kept, unwritten, for the caller to convert instead.
class UnitPool {
 public:
  // Starts up to `workers` threads; fewer when the system refuses more or
  // memory runs short. REQUIRES: workers >= 1. Throws std::system_error or
  // std::bad_alloc when none can start.
  UnitPool(const ConversionOptions& options, std::uint64_t seed, Output& out, unsigned workers);
  // Writes or drops what is queued, then joins the threads.
  ~UnitPool();
  UnitPool(const UnitPool&) = delete;
  UnitPool& operator=(const UnitPool&) = delete;

  // Queues a unit, waiting while enough text is in flight to keep memory
  // bounded. When it throws std::bad_alloc, `unit` is left as it was.
  // REQUIRES: unit.first_line is a multiple of ConversionRun::kLinesPerSeed
  // and follows the previous unit's lines; the caller leaves `out` alone
  // until Drain() returns.
  void Add(Unit&& unit);

  // Waits until every unit added is written (or dropped), or, after a unit
  // ran out of memory, until every unit is done with.
  void Drain();

  // After Drain(): the counts of the units written.
  std::uint64_t words() const { return words_; }
  std::uint64_t unchanged() const { return unchanged_; }
  // Whether a unit could not be converted for lack of memory; it and every
  // unit after it stay unwritten. May be read at any time, from any thread.
  bool out_of_memory() const { return out_of_memory_.load(std::memory_order_relaxed); }

  // After Drain(), when out_of_memory(): ends the threads and frees what
  // they converted, so that the memory is free for converting the units
  // left, which stay to be taken.
  void StopWorkers();
  // After StopWorkers(): the units not written, in order; none unless
  // out_of_memory(). Units end where the run reseeds, so each can be
  // converted by a run of its own from its first_line. TakeUnwritten()
  // hands one over, leaving an empty unit in its place.
  std::size_t unwritten() const { return slots_.size(); }
  Unit TakeUnwritten(std::size_t i) { return std::move(slots_[i].unit); }

  // Whether a line was found that is not well-formed UTF-8; the units after
  // its unit are dropped. May be read at any time, from any thread.
  bool found_bad_line() const { return found_bad_line_.load(std::memory_order_relaxed); }
  // After Drain(): that line's origin, with the offset of its first bad byte.
  std::optional<LineOrigin> bad_line() const { return bad_line_; }

 private:
  // A unit from Add() until it is written or dropped, with what became of it.
  struct Slot {
    Unit unit;
    std::string output;
    std::uint64_t words = 0;
    std::uint64_t unchanged = 0;
    std::optional<LineOrigin> bad_line;  // the lines before it are in `output`
    bool failed = false;                 // dropped, for the run had failed before it was taken
    bool converted = false;              // not failed and not out of memory
    bool done = false;                   // ready to be written or dropped
  };

  void Work();
  bool Failed() const { return out_of_memory() || found_bad_line() || out_.error() != 0; }
  // Converts a unit's lines into UTF-8 with their prefixes and line endings,
  // up to the first line that is not UTF-8, if any.
  void Convert(Slot& slot) const;
  // Writes the done slots at the front, in order, unless another thread
  // already does. REQUIRES: `lock` holds mutex_.
  void WriteInTurn(std::unique_lock<std::mutex>& lock);

  // Input bytes queued or being converted; with the converted text they take
  // about twice as much.
  static constexpr std::size_t kMaxInFlightBytes = std::size_t{4} << 20;

  const ConversionOptions options_;
  const std::uint64_t seed_;
  Output& out_;
  std::mutex mutex_;
  std::condition_variable work_;     // a unit was added, or the pool stops
  std::condition_variable written_;  // a unit was written or dropped
  // The units not yet written, in order of Add(): those taken by a worker
  // first. A worker whose unit is the first writes it and every done one
  // after it, so that no worker waits for another's turn; references to
  // slots stay valid while others are added and the first ones removed.
  std::deque<Slot> slots_;
  std::size_t taken_ = 0;
  bool writing_ = false;  // a thread writes the first slot, with mutex_ released
  std::size_t in_flight_bytes_ = 0;
  std::uint64_t words_ = 0;
  std::uint64_t unchanged_ = 0;
  std::atomic<bool> out_of_memory_ = false;
  std::atomic<bool> found_bad_line_ = false;
  std::optional<LineOrigin> bad_line_;
  bool stopping_ = false;
  std::deque<SmallThread> threads_;
};

}  // namespace zarnovel

#endif  // ZARNOVEL_CLI_UNIT_POOL_H_
