/*
 * Packs input lines into units, converts the units on worker threads and writes the results in the
 * order they were queued. Unit stores lines as raw text with a few piece records, and UnitLines
 * cuts the same lines out again during conversion. In UnitPool, Add() queues a slot, Work() takes
 * it and has Convert() fill it without the lock, and WriteInTurn() writes finished slots from the
 * front. The queue and its counters are guarded by mutex_. Callers finish with Drain(), then
 * StopWorkers() if units are left to take back.
 */
#include "cli/unit_pool.h"

#include <algorithm>
#include <new>
#include <system_error>

#include "engine/conversion.h"
#include "text/utf8_nfc.h"

namespace zarnovel {

bool Unit::Continues(const LineOrigin& origin, std::string_view line, LineEnding ending) const {
  // A piece stores the origin of its first line and the rest are counted from it, so a jump in
  // file, number or offset needs a new piece. So does a last line without a break, since the next
  // text would run into it.
  if (pieces.empty() || origin.file != next_origin_.file || origin.number != next_origin_.number ||
      origin.offset != next_origin_.offset || last_ending_ == LineEnding::kNone) {
    return false;
  }
  // After a lone CR, an empty line's LF would be cut as the CR's.
  return !(last_ending_ == LineEnding::kCr && line.empty() && ending == LineEnding::kLf);
}

void Unit::Append(std::uint8_t prefix, std::string_view bytes_read, std::uint64_t count,
                  bool with_cr, const LineOrigin& origin, bool continues) {
  // Both the piece and the text can fail to grow, so the old length and whether a piece was pushed
  // are kept for undoing. The counts change after the last step that can throw.
  const std::size_t length = text.size();
  bool pushed = false;
  try {
    if (!continues) {
      pieces.push_back({.begin = length, .prefix = prefix, .origin = origin});
      pushed = true;
    }
    text += bytes_read;
  } catch (const std::bad_alloc&) {
    // Leave the unit as it was, so that its lines can still be written.
    text.resize(length);
    if (pushed) pieces.pop_back();
    throw;
  }
  pieces.back().lines += count;
  pieces.back().with_cr = pieces.back().with_cr || with_cr;
  lines += count;
  bytes = text.size();
}

void Unit::AddLine(std::uint8_t prefix, std::string_view line, LineEnding ending,
                   const LineOrigin& origin) {
  // A prefix forces a new piece, because UnitLines gives a prefix to the first line of a piece
  // alone.
  const bool continues = prefix == kNoPrefix && Continues(origin, line, ending);
  const std::string_view end = EndingBytes(ending);
  // Taken before Append(), so undoing a failed line break removes the line's text too. Append() is
  // passed a count of 0, so no line count has to be undone.
  const std::size_t length = text.size();
  // The line and its break, appended in two steps: undone together.
  Append(prefix, line, 0, false, origin, continues);
  try {
    text += end;
  } catch (const std::bad_alloc&) {
    text.resize(length);
    if (!continues) pieces.pop_back();
    bytes = text.size();
    throw;
  }
  pieces.back().lines += 1;
  pieces.back().with_cr =
      pieces.back().with_cr || ending == LineEnding::kCrLf || ending == LineEnding::kCr;
  ++lines;
  bytes = text.size();
  // A line "abc" with CRLF, number 4 at offset 10, makes the expected next line number 5 at offset
  // 15.
  next_origin_ = {.file = origin.file,
                  .number = origin.number + 1,
                  .offset = origin.offset + line.size() + end.size()};
  last_ending_ = ending;
}

// `lines_read` must not be empty, as its first and last bytes are read. Continues() looks only at
// whether the first line is empty, so the whole block can stand in for it unless it starts with
// LF.
void Unit::AddLines(std::string_view lines_read, std::uint64_t count, bool with_cr,
                    const LineOrigin& origin) {
  // The lines are as read, so they continue whatever they follow in the
  // file; a line break that the last lacks is found again when cut.
  const std::string_view first_line = lines_read.front() == '\n' ? "" : lines_read;
  const bool continues = Continues(origin, first_line, LineEnding::kLf);
  Append(kNoPrefix, lines_read, count, with_cr, origin, continues);
  const char last = lines_read.back();
  last_ending_ = last == '\n'   ? LineEnding::kLf
                 : last == '\r' ? LineEnding::kCr
                                : LineEnding::kNone;
  next_origin_ = {.file = origin.file,
                  .number = origin.number + count,
                  .offset = origin.offset + lines_read.size()};
}

bool UnitLines::Next(UnitLine& line) {
  const std::vector<Unit::Piece>& pieces = unit_.pieces;
  while (piece_ < pieces.size() && line_in_piece_ == pieces[piece_].lines) {
    ++piece_;
    line_in_piece_ = 0;
  }
  if (piece_ == pieces.size()) return false;
  const Unit::Piece& piece = pieces[piece_];
  if (line_in_piece_ == 0) {
    at_ = piece.begin;
    origin_ = piece.origin;
  }
  // Cutting stops at the next piece, so a piece ending in a lone CR is not joined with an LF that
  // opens the next: "a\r" and "\n" stay two lines.
  const std::size_t end = piece_ + 1 < pieces.size() ? pieces[piece_ + 1].begin : unit_.text.size();
  const std::size_t taken = CutLine(std::string_view(unit_.text).substr(at_, end - at_),
                                    piece.with_cr, line.text, line.ending);
  line.prefix = line_in_piece_ == 0 ? piece.prefix : std::uint8_t{kNoPrefix};
  line.origin = origin_;
  at_ += taken;
  origin_.number += 1;
  origin_.offset += taken;
  ++line_in_piece_;
  return true;
}

UnitPool::UnitPool(const ConversionOptions& options, std::uint64_t seed, Output& out,
                   unsigned workers)
    : options_(options), seed_(seed), out_(out) {
  try {
    // Each thread keeps a pointer to its SmallThread, so these must not move; a deque leaves its
    // elements in place as it grows. If a later thread fails to start, the pool runs with those it
    // has.
    for (unsigned i = 0; i < workers; ++i) threads_.emplace_back([this] { Work(); });
  } catch (const std::system_error&) {
    if (threads_.empty()) throw;
  } catch (const std::bad_alloc&) {
    if (threads_.empty()) throw;
  }
}

UnitPool::~UnitPool() { StopWorkers(); }

// Workers leave only when no slot is left to take, so queued units are still handled first. Once
// they are joined, the slots are changed without the lock. Each unit's own text stays for
// TakeUnwritten().
void UnitPool::StopWorkers() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  work_.notify_all();
  threads_.clear();  // joined, their stacks unmapped
  for (Slot& slot : slots_) slot.output = std::string();
}

