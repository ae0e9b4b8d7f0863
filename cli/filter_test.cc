#include "cli/filter.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <future>
#include <string>
#include <utility>
#include <vector>

#include "cli/test_support.h"
#include "engine/conversion.h"
#include "text/utf8_nfc.h"

namespace zarnovel::testing {
namespace {

constexpr std::uint64_t kSeed = 7;

// Everything written to a temporary stream.
std::string Messages(std::FILE* messages) {
  std::fflush(messages);
  return Contents(::fileno(messages));
}

struct Result {
  int status = -1;
  std::string out, messages;
};

Result RunToMemory(const FilterOptions& options) {
  const int out = ::memfd_create("filter_out", MFD_CLOEXEC);
  std::FILE* messages = std::tmpfile();
  Result run;
  run.status = RunFilter(options, {out, messages});
  run.out = Contents(out);
  run.messages = Messages(messages);
  ::close(out);
  std::fclose(messages);
  return run;
}

// A seeded run over `files`, with statistics, on `workers`.
FilterOptions Seeded(std::vector<std::string> files, unsigned workers) {
  FilterOptions options;
  options.seed = kSeed;
  options.statistics = true;
  options.workers = workers;
  options.files = std::move(files);
  return options;
}

// Lines of many units, one too long for a unit, some that are blank.
std::vector<std::string> Lines(std::size_t count, std::size_t long_line) {
  const std::vector<std::string> words = {"Das",
                                          "Gehirn",
                                          "liest",
                                          "anders,",
                                          "Wort",
                                          "(Zeit)",
                                          "Gr\xC3\xBC\xC3\x9F"
                                          "e",
                                          "Berlin",
                                          "1234",
                                          "unterwegs",
                                          "Zeitung."};
  std::vector<std::string> lines(count);
  for (std::size_t i = 0; i < count; ++i) {
    for (std::size_t w = 0; w < i % 13; ++w) lines[i] += words[(i * 7 + w) % words.size()] + " ";
  }
  lines[long_line] = std::string(3 << 20, 'x') + " " + lines[long_line];
  return lines;
}

// Converts the lines of both files as one run, as the filter promises: the
// mark kept in front, the first file's last line given its break.
std::string OneRun(const std::vector<std::string>& first, const std::vector<std::string>& second,
                   std::string& statistics) {
  ConversionRun run({}, kSeed);
  std::string out = "\xEF\xBB\xBF";
  std::u32string source, converted;
  for (const auto* lines : {&first, &second}) {
    for (std::size_t i = 0; i < lines->size(); ++i) {
      DecodeUtf8Nfc((*lines)[i], source);
      run.ConvertLine(source, converted);
      AppendUtf8(converted, out);
      const bool last_of_first = lines == &first && i + 1 == lines->size();
      out += i % 3 == 0 && !last_of_first ? "\r\n" : "\n";
    }
  }
  AppendUtf8(SharedStatusLine(run.WordCount(), run.UnchangedCount()), statistics);
  statistics += "\n";
  return out;
}

std::string Joined(const std::vector<std::string>& lines, bool final_break) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    text += lines[i];
    if (final_break || i + 1 < lines.size()) text += i % 3 == 0 ? "\r\n" : "\n";
  }
  return text;
}

// Each line `times` over, a paragraph to a line; the line too long for a
// unit stays as it is.
std::vector<std::string> Paragraphs(std::vector<std::string> lines, std::size_t times) {
  for (std::string& line : lines) {
    if (line.size() > (1 << 20)) continue;
    const std::string once = line;
    for (std::size_t i = 1; i < times; ++i) line += once;
  }
  return lines;
}

