#include "cli/unit_pool.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

#include "cli/test_support.h"
#include "engine/conversion.h"
#include "text/utf8_nfc.h"

namespace zarnovel {
namespace {

using testing::Contents;

constexpr std::uint64_t kSeed = 42;

struct Line {
  std::u32string text;
  LineEnding ending;
  std::uint8_t prefix;
};

// Lines of the run: a first unit much slower to convert than those after
// it, so that later units are ready first and must wait for their turn.
std::vector<Line> Lines(std::size_t count) {
  const std::u32string words[] = {U"Gehirn",      U"liest",     U"anders,",
                                  U"Stra\u00DFe", U"(Zeit)",    U"Berlin",
                                  U"1234",        U"unterwegs", U"\U0001F600abc\U0001F600"};
  std::vector<Line> lines;
  for (std::size_t i = 0; i < count; ++i) {
    std::u32string text;
    const std::size_t length = i < ConversionRun::kLinesPerSeed ? 200 : i % 9;
    for (std::size_t w = 0; w < length; ++w) text += words[(i + w) % std::size(words)] + U" ";
    const std::uint8_t prefix = i == 0 ? kWithBom : i == 300 ? kBreakBefore | kWithBom : kNoPrefix;
    lines.push_back({text, i % 3 == 0 ? LineEnding::kCrLf : LineEnding::kLf, prefix});
  }
  return lines;
}

// What one run over all lines writes, with each prefix: the break, then the
// mark; converted as code points, while the pool converts UTF-8.
std::string OneRun(const std::vector<Line>& lines, const ConversionOptions& options,
                   std::uint64_t& words, std::uint64_t& unchanged) {
  ConversionRun run(options, kSeed);
  std::string out;
  std::u32string converted;
  for (const Line& line : lines) {
    if (line.prefix & kBreakBefore) out += "\n";
    if (line.prefix & kWithBom) out += kUtf8Mark;
    run.ConvertLine(line.text, converted);
    AppendUtf8(converted, out);
    out += EndingBytes(line.ending);
  }
  words = run.WordCount();
  unchanged = run.UnchangedCount();
  return out;
}

// Adds the lines in units of `unit_lines`, the last one shorter; line i says
// it stands at offset 1000 * i of its file. The line `bad`, if any, is sent
// as bytes that are not UTF-8.
void AddUnits(UnitPool& pool, const std::vector<Line>& lines, std::size_t unit_lines,
              std::size_t bad = SIZE_MAX) {
  Unit unit;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (unit.empty()) unit.first_line = i;
    std::string utf8 = i == bad ? "ab\xFF" : "";
    AppendUtf8(lines[i].text, utf8);
    unit.AddLine(lines[i].prefix, utf8, lines[i].ending,
                 LineOrigin{.file = 3, .number = i + 1, .offset = 1000 * i});
    if (unit.size() == unit_lines || i + 1 == lines.size()) {
      pool.Add(std::move(unit));
      unit = Unit{};
    }
  }
}

TEST(UnitPoolTest, WritesUnitsInOrderAsOneRunWould) {
  const std::vector<Line> lines = Lines(10 * ConversionRun::kLinesPerSeed + 17);
  for (const auto mode :
       {ConversionOptions::Mode::kWithExceptions, ConversionOptions::Mode::kWithoutExceptions}) {
    ConversionOptions options;
    options.mode = mode;
    std::uint64_t words = 0, unchanged = 0;
    const std::string expected = OneRun(lines, options, words, unchanged);
    for (const unsigned workers : {1u, 2u, 4u}) {
      for (const std::size_t unit_lines :
           {ConversionRun::kLinesPerSeed, 3 * ConversionRun::kLinesPerSeed}) {
        SCOPED_TRACE(::testing::Message() << "workers " << workers << ", units of " << unit_lines
                                          << " lines, with exceptions "
                                          << (mode == ConversionOptions::Mode::kWithExceptions));
        const int fd = ::memfd_create("units", MFD_CLOEXEC);
        ASSERT_GE(fd, 0);
        Output out(fd);
        UnitPool pool(options, kSeed, out, workers);
        AddUnits(pool, lines, unit_lines);
        pool.Drain();
        out.Flush();
        EXPECT_TRUE(Contents(fd) == expected) << "the output differs from one run";
        EXPECT_EQ(pool.words(), words);
        EXPECT_EQ(pool.unchanged(), unchanged);
        EXPECT_FALSE(pool.out_of_memory());
        ::close(fd);
      }
    }
  }
}

// A line that is not UTF-8 ends the output after the lines before it, in
// the middle of its unit, and is told with its origin and the bad byte's
// offset; the units after it are dropped.
TEST(UnitPoolTest, ABadLineEndsTheOutputBeforeItAndIsToldWhereItIs) {
  const std::vector<Line> lines = Lines(12 * ConversionRun::kLinesPerSeed);
  constexpr std::size_t kBad = 5 * ConversionRun::kLinesPerSeed + 7;
  std::uint64_t words = 0, unchanged = 0;
  const std::vector<Line> before(lines.begin(), lines.begin() + kBad);
  const std::string expected = OneRun(before, {}, words, unchanged);
  for (const unsigned workers : {1u, 4u}) {
    SCOPED_TRACE(::testing::Message() << workers << " workers");
    const int fd = ::memfd_create("units", MFD_CLOEXEC);
    ASSERT_GE(fd, 0);
    Output out(fd);
    UnitPool pool({}, kSeed, out, workers);
    AddUnits(pool, lines, ConversionRun::kLinesPerSeed, kBad);
    pool.Drain();
    out.Flush();
    EXPECT_TRUE(Contents(fd) == expected) << "not exactly the lines before the bad one";
    ASSERT_TRUE(pool.found_bad_line());
    ASSERT_TRUE(pool.bad_line().has_value());
    EXPECT_EQ(pool.bad_line()->file, 3u);
    EXPECT_EQ(pool.bad_line()->number, kBad + 1);
    EXPECT_EQ(pool.bad_line()->offset, 1000 * kBad + 2);
    EXPECT_FALSE(pool.out_of_memory());
    ::close(fd);
  }
}

// After a failed write the queued units are dropped; Drain() and the
// destructor still return, with the error kept for the caller.
TEST(UnitPoolTest, AfterAWriteErrorDropsTheRestAndStillEnds) {
  const std::vector<Line> lines = Lines(20 * ConversionRun::kLinesPerSeed);
  for (const unsigned workers : {1u, 4u}) {
    const int fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    Output out(fd);
    {
      UnitPool pool({}, kSeed, out, workers);
      AddUnits(pool, lines, ConversionRun::kLinesPerSeed);
      pool.Drain();
      EXPECT_EQ(pool.words(), 0u) << workers << " workers: nothing was written";
    }
    EXPECT_EQ(out.error(), ENOSPC) << workers << " workers";
    ::close(fd);
  }
}

}  // namespace
}  // namespace zarnovel