void UnitPool::Add(Unit&& unit) {
  std::unique_lock lock(mutex_);
  // An empty queue admits a unit of any size, or one above the limit would wait forever.
  // Otherwise, with 3 MiB in flight, a 2 MiB unit waits for room under the 4 MiB limit. After
  // running out of memory nothing leaves the queue, so waiting would not end.
  written_.wait(lock, [&] {
    return slots_.empty() || in_flight_bytes_ + unit.bytes <= kMaxInFlightBytes || out_of_memory();
  });
  const std::size_t bytes = unit.bytes;
  slots_.emplace_back();  // on bad_alloc, `unit` is left as it was
  slots_.back().unit = std::move(unit);
  in_flight_bytes_ += bytes;
  lock.unlock();
  work_.notify_one();
}

void UnitPool::Drain() {
  std::unique_lock lock(mutex_);
  written_.wait(lock, [&] {
    return out_of_memory() ? std::ranges::all_of(slots_, &Slot::done) : slots_.empty();
  });
}

void UnitPool::Convert(Slot& slot) const {
  const Unit& unit = slot.unit;
  ConversionRun run(options_, seed_, unit.first_line);
  Utf8NfcLines source;
  std::string converted;
  std::string& output = slot.output;
  output.reserve(unit.text.size() +
                 unit.pieces.size() * PrefixBytes(kBreakBefore | kWithBom).size());
  UnitLines lines(unit);
  for (UnitLine line; lines.Next(line);) {
    const auto at = static_cast<std::size_t>(line.text.data() - unit.text.data());
    if (const std::size_t bad = source.Take(line.text, at, std::string_view(unit.text).substr(at));
        bad != Utf8NfcLines::kWellFormed) {
      // The line's origin plus the position within the line: a line at offset 100 with its bad
      // byte at 7 is reported at 107.
      slot.bad_line = line.origin;
      slot.bad_line->offset += bad;
      break;
    }
    output += PrefixBytes(line.prefix);
    run.ConvertLineUtf8(source.text(), converted);
    output += converted;
    output += EndingBytes(line.ending);
  }
  slot.words = run.WordCount();
  slot.unchanged = run.UnchangedCount();
}

void UnitPool::Work() {
  for (;;) {
    std::unique_lock lock(mutex_);
    work_.wait(lock, [&] { return stopping_ || taken_ < slots_.size(); });
    if (taken_ == slots_.size()) return;
    Slot& slot = slots_[taken_++];
    slot.failed = Failed();
    lock.unlock();

    // The slot is this thread's until it is done: Add() only appends.
    if (!slot.failed) {
      try {
        Convert(slot);
        slot.converted = true;
      } catch (const std::bad_alloc&) {
        // `converted` stays false while `failed` is false too; WriteInTurn() reads that pair as
        // out of memory when the slot reaches the front.
        slot.output = {};
      }
    }

    lock.lock();
    slot.done = true;
    WriteInTurn(lock);
    if (out_of_memory()) written_.notify_all();  // for Drain(), which waits for every slot
  }
}

void UnitPool::WriteInTurn(std::unique_lock<std::mutex>& lock) {
  // A worker that finds `writing_` set can leave its done slot behind: the writing thread checks
  // the front again under the lock before it stops.
  while (!writing_ && !slots_.empty() && slots_.front().done && !out_of_memory()) {
    Slot& slot = slots_.front();
    if (!slot.failed && !slot.converted) {
      // Kept, with every unit after it, for the caller.
      out_of_memory_.store(true, std::memory_order_relaxed);
      written_.notify_all();
      return;
    }
    if (slot.converted && !found_bad_line()) {
      // The lock is released during the write so that other workers and Add() go on. `writing_`
      // keeps other threads from removing this slot or writing out of order meanwhile.
      writing_ = true;
      lock.unlock();
      out_.Put(slot.output);
      lock.lock();
      writing_ = false;
      if (out_.error() == 0) {
        words_ += slot.words;
        unchanged_ += slot.unchanged;
      }
      // Recorded after the good lines before it are written; the units behind it then fail the
      // check above and are removed unwritten.
      if (slot.bad_line) {
        bad_line_ = slot.bad_line;
        found_bad_line_.store(true, std::memory_order_relaxed);
      }
    }
    in_flight_bytes_ -= slot.unit.bytes;
    slots_.pop_front();
    // `taken_` is an index from the front, so it shifts with the removal: with 2 of 3 slots taken,
    // removing one leaves 1 of 2, and the same slot is next.
    --taken_;
    written_.notify_all();
  }
}

}  // namespace zarnovel
