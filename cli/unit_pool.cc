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
  changed_.notify_all();
  for (auto& thread : threads_) thread.join();
}

void UnitPool::Add(Unit&& unit) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] {
    return written_ == queued_ || in_flight_bytes_ + unit.bytes <= kMaxInFlightBytes;
  });
  const std::size_t bytes = unit.bytes;
  queue_.emplace_back(queued_, std::move(unit));  // on bad_alloc, `unit` is left as it was
  ++queued_;
  in_flight_bytes_ += bytes;
  changed_.notify_all();
}

void UnitPool::Drain() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return written_ == queued_; });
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
    changed_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) return;
    const std::uint64_t number = queue_.front().first;
    const Unit unit = std::move(queue_.front().second);
    queue_.pop_front();
    const bool failed = out_of_memory() || out_.error() != 0;
    lock.unlock();

    std::string output;
    std::uint64_t words = 0, unchanged = 0;
    bool converted = false;
    if (!failed) {
      try {
        output = Convert(unit, words, unchanged);
        converted = true;
      } catch (const std::bad_alloc&) {
      }
    }

    lock.lock();
    changed_.wait(lock, [&] { return written_ == number; });
    // Only the unit whose turn it is writes, so the lock need not be held.
    if (converted && !out_of_memory()) {
      lock.unlock();
      out_.Put(output);
      lock.lock();
      if (out_.error() == 0) {
        words_ += words;
        unchanged_ += unchanged;
      }
    } else if (!failed && !converted) {
      out_of_memory_.store(true, std::memory_order_relaxed);
    }
    in_flight_bytes_ -= unit.bytes;
    ++written_;
    changed_.notify_all();
  }
}

}  // namespace zarnovel
