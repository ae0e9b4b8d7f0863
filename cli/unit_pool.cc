#include "cli/unit_pool.h"

#include <algorithm>
#include <new>
#include <system_error>

#include "engine/conversion.h"
#include "text/utf8_nfc.h"

namespace zarnovel {

std::string_view PrefixBytes(std::uint8_t prefix) {
  // Every prefix is a piece of the longest one.
  constexpr std::string_view kBoth = "\n\xEF\xBB\xBF";
  static_assert(kBoth.substr(1) == kBom);
  const std::size_t begin = (prefix & kBreakBefore) ? 0 : 1;
  const std::size_t end = (prefix & kWithBom) ? kBoth.size() : 1;
  return kBoth.substr(begin, end - begin);
}

void Unit::AddLine(std::uint8_t prefix, std::string_view line, LineEnding ending,
                   const LineOrigin& origin) {
  const std::size_t lines = size(), length = text.size();
  try {
    text += line;
    ends.push_back(text.size());
    endings.push_back(ending);
    prefixes.push_back(prefix);
    origins.push_back(origin);
  } catch (const std::bad_alloc&) {
    // Leave the unit as it was, so that its lines can still be written.
    text.resize(length);
    ends.resize(lines);
    endings.resize(lines);
    prefixes.resize(lines);
    origins.resize(lines);
    throw;
  }
  bytes += line.size();
}

std::string_view Unit::Line(std::size_t i) const {
  const std::size_t begin = i == 0 ? 0 : ends[i - 1];
  return std::string_view(text).substr(begin, ends[i] - begin);
}

UnitPool::UnitPool(const ConversionOptions& options, std::uint64_t seed, Output& out,
                   unsigned workers)
    : options_(options), seed_(seed), out_(out) {
  threads_.reserve(workers);
  try {
    for (unsigned i = 0; i < workers; ++i) threads_.emplace_back([this] { Work(); });
  } catch (const std::system_error&) {
    if (threads_.empty()) throw;
  } catch (const std::bad_alloc&) {
    if (threads_.empty()) throw;
  }
}

UnitPool::~UnitPool() { StopWorkers(); }

void UnitPool::StopWorkers() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  work_.notify_all();
  for (auto& thread : threads_) thread.join();
  threads_.clear();
  for (Slot& slot : slots_) slot.output = std::string();
}

void UnitPool::Add(Unit&& unit) {
  std::unique_lock lock(mutex_);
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
  Utf8NfcLine source;
  std::string converted;
  std::string& output = slot.output;
  output.reserve(unit.text.size() + unit.size());
  for (std::size_t i = 0; i < unit.size(); ++i) {
    if (const auto bad = source.Take(unit.Line(i))) {
      slot.bad_line = unit.origins[i];
      slot.bad_line->offset += *bad;
      break;
    }
    output += PrefixBytes(unit.prefixes[i]);
    run.ConvertLineUtf8(source.text(), converted);
    output += converted;
    output += EndingBytes(unit.endings[i]);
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
  while (!writing_ && !slots_.empty() && slots_.front().done && !out_of_memory()) {
    Slot& slot = slots_.front();
    if (!slot.failed && !slot.converted) {
      // Kept, with every unit after it, for the caller.
      out_of_memory_.store(true, std::memory_order_relaxed);
      written_.notify_all();
      return;
    }
    if (slot.converted && !found_bad_line()) {
      writing_ = true;
      lock.unlock();
      out_.Put(slot.output);
      lock.lock();
      writing_ = false;
      if (out_.error() == 0) {
        words_ += slot.words;
        unchanged_ += slot.unchanged;
      }
      if (slot.bad_line) {
        bad_line_ = slot.bad_line;
        found_bad_line_.store(true, std::memory_order_relaxed);
      }
    }
    in_flight_bytes_ -= slot.unit.bytes;
    slots_.pop_front();
    --taken_;
    written_.notify_all();
  }
}

}  // namespace zarnovel
