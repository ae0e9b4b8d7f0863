#include "cli/unit_pool.h"

#include <new>
#include <system_error>

#include "engine/conversion.h"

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
                   std::size_t line_bytes) {
  const std::size_t lines = size(), length = text.size();
  try {
    text += line;
    ends.push_back(text.size());
    endings.push_back(ending);
    prefixes.push_back(prefix);
  } catch (const std::bad_alloc&) {
    // Leave the unit as it was, so that its lines can still be written.
    text.resize(length);
    ends.resize(lines);
    endings.resize(lines);
    prefixes.resize(lines);
    throw;
  }
  bytes += line_bytes;
}

std::string_view Unit::Line(std::size_t i) const {
  const std::size_t begin = i == 0 ? 0 : ends[i - 1];
  return std::string_view(text).substr(begin, ends[i] - begin);
}

UnitPool::UnitPool(bool with_exceptions, std::uint64_t seed, Output& out, unsigned workers)
    : with_exceptions_(with_exceptions), seed_(seed), out_(out) {
  try {
    for (unsigned i = 0; i < workers; ++i) threads_.emplace_back([this] { Work(); });
  } catch (const std::system_error&) {
    if (threads_.empty()) throw;
  }
}

UnitPool::~UnitPool() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  work_.notify_all();
  for (auto& thread : threads_) thread.join();
}

void UnitPool::Add(Unit&& unit) {
  std::unique_lock lock(mutex_);
  written_.wait(lock, [&] {
    return slots_.empty() || in_flight_bytes_ + unit.bytes <= kMaxInFlightBytes;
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
  written_.wait(lock, [&] { return slots_.empty(); });
}

std::string UnitPool::Convert(const Unit& unit, std::uint64_t& words,
                              std::uint64_t& unchanged) const {
  ConversionRun run(with_exceptions_, seed_, unit.first_line);
  std::string converted;
  std::string output;
  for (std::size_t i = 0; i < unit.size(); ++i) {
    output += PrefixBytes(unit.prefixes[i]);
    run.ConvertLineUtf8(unit.Line(i), converted);
    output += converted;
    output += EndingBytes(unit.endings[i]);
  }
  words = run.WordCount();
  unchanged = run.UnchangedCount();
  return output;
}

void UnitPool::Work() {
  for (;;) {
    std::unique_lock lock(mutex_);
    work_.wait(lock, [&] { return stopping_ || taken_ < slots_.size(); });
    if (taken_ == slots_.size()) return;
    Slot& slot = slots_[taken_++];
    slot.failed = out_of_memory() || out_.error() != 0;
    lock.unlock();

    // The slot is this thread's until it is done: Add() only appends.
    if (!slot.failed) {
      try {
        slot.output = Convert(slot.unit, slot.words, slot.unchanged);
        slot.converted = true;
      } catch (const std::bad_alloc&) {
      }
    }

    lock.lock();
    slot.done = true;
    WriteInTurn(lock);
  }
}

void UnitPool::WriteInTurn(std::unique_lock<std::mutex>& lock) {
  while (!writing_ && !slots_.empty() && slots_.front().done) {
    Slot& slot = slots_.front();
    if (slot.converted && !out_of_memory()) {
      writing_ = true;
      lock.unlock();
      out_.Put(slot.output);
      lock.lock();
      writing_ = false;
      if (out_.error() == 0) {
        words_ += slot.words;
        unchanged_ += slot.unchanged;
      }
    } else if (!slot.failed && !slot.converted) {
      out_of_memory_.store(true, std::memory_order_relaxed);
    }
    in_flight_bytes_ -= slot.unit.bytes;
    slots_.pop_front();
    --taken_;
    written_.notify_all();
  }
}

}  // namespace zarnovel
