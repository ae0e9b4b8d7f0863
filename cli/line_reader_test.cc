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

std::vector<Line> ReadAll(const std::string& data) {
  const std::string path = ::testing::TempDir() + "line_reader_input";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(data.data(), 1, data.size(), f);
  std::fclose(f);
  const int fd = ::open(path.c_str(), O_RDONLY);
  LineReader reader(fd);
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

}  // namespace
}  // namespace zarnovel
