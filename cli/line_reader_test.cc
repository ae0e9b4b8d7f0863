#include "cli/line_reader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace zarnovel {
namespace {

struct Line {
  std::string text;
  LineEnding ending;
  std::uint64_t offset;
  bool operator==(const Line&) const = default;
};

// A file of its own per process: the tests may run side by side.
int OpenFileOf(const std::string& data) {
  const std::string path = ::testing::TempDir() + "line_reader_input." + std::to_string(::getpid());
  std::FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(data.data(), 1, data.size(), f);
  std::fclose(f);
  return ::open(path.c_str(), O_RDONLY);
}

std::vector<Line> ReadAll(const std::string& data) {
  const int fd = OpenFileOf(data);
  // A regular file is read ahead at full speed: it never makes anyone wait.
  LineReader reader(fd, [] {
    ADD_FAILURE() << "waiting on a regular file";
    return true;
  });
  std::vector<Line> lines;
  std::string_view line;
  LineEnding ending;
  while (reader.Next(line, ending))
    lines.push_back({std::string(line), ending, reader.line_offset()});
  EXPECT_EQ(reader.error(), 0);
  ::close(fd);
  return lines;
}

TEST(LineReaderTest, SplitsAtLfCrLfAndLoneCrKeepingEachEnding) {
  using enum LineEnding;
  const std::string chunk_edge(65535, 'x');  // a CRLF split across two reads
  const struct {
    std::string input;
    std::vector<Line> expected;
  } cases[] = {
      {"", {}},
      {"a", {{"a", kNone, 0}}},
      {"a\n", {{"a", kLf, 0}}},
      {"\n\n", {{"", kLf, 0}, {"", kLf, 1}}},
      {"ab\r\ncd\ref\n", {{"ab", kCrLf, 0}, {"cd", kCr, 4}, {"ef", kLf, 7}}},
      {"a\r", {{"a", kCr, 0}}},
      {"a\r\r\n", {{"a", kCr, 0}, {"", kCrLf, 2}}},
      {std::string("a\0b\n", 4), {{std::string("a\0b", 3), kLf, 0}}},
      {chunk_edge + "\r\ny", {{chunk_edge, kCrLf, 0}, {"y", kNone, 65537}}},
      {chunk_edge + "\r", {{chunk_edge, kCr, 0}}},
      {std::string(300000, 'z') + "\nq",
       {{std::string(300000, 'z'), kLf, 0}, {"q", kNone, 300001}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadAll(c.input), c.expected)
        << "input of " << c.input.size() << " bytes: " << c.input.substr(0, 20);
  }
}

// Lines read many at a time and cut again are exactly the lines Next()
// returns, each block within its limits.
TEST(LineReaderTest, NextLinesGivesWholeLinesThatCutAsNextReadsThem) {
  std::string short_lines;  // across the pieces in which breaks are counted
  for (int i = 0; i < 3000; ++i) short_lines += std::string(i % 37, 'a') + "\n";
  std::string crlf_at_edges;  // a CRLF split at every boundary of a count
  for (int i = 0; i < 40; ++i) crlf_at_edges += std::string(255 + i % 3, 'b') + "\r\n";
  const std::string inputs[] = {
      "",
      "a",
      "a\n\nb",
      "ab\r\ncd\ref\n",
      "a\r\r\n\r",
      short_lines,
      short_lines + "\r" + short_lines,
      crlf_at_edges + short_lines + crlf_at_edges + "z",
      std::string(65535, 'x') + "\r\ny\n",
      std::string(300000, 'z') + "\nq\n" + short_lines,
  };
  const struct {
    std::uint64_t max_lines;
    std::size_t max_bytes;
  } limits[] = {{1, 1 << 20}, {3, 1 << 20}, {256, 1 << 20}, {256, 1000}, {100000, 0}};
  for (const std::string& input : inputs) {
    const std::vector<Line> expected = ReadAll(input);
    for (const auto& limit : limits) {
      SCOPED_TRACE(::testing::Message()
                   << "input of " << input.size() << " bytes: " << input.substr(0, 20)
                   << ", at most " << limit.max_lines << " lines, " << limit.max_bytes << " bytes");
      const int fd = OpenFileOf(input);
      LineReader reader(fd);
      std::vector<Line> lines;
      std::string_view block;
      std::uint64_t count;
      bool with_cr;
      while (reader.NextLines(limit.max_lines, limit.max_bytes, block, count, with_cr)) {
        ASSERT_GE(count, 1u);
        ASSERT_LE(count, limit.max_lines);
        if (count > 1) {
          ASSERT_LE(block.size(), limit.max_bytes);
        }
        if (!with_cr) {
          ASSERT_EQ(block.find('\r'), std::string_view::npos);
        }
        std::uint64_t offset = reader.line_offset();
        for (std::uint64_t i = 0; i < count; ++i) {
          ASSERT_FALSE(block.empty()) << "fewer lines than counted";
          std::string_view line;
          LineEnding ending;
          const std::size_t taken = CutLine(block, with_cr, line, ending);
          lines.push_back({std::string(line), ending, offset});
          block.remove_prefix(taken);
          offset += taken;
        }
        ASSERT_TRUE(block.empty()) << "more lines than counted";
      }
      EXPECT_EQ(reader.error(), 0);
      EXPECT_TRUE(lines == expected) << lines.size() << " lines, not " << expected.size();
      ::close(fd);
    }
  }
}

// The lines already buffered, taken at once between single lines and cut
// again, are exactly the lines Next() returns, at the same offsets.
TEST(LineReaderTest, NextBufferedTakesTheBufferedLinesAsNextReadsThem) {
  std::string short_lines;  // many reads' worth
  for (int i = 0; i < 6000; ++i) short_lines += std::string(i % 37, 'a') + "\n";
  const std::string inputs[] = {
      "",
      "a",
      "a\n\nb",
      "ab\r\ncd\ref\n",
      "a\r\r\n\r",
      short_lines,
      short_lines + "\r" + short_lines + "z",
      std::string(65535, 'x') + "\r\ny\n" + short_lines,
      std::string(300000, 'z') + "\nq\n" + short_lines,
  };
  for (const std::string& input : inputs) {
    SCOPED_TRACE(::testing::Message() << "input of " << input.size() << " bytes");
    const int fd = OpenFileOf(input);
    LineReader reader(fd);
    std::vector<Line> lines;
    std::string_view block;
    bool with_cr;
    for (;;) {
      if (reader.NextBuffered(block, with_cr)) {
        ASSERT_EQ(block.back(), '\n');
        ASSERT_TRUE(reader.Ahead().starts_with(block));
        if (!with_cr) {
          ASSERT_EQ(block.find('\r'), std::string_view::npos);
        }
        for (std::uint64_t offset = reader.line_offset(); !block.empty();) {
          std::string_view line;
          LineEnding ending;
          const std::size_t taken = CutLine(block, with_cr, line, ending);
          lines.push_back({std::string(line), ending, offset});
          block.remove_prefix(taken);
          offset += taken;
        }
        continue;
      }
      std::string_view line;
      LineEnding ending;
      if (!reader.Next(line, ending)) break;
      ASSERT_TRUE(reader.Ahead().starts_with(line));
      lines.push_back({std::string(line), ending, reader.line_offset()});
    }
    EXPECT_EQ(reader.error(), 0);
    EXPECT_TRUE(lines == ReadAll(input)) << lines.size() << " lines";
    ::close(fd);
  }
}

// On a pipe, each line is returned once its ending is in, without reading on:
// every Next() below would block for good if it read further than that.
TEST(LineReaderTest, OnAPipeReturnsEachLineAsSoonAsItsEndingArrives) {
  using enum LineEnding;
  const struct Step {
    std::string written;  // what arrives before Next() is called
    Line expected;
    bool lf_after_cr;  // TakeLfAfterCr() after that line
  } steps[] = {
      {"ab\n", {"ab", kLf, 0}, false},
      {"cd\r", {"cd", kCr, 3}, false},  // a lone CR, for now
      {"\nef\r\n", {"ef", kCrLf, 7}, true},
      {"\r", {"", kCr, 11}, false},
  };
  int pipe_fds[2];
  ASSERT_EQ(::pipe(pipe_fds), 0);
  LineReader reader(pipe_fds[0]);
  std::string_view line;
  LineEnding ending;
  for (const Step& step : steps) {
    ASSERT_EQ(::write(pipe_fds[1], step.written.data(), step.written.size()),
              static_cast<ssize_t>(step.written.size()));
    // Nothing is taken that has not come in yet.
    std::string_view lines;
    bool with_cr;
    EXPECT_FALSE(reader.NextBuffered(lines, with_cr)) << step.written;
    ASSERT_TRUE(reader.Next(line, ending)) << step.written;
    EXPECT_EQ((Line{std::string(line), ending, reader.line_offset()}), step.expected)
        << step.written;
    EXPECT_EQ(reader.TakeLfAfterCr(), step.lf_after_cr) << step.written;
  }
  ::close(pipe_fds[1]);
  EXPECT_FALSE(reader.Next(line, ending));
  EXPECT_FALSE(reader.TakeLfAfterCr());
  EXPECT_EQ(reader.error(), 0);
  ::close(pipe_fds[0]);
}

// Before a read that would wait, the reader asks; "no" ends the input there,
// with the line that had begun left unread.
TEST(LineReaderTest, AsksBeforeWaitingAndStopsWhenTold) {
  int pipe_fds[2];
  ASSERT_EQ(::pipe(pipe_fds), 0);
  ASSERT_EQ(::write(pipe_fds[1], "ja\nnein", 7), 7);
  int asked = 0;
  bool go_on = true;
  LineReader reader(pipe_fds[0], [&] {
    ++asked;
    return go_on;
  });
  std::string_view line;
  LineEnding ending;
  ASSERT_TRUE(reader.Next(line, ending));
  EXPECT_EQ(line, "ja");
  EXPECT_EQ(asked, 0) << "the input was there: no need to ask";
  go_on = false;
  EXPECT_FALSE(reader.Next(line, ending));
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(reader.error(), 0);
  EXPECT_FALSE(reader.Next(line, ending)) << "stays stopped";
  EXPECT_EQ(asked, 1);
  ::close(pipe_fds[0]);
  ::close(pipe_fds[1]);
}

}  // namespace
}  // namespace zarnovel