// Short lines, in units of 4,096, and lines of about 1 KB, handed out every
// 256 or 512 lines; each with one line too long for a unit among them.
TEST(FilterTest, EveryWorkerCountGivesTheOutputAndCountsOfOneRun) {
  const struct {
    std::size_t times, lines, long_line;
  } shapes[] = {{1, 20000, 9000}, {24, 1500, 600}};
  for (const auto& shape : shapes) {
    const std::size_t times = shape.times;
    const std::vector<std::string> first = Paragraphs(Lines(shape.lines, shape.long_line), times);
    const std::vector<std::string> second = Paragraphs(Lines(700, 300), times);
    std::string statistics;
    std::string expected = OneRun(first, second, statistics);
    const std::string a = WriteFile("first", "\xEF\xBB\xBF" + Joined(first, false));
    const std::string b = WriteFile("second", Joined(second, true));
    for (const unsigned workers : {1u, 2u, 4u}) {
      SCOPED_TRACE(::testing::Message() << workers << " workers, each line " << times << " times");
      const Result run = RunToMemory(Seeded({a, b}, workers));
      EXPECT_EQ(run.status, 0);
      EXPECT_EQ(run.messages, statistics);
      EXPECT_EQ(run.out.size(), expected.size());
      EXPECT_TRUE(run.out == expected) << "the output differs from one run";
    }
  }
}

// A line that is not UTF-8 deep in a file, found by a worker or here: the
// lines before it come out as one run gives them, then one message with
// its number and the bad byte's offset, and nothing after it.
TEST(FilterTest, ABadLineAfterManyUnitsEndsTheRunAfterTheLinesBeforeIt) {
  constexpr std::size_t kBad = 3000;
  std::vector<std::string> lines = Lines(5000, 4000);
  lines[kBad] = "Kaputt \xC3(";
  const std::vector<std::string> before(lines.begin(), lines.begin() + kBad);
  std::string statistics;
  const std::string expected = OneRun(before, {}, statistics);
  const std::string text = "\xEF\xBB\xBF" + Joined(lines, true);
  const std::string file = WriteFile("bad", text);
  const std::size_t offset = text.find("Kaputt") + 7;
  for (const unsigned workers : {1u, 2u, 4u}) {
    SCOPED_TRACE(::testing::Message() << workers << " workers");
    const Result run = RunToMemory(Seeded({file, file}, workers));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.messages, "zarnovel-cli: " + file + ": Zeile " + std::to_string(kBad + 1) +
                                ", Byte-Offset " + std::to_string(offset) +
                                ": ungültiges UTF-8 (ältere Texte sind oft "
                                "Windows-1252; umwandeln mit: iconv -f WINDOWS-1252 -t UTF-8 "
                                "DATEI > NEU)\n");
    EXPECT_TRUE(run.out == expected) << "not exactly the lines before the bad one";
  }
}

// A failed write ends the run at once, with one message (none for a closed
// pipe) and no statistics, also when the input would keep it waiting.
TEST(FilterTest, AWriteErrorStopsTheRunAndIsReportedOnce) {
  ::signal(SIGPIPE, SIG_IGN);
  const std::string file = WriteFile("many", Joined(Lines(20000, 0), true));
  const std::string no_space = "zarnovel-cli: Schreibfehler: kein Platz mehr auf dem Gerät\n";
  const struct {
    const char* name;
    bool from_pipe;
    bool to_full_device;
    unsigned workers;
    std::string messages;
  } cases[] = {
      {"file to a full device, one thread", false, true, 1, no_space},
      {"file to a full device, four threads", false, true, 4, no_space},
      {"file to a pipe without a reader", false, false, 4, ""},
      {"open pipe to a full device", true, true, 4, no_space},
      {"open pipe to a pipe without a reader", true, false, 1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int input[2], output[2];
    ASSERT_EQ(::pipe2(input, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(output, O_CLOEXEC), 0);
    ::close(output[0]);
    const int out = c.to_full_device ? ::open("/dev/full", O_WRONLY | O_CLOEXEC) : output[1];
    ASSERT_EQ(::write(input[1], "Das Gehirn\n", 11), 11);  // and the pipe stays open
    std::FILE* messages = std::tmpfile();
    FilterOptions options;
    options.statistics = true;
    options.workers = c.workers;
    options.files = {c.from_pipe ? "/dev/fd/" + std::to_string(input[0]) : file};
    auto status = std::async(std::launch::async, [&] {
      return RunFilter(options, {out, messages});
    });
    if (status.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
      ADD_FAILURE() << "still waiting for input after the write failed";
    }
    ::close(input[1]);
    EXPECT_EQ(status.get(), 1);
    EXPECT_EQ(Messages(messages), c.messages);
    std::fclose(messages);
    ::close(input[0]);
    ::close(output[1]);
    if (c.to_full_device) ::close(out);
  }
}

}  // namespace
}  // namespace zarnovel::testing
