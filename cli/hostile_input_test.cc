// zarnovel-cli under hostile input: each case names what it feeds the filter
// and what must come out: the exit status, the German message, the output
// written before the trouble (kept whole), and for the large streams a bound
// on memory. Input is streamed through a pipe and output counted as it
// arrives, so a gigabyte passes through without being held anywhere.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "cli/test_support.h"

namespace zarnovel::testing {
namespace {

// Sanitizer builds run the large cases smaller and do not judge memory.
constexpr std::uint64_t kMiB = 1 << 20;
constexpr std::uint64_t kStreamBytes = kSanitized ? 64 * kMiB : 1024 * kMiB;
constexpr std::uint64_t kLongLineWords = kSanitized ? 1'000'000 : 10'000'000;  // 5 bytes each
// A word that needs more memory than the limit allows: read and converted
// it takes about twice its size.
constexpr long kLimitedAddressKib = 400'000;
// How the message on a line that is not UTF-8 says to convert an old file.
const std::string kWindows1252Hint =
    " (ältere Texte sind oft Windows-1252; umwandeln mit: iconv -f WINDOWS-1252 -t UTF-8 DATEI > "
    "NEU)";
// And how it says to convert a file whose start shows UTF-16 or UTF-32.
const std::string kUtf16Hint =
    " (die Datei ist UTF-16; umwandeln mit: iconv -f UTF-16 -t UTF-8 DATEI > NEU)";
const std::string kUtf16LeHint =
    " (die Datei ist UTF-16LE ohne Byte-Order-Mark; umwandeln mit: iconv -f UTF-16LE -t UTF-8 "
    "DATEI > NEU)";
const std::string kUtf32Hint =
    " (die Datei ist UTF-32; umwandeln mit: iconv -f UTF-32 -t UTF-8 DATEI > NEU)";
// What follows a problem with a file of words to keep: the usage.
const std::string kUsage =
    "\nAufruf: zarnovel-cli [OPTION ...] [DATEI ...]\nWeitere Informationen mit „zarnovel-cli "
    "--help“.\n";
constexpr std::size_t kHugeWordBytes = 250 * kMiB;

// Writes `piece` repeatedly, `total` bytes in all, to `fd`, then `end`.
std::function<void(int)> Repeat(std::string piece, std::uint64_t total, std::string end = "") {
  return [piece = std::move(piece), total, end = std::move(end)](int fd) {
    std::string block;
    while (block.size() < (1 << 16)) block += piece;
    for (std::uint64_t left = total; left > 0;) {
      const auto size = static_cast<std::size_t>(std::min<std::uint64_t>(left, block.size()));
      if (::write(fd, block.data(), size) != static_cast<ssize_t>(size)) return;
      left -= size;
    }
    if (::write(fd, end.data(), end.size()) < 0) return;
  };
}

std::function<void(int)> Text(std::string text) {
  return [text = std::move(text)](int fd) {
    if (::write(fd, text.data(), text.size()) < 0) return;
  };
}

struct Outcome {
  int status = -1;   // exit status, or 128 + signal
  std::string head;  // the first 4 KiB of standard output
  std::uint64_t bytes = 0;
  std::uint64_t lines = 0;                    // LF bytes seen
  std::uint64_t digest = 0xCBF29CE484222325;  // FNV-1a of all of it
  std::string err;
  long peak_kib = 0;  // the filter's peak resident memory
};

// Runs the filter with `args`, standard input fed by `feed` (or the text),
// standard output read until it ends or `read_limit` bytes have come, after
// which the pipe is closed as `head -c` would. `address_kib` limits the
// filter's address space.
Outcome RunFiltered(const std::vector<std::string>& args, const std::function<void(int)>& feed,
                    std::uint64_t read_limit = UINT64_MAX, long address_kib = 0) {
  int in[2], out[2];
  if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return {};
  const std::string err = TempPath("stderr");
  const pid_t pid =
      SpawnCli(args, {.in = in[0], .out = out[1], .err_path = err, .address_kib = address_kib});
  ::close(in[0]);
  ::close(out[1]);
  Outcome outcome;
  if (pid < 0) return outcome;

  std::thread feeder([&] {
    feed(in[1]);
    ::close(in[1]);
  });
  std::vector<char> buffer(1 << 16);
  while (outcome.bytes < read_limit) {
    const ssize_t got = ::read(out[0], buffer.data(), buffer.size());
    if (got <= 0) break;
    const auto size = static_cast<std::size_t>(got);
    if (outcome.head.size() < 4096) {
      outcome.head.append(buffer.data(), std::min(size, 4096 - outcome.head.size()));
    }
    outcome.bytes += size;
    for (std::size_t i = 0; i < size; ++i) {
      outcome.digest = (outcome.digest ^ static_cast<std::uint8_t>(buffer[i])) * 0x100000001B3;
    }
    outcome.lines +=
        static_cast<std::uint64_t>(std::count(buffer.data(), buffer.data() + size, '\n'));
  }
  ::close(out[0]);
  outcome.status = WaitCli(pid, &outcome.peak_kib);
  feeder.join();
  outcome.err = ReadFile(err);
  return outcome;
}

TEST(HostileInputTest, EveryCaseEndsAsPromisedAndKeepsEarlierOutput) {
  ::signal(SIGPIPE, SIG_IGN);  // the feeder meets a filter that stopped reading
  const std::string good = WriteFile("good", "ja\n");
  const std::string bad = WriteFile("bad", "Das ist gut.\nHier \xC3\x28 kaputt\nnie gelesen\n");
  // "Hallo\n" in UTF-16, big-endian after its mark, and a file whose
  // second line opens with the bytes of a little-endian mark.
  const std::string utf16_be = WriteFile("utf16be", std::string("\xFE\xFF\0H\0a\0l\0l\0o\0\n", 14));
  const std::string marks_later = WriteFile("marks-later", "ja\n\xFF\xFE ja\n");
  // "Hallo\nGäste" in UTF-16LE without a mark: the first line is UTF-8.
  const std::string utf16_unmarked =
      WriteFile("utf16le", std::string("H\0a\0l\0l\0o\0\n\0G\0\xE4\0s\0t\0e\0", 22));
  // Words to keep: more than the file may hold, and more than the filter
  // could hold on one worker before.
  // Words to keep, one a line, up to `bytes` bytes in all.
  const auto words_file = [](const char* name, std::size_t bytes) {
    const std::string path = TempPath(name);
    std::FILE* file = std::fopen(path.c_str(), "w");
    for (std::size_t written = 0, i = 0;; ++i) {
      const std::string line = "Wort" + std::to_string(i) + "\n";
      if (written + line.size() > bytes) break;
      std::fputs(line.c_str(), file);
      written += line.size();
    }
    std::fclose(file);
    return path;
  };
  const std::string too_many = words_file("too-many", 1'000'100);
  const std::string most_words = words_file("most-words", 1'000'000);
  const std::string dir = TempPath("dir");
  ::mkdir(dir.c_str(), 0700);
  const std::string missing = TempPath("missing");
  const std::string long_line_out = "wrot,";  // the inner "or" of each part always swaps
  // Short lines, then a word too large for the memory the filter may use,
  // streamed: the memory of this process would count as the filter's.
  std::string short_lines;
  for (int i = 0; i < 1000; ++i) short_lines += "Da ist es so.\n";
  const auto huge_input = [&](int fd) {
    Text(short_lines + "W")(fd);
    Repeat("o", kHugeWordBytes, "rt\nnie\n")(fd);
  };
  constexpr std::uint64_t kStormPairs = 1'000'000;
  const auto storm_input = [](int fd) {
    Text("Ein a")(fd);
    Repeat("\xCC\x81\xCC\x96", kStormPairs * 4, "b Ohr\n")(fd);
  };
  const std::string huge = TempPath("huge");
  const int huge_fd = ::open(huge.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  huge_input(huge_fd);
  ::close(huge_fd);

  // Text in a file, for the workers, and the output of one worker without a
  // limit on memory.
  std::string sentences;
  while (sentences.size() < 4'000'000) sentences += "Das Gehirn liest anders, und so weiter.\n";
  const std::string text = WriteFile("text", sentences);
  const Outcome one_worker = RunFiltered({"--seed=1", "--jobs=1", text}, Text(""));

  struct Case {
    const char* name = "";
    std::vector<std::string> args = {};
    std::function<void(int)> input = Text("");
    int status = 0;  // -1: ended by the closed pipe
    std::string err = "";
    std::string err_has = "";                       // instead, a piece of it
    std::optional<std::string> out = std::nullopt;  // the whole output, where it is small
    std::string head = "";                          // otherwise how it starts,
    std::uint64_t bytes = 0;                        // its size
    std::uint64_t lines = 0;                        // and line count
    long max_kib = 0;                               // a bound on memory, 0 for none
    std::uint64_t read_limit = UINT64_MAX;
    long address_kib = 0;      // a limit on the filter's address space, 0 for none
    std::uint64_t digest = 0;  // of the whole output, where it is known
  };
  std::vector<Case> cases = {
      {.name = "invalid UTF-8 in the middle of a file",
       .args = {bad, good},
       .status = 1,
       .err = "zarnovel-cli: " + bad + ": Zeile 2, Byte-Offset 18: ungültiges UTF-8" +
              kWindows1252Hint + "\n",
       .out = "Das ist gut.\n"},
      {.name = "invalid UTF-8 ends the run before a later missing file is tried",
       .args = {bad, missing, good},
       .status = 1,
       .err = "zarnovel-cli: " + bad + ": Zeile 2, Byte-Offset 18: ungültiges UTF-8" +
              kWindows1252Hint + "\n",
       .out = "Das ist gut.\n"},
      {.name = "invalid UTF-8 on standard input",
       .input = Text("ja\n\xC3"),
       .status = 1,
       .err = "zarnovel-cli: Standardeingabe: Zeile 2, Byte-Offset 3: ungültiges UTF-8" +
              kWindows1252Hint + "\n",
       .out = "ja\n"},
      {.name = "UTF-16 with its mark on standard input",
       .input = Text(std::string("\xFF\xFEH\0a\0l\0l\0o\0\n\0", 14)),
       .status = 1,
       .err = "zarnovel-cli: Standardeingabe: Zeile 1, Byte-Offset 0: ungültiges UTF-8" +
              kUtf16Hint + "\n",
       .out = ""},
      {.name = "UTF-16 with its mark in a file after a good one, on the workers",
       .args = {"--jobs=4", good, utf16_be},
       .status = 1,
       .err = "zarnovel-cli: " + utf16_be + ": Zeile 1, Byte-Offset 0: ungültiges UTF-8" +
              kUtf16Hint + "\n",
       .out = "ja\n"},
      {.name = "UTF-16 without a mark, recognised by its NUL bytes",
       .args = {utf16_unmarked},
       .status = 1,
       .err = "zarnovel-cli: " + utf16_unmarked + ": Zeile 2, Byte-Offset 14: ungültiges UTF-8" +
              kUtf16LeHint + "\n",
       // Its first line is UTF-8, trimmed of the NUL at its end.
       .out = std::string("H\0a\0l\0l\0o\n", 10)},
      {.name = "UTF-32 with its mark on standard input",
       .input = Text(std::string("\xFF\xFE\0\0G\0\0\0\xE4\0\0\0", 12)),
       .status = 1,
       .err = "zarnovel-cli: Standardeingabe: Zeile 1, Byte-Offset 0: ungültiges UTF-8" +
              kUtf32Hint + "\n",
       .out = ""},
      {.name = "words to keep from /dev/zero, refused at once",
       .args = {"--behalten-datei=/dev/zero", good},
       .status = 2,
       .err = "zarnovel-cli: /dev/zero: Zeile 1, Byte-Offset 0: Nullbyte, die Datei ist kein Text" +
              kUsage,
       .out = "",
       .address_kib = 100'000},
      {.name = "words to keep from /dev/urandom, refused at once",
       .args = {"--behalten-datei=/dev/urandom", good},
       .status = 2,
       .err_has = "zarnovel-cli: /dev/urandom: Zeile ",
       .out = "",
       .address_kib = 100'000},
      {.name = "words to keep, more than 1 MB",
       .args = {"--behalten-datei=" + too_many, good},
       .status = 2,
       .err = "zarnovel-cli: " + too_many +
              ": größer als 1 MB (1.000.000 Bytes); eine Datei mit Wörtern zum Behalten darf "
              "höchstens so groß sein" +
              kUsage,
       .out = ""},
      {.name = "words to keep, 1 MB of them, with too little memory",
       .args = {"--behalten-datei=" + most_words, good},
       .status = 1,
       .err_has = "zu wenig Arbeitsspeicher\n",
       .out = "",
       .address_kib = 44'000},
      {.name = "the bytes of a UTF-16 mark at the start of a later line",
       .args = {marks_later},
       .status = 1,
       .err = "zarnovel-cli: " + marks_later + ": Zeile 2, Byte-Offset 3: ungültiges UTF-8" +
              kWindows1252Hint + "\n",
       .out = "ja\n"},
      {.name = "a NUL byte inside a line",
       .input = Text(std::string("a\0b und so\n", 11)),
       .out = std::string("a\0b und so\n", 11)},
      {.name = "CR-only line endings", .input = Text("Da\rist\res\r"), .out = "Da\rist\res\r"},
      {.name = "a byte-order mark",
       .input = Text("\xEF\xBB\xBFWort ist da\n"),
       .out = "\xEF\xBB\xBFWrot ist da\n"},
      {.name = "a file that is a directory",
       .args = {dir, good},
       .status = 1,
       .err = "zarnovel-cli: " + dir + ": ist ein Verzeichnis\n",
       .out = "ja\n"},
      {.name = "a missing file among good ones",
       .args = {good, missing, good},
       .status = 1,
       .err = "zarnovel-cli: " + missing + ": Datei nicht gefunden\n",
       .out = "ja\nja\n"},
      {.name = "a stream of short lines",
       .input = Repeat("Wort und so.\n", kStreamBytes),
       .head = "Wrot und so.\nWrot und so.\n",
       .bytes = kStreamBytes,
       .lines = kStreamBytes / 13,
       .max_kib = 64 * 1024},
      {.name = "one long line without spaces",
       .input = Repeat("wort,", kLongLineWords * 5, "\n"),
       .head = long_line_out + long_line_out,
       .bytes = kLongLineWords * 5 + 1,
       .lines = 1,
       // the line as read and converted, about twice; at most three times
       .max_kib = static_cast<long>(kLongLineWords * 5 * 3 / 1024)},
      // Canonical order puts the class-220 marks first; the first acute
      // joins the letter, the others stay. Reordering by insertion into the
      // run would take minutes here.
      {.name = "a storm of a million pairs of combining marks of two classes",
       .input = storm_input,
       .head = "Ein \xC3\xA1\xCC\x96\xCC\x96",
       .bytes = 4 + 2 + kStormPairs * 2 + (kStormPairs - 1) * 2 + 6,
       .lines = 1},
      {.name = "a word too large for the memory left, on standard input",
       .input = huge_input,
       .status = 1,
       .err = "zarnovel-cli: Standardeingabe: Zeile 1001: zu wenig Arbeitsspeicher\n",
       .head = "Da ist es so.\nDa ist es so.\n",
       .bytes = 1000 * 14,
       .lines = 1000,
       .address_kib = kLimitedAddressKib},
      {.name = "a word too large for the memory left, in a file read on four threads",
       .args = {"--jobs=4", huge},
       .status = 1,
       .err = "zarnovel-cli: " + huge + ": Zeile 1001: zu wenig Arbeitsspeicher\n",
       .head = "Da ist es so.\nDa ist es so.\n",
       .bytes = 1000 * 14,
       .lines = 1000,
       .address_kib = kLimitedAddressKib},
      {.name = "standard output closed early",
       .input = Repeat("Wort und so.\n", 64 * kMiB),
       .status = -1,
       .head = "Wrot und so.\n",
       .read_limit = 13},
  };
  // Where one worker fits, so do more, with the same output: they go on
  // with fewer when memory runs short.
  for (const char* jobs : {"--jobs=1", "--jobs=2", "--jobs=4", "--jobs=8"}) {
    cases.push_back({.name = jobs,
                     .args = {"--seed=1", jobs, text},
                     .bytes = one_worker.bytes,
                     .address_kib = 50'000,
                     .digest = one_worker.digest});
  }
  // A line of 20 MB among short ones: converted on this thread alone, with
  // the memory that the workers' stacks and units held given back first
  // (one worker needs about 91 MB here; eight needed 100 MB).
  std::string around_long_line;
  while (around_long_line.size() < 2'000'000) around_long_line += "Das Gehirn liest anders.\n";
  const std::string long_line_text = WriteFile(
      "long-line", around_long_line + std::string(20'000'000, 'x') + "\n" + around_long_line);
  const Outcome long_line_one_worker =
      RunFiltered({"--seed=1", "--jobs=1", long_line_text}, Text(""));
  for (const char* jobs : {"--jobs=1", "--jobs=8"}) {
    cases.push_back({.name = "a line of 20 MB, where one worker fits",
                     .args = {"--seed=1", jobs, long_line_text},
                     .bytes = long_line_one_worker.bytes,
                     .address_kib = 96'000,
                     .digest = long_line_one_worker.digest});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.address_kib > 0 && kSanitized) continue;  // the sanitizers need more address space
    const Outcome r = RunFiltered(c.args, c.input, c.read_limit, c.address_kib);
    if (c.status >= 0) {
      EXPECT_EQ(r.status, c.status);
    } else {  // ended by the closed pipe, quietly, by signal or by status
      EXPECT_TRUE(r.status == 1 || r.status == 128 + SIGPIPE) << r.status;
    }
    if (c.err_has.empty()) {
      EXPECT_EQ(r.err, c.err);
    } else {
      EXPECT_NE(r.err.find(c.err_has), std::string::npos) << r.err;
    }
    if (c.out) {
      EXPECT_EQ(r.head, *c.out);
      EXPECT_EQ(r.bytes, c.out->size());
    } else {
      EXPECT_TRUE(r.head.starts_with(c.head)) << r.head.substr(0, 80);
    }
    if (c.bytes > 0) {
      EXPECT_EQ(r.bytes, c.bytes);
    }
    if (c.lines > 0) {
      EXPECT_EQ(r.lines, c.lines);
    }
    if (c.digest != 0) {
      EXPECT_EQ(r.digest, c.digest) << "not the output of one worker";
    }
    if (c.max_kib > 0 && !kSanitized) {
      EXPECT_LT(r.peak_kib, c.max_kib) << "KiB at peak";
    }
  }
  ::unlink(huge.c_str());
  ::unlink(text.c_str());
  ::unlink(long_line_text.c_str());
}

// Reading the file that the output goes to would not end: such an input is
// refused, unless the shell emptied it for the output.
TEST(HostileInputTest, AnInputThatIsTheOutputIsRefused) {
  const std::string good = WriteFile("good", "ja\n");
  const struct {
    const char* redirection;
    int flags;
    int status;
    std::string err, file;  // the file afterwards
  } cases[] = {
      {">>", O_WRONLY | O_APPEND, 1, ": Eingabedatei ist Ausgabedatei\n", "Wort und so.\nja\n"},
      {"1<>", O_RDWR, 1, ": Eingabedatei ist Ausgabedatei\n", "ja\nt und so.\n"},
      {">", O_WRONLY | O_TRUNC, 0, "", "ja\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.redirection);
    const std::string file = WriteFile("both", "Wort und so.\n");
    const std::string err = TempPath("stderr");
    const int out = ::open(file.c_str(), c.flags | O_CLOEXEC);
    ASSERT_GE(out, 0);
    const pid_t pid = SpawnCli({file, good}, {.out = out, .err_path = err});
    ::close(out);
    EXPECT_EQ(WaitCli(pid), c.status);
    EXPECT_EQ(ReadFile(err), c.err.empty() ? "" : "zarnovel-cli: " + file + c.err);
    EXPECT_EQ(ReadFile(file), c.file);
  }
}

// Stopped by a signal, the filter ends its output at the end of a line and
// then ends by that signal, at any point of a run.
TEST(HostileInputTest, ASignalEndsTheOutputAfterAWholeLine) {
  std::string sentences;
  while (sentences.size() < (kSanitized ? 4 : 20) * kMiB) {
    sentences += "Das Gehirn liest anders, und so weiter.\nWort\n";
  }
  const std::string text = WriteFile("text", sentences);
  // Runs the filter, sends `signal` once `after` bytes have come, and
  // returns the output.
  const auto run = [&](std::vector<std::string> args, int signal, std::size_t after, int& status) {
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return std::string();
    args.push_back(text);
    const pid_t pid = SpawnCli(args, {.out = out[1], .err_path = TempPath("stderr")});
    ::close(out[1]);
    std::string output;
    std::vector<char> buffer(1 << 16);
    bool sent = signal == 0;
    for (;;) {
      if (!sent && output.size() >= after) sent = ::kill(pid, signal) == 0;
      const ssize_t got = ::read(out[0], buffer.data(), sent ? buffer.size() : 4096);
      if (got <= 0) break;
      output.append(buffer.data(), static_cast<std::size_t>(got));
    }
    ::close(out[0]);
    status = WaitCli(pid);
    return output;
  };
  int status = -1;
  const std::string full = run({"--seed=2", "--jobs=1"}, 0, 0, status);
  ASSERT_EQ(status, 0);
  for (const char* jobs : {"--jobs=1", "--seed=2"}) {
    // SIGPIPE too, sent as a signal rather than by a closed pipe.
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
      for (const std::size_t after : {std::size_t{0}, 100'000 + kMiB / 3, full.size() / 2}) {
        SCOPED_TRACE(::testing::Message()
                     << jobs << ", signal " << signal << " after " << after << " bytes");
        const std::string out = run({"--seed=2", jobs}, signal, after, status);
        EXPECT_EQ(status, 128 + signal);
        EXPECT_TRUE(full.starts_with(out)) << "not the output up to there";
        EXPECT_TRUE(out.empty() || out.back() == '\n') << "half a line, " << out.size() << " bytes";
      }
    }
  }
  ::unlink(text.c_str());
}

// A reader that stalls does not keep a signal waiting: the write that blocks
// is given up, the message says that the last line may be cut, and the
// filter ends by the signal, on one thread and on several.
TEST(HostileInputTest, ASignalEndsTheRunWhenTheReaderStalls) {
  std::string sentences;
  while (sentences.size() < 8 * kMiB) sentences += "Das Gehirn liest anders, und so weiter.\n";
  const std::string text = WriteFile("text", sentences);
  const std::string full_path = TempPath("full");
  const int full_fd = ::open(full_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  ASSERT_EQ(WaitCli(SpawnCli({"--seed=2", "--jobs=1", text},
                             {.out = full_fd, .err_path = TempPath("stderr")})),
            0);
  ::close(full_fd);
  const std::string full = ReadFile(full_path);
  for (const char* jobs : {"--jobs=1", "--jobs=8"}) {
    SCOPED_TRACE(jobs);
    int out[2];
    ASSERT_EQ(::pipe2(out, O_CLOEXEC), 0);
    const std::string err = TempPath("stderr");
    const pid_t pid = SpawnCli({"--seed=2", jobs, text}, {.out = out[1], .err_path = err});
    ::close(out[1]);
    // Nothing is read until the pipe is full: the filter waits in a write.
    const int capacity = ::fcntl(out[0], F_GETPIPE_SZ);
    for (int queued = 0, tries = 0; queued < capacity && tries < 1000; ++tries) {
      ::usleep(10'000);
      ASSERT_EQ(::ioctl(out[0], FIONREAD, &queued), 0);
    }
    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    // Well within the test's time limit, however loaded the machine.
    int wstatus = 0;
    pid_t ended = 0;
    for (int tries = 0; ended == 0 && tries < 3000; ++tries) {
      ended = ::waitpid(pid, &wstatus, WNOHANG);
      if (ended == 0) ::usleep(10'000);
    }
    if (ended == 0) {
      ::kill(pid, SIGKILL);
      WaitCli(pid);
    }
    ASSERT_EQ(ended, pid) << "still waiting for its reader";
    EXPECT_TRUE(WIFSIGNALED(wstatus) && WTERMSIG(wstatus) == SIGTERM) << wstatus;
    EXPECT_EQ(ReadFile(err),
              "zarnovel-cli: Ausgabe blockiert, nach dem Signal aufgegeben; die letzte Zeile kann "
              "abgeschnitten sein\n");
    std::string written;
    std::vector<char> buffer(1 << 16);
    for (ssize_t got; (got = ::read(out[0], buffer.data(), buffer.size())) > 0;) {
      written.append(buffer.data(), static_cast<std::size_t>(got));
    }
    ::close(out[0]);
    EXPECT_EQ(written.size(), static_cast<std::size_t>(capacity));
    EXPECT_TRUE(full.starts_with(written)) << "not the output up to there";
  }
  ::unlink(text.c_str());
  ::unlink(full_path.c_str());
}

// A count asked for and lost is a failure; without one, a full standard
// error does not matter.
TEST(HostileInputTest, ACountThatCannotBeWrittenFailsTheRun) {
  const std::string good = WriteFile("good", "ja\n");
  const int out = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  for (const auto& [args, status] :
       {std::pair<std::vector<std::string>, int>{{"--statistik", good}, 1}, {{good}, 0}}) {
    SCOPED_TRACE(args.front());
    EXPECT_EQ(WaitCli(SpawnCli(args, {.out = out, .err_path = "/dev/full"})), status);
  }
  ::close(out);
}

// Regular files are converted on several threads, a pipe line by line; with
// a seed both must give the same output, counts included, across many units,
// lines too long for a unit, a missing file and a file without a final break.
TEST(InputPathTest, FilesAndPipesGiveTheSameOutput) {
  const std::vector<std::string> words = {"Das",    "Gehirn", "liest", "anders,",   "Wort",
                                          "(Zeit)", "Berlin", "1234",  "unterwegs", "Zeitung."};
  std::string first;
  for (std::size_t line = 0; line < 5000; ++line) {
    for (std::size_t w = 0; w < line % 13; ++w) first += words[(line * 7 + w) % words.size()] + " ";
    if (line == 2100) first += std::string(3 << 20, 'x');
    first += line % 3 == 0 ? "\r\n" : "\n";
  }
  const std::string second = "Ende ohne Zeilenumbruch";
  const std::string a = WriteFile("first", first), b = WriteFile("second", second);
  const std::string missing = TempPath("missing");
  const std::vector<std::string> options = {"--statistik", "--seed=99"};
  for (const char* mode : {"--mit-ausnahmen", "--ohne-ausnahmen"}) {
    SCOPED_TRACE(mode);
    std::vector<std::string> args = options;
    args.push_back(mode);
    const Outcome piped = RunFiltered(args, Text(first + second + "\n" + first));
    args.insert(args.end(), {a, b, missing, a});
    for (const char* jobs : {"--jobs=1", "--jobs=2", "--jobs=4"}) {
      SCOPED_TRACE(jobs);
      args.push_back(jobs);
      const Outcome files = RunFiltered(args, Text(""));
      args.pop_back();
      EXPECT_EQ(files.status, 1);
      EXPECT_EQ(files.err, "zarnovel-cli: " + missing + ": Datei nicht gefunden\n" + piped.err);
      EXPECT_EQ(files.bytes, piped.bytes);
      EXPECT_EQ(files.head, piped.head);
      EXPECT_EQ(files.digest, piped.digest);
    }
  }
}

}  // namespace
}  // namespace zarnovel::testing
