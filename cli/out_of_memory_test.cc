// The filter and its pool when memory runs out at any one allocation: this
// test binary replaces the global operator new with one that can be told to
// fail the n-th allocation from now on, on whichever thread makes it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "cli/filter.h"
#include "cli/input_file.h"
#include "cli/test_support.h"
#include "cli/unit_pool.h"
#include "engine/conversion.h"

namespace {

// Allocations until the one that fails; 0: none fails.
std::atomic<long> allocations_left = 0;
// Allocations made while counting.
std::atomic<long> allocations_counted = 0;
std::atomic<bool> counting = false;

}  // namespace

void* operator new(std::size_t size) {
  if (counting.load(std::memory_order_relaxed)) {
    allocations_counted.fetch_add(1, std::memory_order_relaxed);
  }
  if (allocations_left.load(std::memory_order_relaxed) > 0 &&
      allocations_left.fetch_sub(1, std::memory_order_relaxed) == 1) {
    throw std::bad_alloc();
  }
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
// Not inlined, so that the compiler does not take a free() of what it knows
// as operator new's memory for a mismatch.
[[gnu::noinline]] void operator delete(void* memory) noexcept { std::free(memory); }
[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace zarnovel::testing {
namespace {

// Makes the n-th allocation from now on fail, and the ones after it
// succeed; with 0, starts counting them instead.
void Arm(long n) {
  allocations_counted = 0;
  counting = n == 0;
  allocations_left = n;
}

// Ends what Arm() started: returns the allocations counted.
long Disarm() {
  allocations_left = 0;
  counting = false;
  return allocations_counted;
}

struct Result {
  int status = -1;
  std::string out, messages;
};

// A run of the filter over `file`, whose n-th allocation fails (see Arm());
// `allocations` gets the count.
Result Filter(const std::string& file, unsigned workers, long n = -1, long* allocations = nullptr) {
  FilterOptions options;
  options.seed = 5;
  options.workers = workers;
  options.files = {file};
  const int out = ::memfd_create("filter_out", MFD_CLOEXEC);
  std::FILE* messages = std::tmpfile();
  Result run;
  if (n >= 0) Arm(n);
  run.status = RunFilter(options, {out, messages});
  const long counted = Disarm();
  if (allocations) *allocations = counted;
  std::fflush(messages);
  run.out = Contents(out);
  run.messages = Contents(::fileno(messages));
  ::close(out);
  std::fclose(messages);
  return run;
}

// Lines of several units for the pool, of a few words each.
std::string Text() {
  const std::vector<std::string> words = {"Das", "Gehirn", "liest", "anders,", "Zeitung.", "1234"};
  std::string text;
  for (std::size_t line = 0; line < 5 * 16 * ConversionRun::kLinesPerSeed; ++line) {
    for (std::size_t w = 0; w < line % 5; ++w) text += words[(line + w) % words.size()] + " ";
    text += "\n";
  }
  return text;
}

// Whatever allocation fails, the run either gives the whole output, quietly,
// or stops with the output exactly the lines before one, which the message
// names; never a gap, never half a line. Fewer workers go on where one
// worker lacks memory, and so does the run when reading lacks it.
TEST(OutOfMemoryTest, TheOutputIsWholeLinesUpToTheLineTheMessageNames) {
  const std::string file = WriteFile("text", Text());
  const std::string name = DisplayName(file);
  for (const unsigned workers : {1u, 2u, 4u, 8u}) {
    SCOPED_TRACE(::testing::Message() << workers << " workers");
    const Result full = Filter(file, 1);
    ASSERT_EQ(full.status, 0);
    long allocations = 0;
    Filter(file, workers, 0, &allocations);
    long stopped = 0;
    // The count varies a little from run to run with the threads' timing.
    for (long n = 1; n <= allocations + allocations / 10; ++n) {
      const Result run = Filter(file, workers, n);
      SCOPED_TRACE(::testing::Message() << "allocation " << n << " fails");
      if (run.status == 0) {
        ASSERT_TRUE(run.out == full.out) << "not the whole output";
        ASSERT_EQ(run.messages, "");
        continue;
      }
      ++stopped;
      ASSERT_EQ(run.status, 1);
      ASSERT_TRUE(full.out.starts_with(run.out)) << "not a prefix of the output";
      ASSERT_TRUE(run.out.empty() || run.out.back() == '\n') << "half a line";
      const auto lines = std::count(run.out.begin(), run.out.end(), '\n');
      ASSERT_EQ(run.messages, "zarnovel-cli: " + name + ": Zeile " + std::to_string(lines + 1) +
                                  ": zu wenig Arbeitsspeicher\n");
      // Workers give way to this thread wherever one of them, the reader
      // or the pool lacks memory: only setting up the run can fail.
      if (workers > 1) {
        ASSERT_EQ(lines, 0) << "stopped where one worker goes on";
      }
    }
    EXPECT_GT(stopped, 0) << "no allocation made the run stop";
  }
}

// What the pool writes and the units it hands back are the whole run:
// writing stops just before the first unit that ran out of memory.
TEST(OutOfMemoryTest, ThePoolKeepsTheUnitsAfterOneWithoutMemory) {
  constexpr std::uint64_t kSeed = 3;
  std::vector<Unit> units(12);
  const std::string text = Text();
  std::size_t line = 0;
  for (std::size_t begin = 0, end; (end = text.find('\n', begin)) != std::string::npos;
       begin = end + 1, ++line) {
    Unit& unit = units[line / ConversionRun::kLinesPerSeed % units.size()];
    if (line >= units.size() * ConversionRun::kLinesPerSeed) break;
    if (unit.empty()) unit.first_line = line;
    unit.AddLine(kNoPrefix, std::string_view(text).substr(begin, end - begin), LineEnding::kLf,
                 {.number = line + 1});
  }
  // One run over all lines, unit by unit, as the caller would convert them.
  const auto convert = [&](std::size_t from) {
    std::string out, converted;
    for (std::size_t u = from; u < units.size(); ++u) {
      ConversionRun run(ConversionOptions{}, kSeed, units[u].first_line);
      UnitLines lines(units[u]);
      for (UnitLine line; lines.Next(line);) {
        run.ConvertLineUtf8(line.text, converted);
        out += converted + "\n";
      }
    }
    return out;
  };
  const std::string whole = convert(0);
  for (const unsigned workers : {1u, 4u}) {
    long allocations = 0;
    // False when memory ran out outside the pool's work: in the test's own
    // copies, or before a thread could start.
    const auto run_pool = [&](long n, std::string& written, std::string& rest,
                              bool& short_of_memory) {
      const int fd = ::memfd_create("units", MFD_CLOEXEC);
      Arm(n);
      try {
        Output out(fd);
        UnitPool pool(ConversionOptions{}, kSeed, out, workers);
        for (const Unit& unit : units) {
          Unit copy = unit;
          try {
            pool.Add(std::move(copy));
          } catch (const std::bad_alloc&) {
            pool.Add(std::move(copy));  // left as it was
          }
        }
        pool.Drain();
        if (const long counted = Disarm(); n == 0) allocations = counted;
        out.Flush();
        short_of_memory = pool.out_of_memory();
        if (short_of_memory) pool.StopWorkers();
        if (pool.unwritten() > 0) {
          const std::size_t first = static_cast<std::size_t>(pool.TakeUnwritten(0).first_line /
                                                             ConversionRun::kLinesPerSeed);
          rest = convert(first);
        }
      } catch (const std::bad_alloc&) {
        Disarm();
        ::close(fd);
        return false;
      }
      written = Contents(fd);
      ::close(fd);
      return true;
    };
    std::string written, rest;
    bool short_of_memory = false;
    run_pool(0, written, rest, short_of_memory);
    for (long n = 1; n <= allocations; ++n) {
      SCOPED_TRACE(::testing::Message() << workers << " workers, allocation " << n << " fails");
      written.clear();
      rest.clear();
      if (!run_pool(n, written, rest, short_of_memory)) continue;
      EXPECT_EQ(short_of_memory, !rest.empty());
      EXPECT_TRUE(written + rest == whole) << written.size() << " bytes written";
    }
  }
}

}  // namespace
}  // namespace zarnovel::testing
