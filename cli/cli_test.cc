// zarnovel-cli driven as a process, as a user or a script would run it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cli/test_support.h"
#include "text/file_message.h"
#include "text/text_bytes.h"

namespace zarnovel::testing {
namespace {

// What one finished run left behind. `out` stays empty when standard output was closed or led to a
// device, since RunCli() then has no scratch file to read back.
struct Result {
  int status = -1;  // exit status, or 128 + signal
  std::string out, err;
};

// Where standard input and output lead: by default to scratch files, the
// output read back afterwards.
struct Streams {
  // Closed means that RunCli() opens nothing and passes -1 as the descriptor; the cases in
  // SystemErrorsAreReportedInGerman show what the program then reports.
  bool input_closed = false;
  bool output_closed = false;
  std::string output_device = "";  // written to and left alone, such as /dev/full
};

// Runs the filter with `args`, `input` on standard input, and standard output
// and error captured in files.
Result RunCli(const std::vector<std::string>& args, const std::string& input = "",
              const Streams& streams = {}) {
  // The three scratch names are the same in every call, so each run overwrites the files of the
  // one before. Runs must therefore not overlap, and a test's own files need names other than
  // stdin, stdout and stderr.
  const std::string in_path = WriteFile("stdin", input), err = TempPath("stderr");
  const std::string out_path =
      streams.output_device.empty() ? TempPath("stdout") : streams.output_device;
  const int in = streams.input_closed ? -1 : ::open(in_path.c_str(), O_RDONLY | O_CLOEXEC);
  // O_TRUNC matters because the file is reused: without it, a short output would be followed by
  // the rest of a longer one from an earlier run.
  const int out = streams.output_closed
                      ? -1
                      : ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  Result r;
  // Waiting before reading cannot block the program on a full pipe, because its output goes to
  // files. The files are complete once it has ended.
  r.status = WaitCli(SpawnCli(args, {.in = in, .out = out, .err_path = err}));
  if (in >= 0) ::close(in);
  if (out >= 0) ::close(out);
  // A device is not read back: /dev/full delivers zero bytes without end.
  if (out >= 0 && streams.output_device.empty()) r.out = ReadFile(out_path);
  r.err = ReadFile(err);
  return r;
}

// The breaks LF, CRLF and lone CR come out as they went in, and a last line without one gains
// none. Spaces are not kept that way: runs shrink to one, and those at the line's edges go. The
// case with a NUL gives its length of 6, since a string built from the bare literal would stop at
// the NUL. The files named in `args` are written while the table is built, so they exist before
// the first run.
TEST(CliTest, ConvertsStandardInputAndFilesInOrderKeepingLineEndings) {
  const struct {
    std::vector<std::string> args;
    std::string input, expected;
  } cases[] = {
      // Words of up to three letters are never changed, so the output is known.
      {{}, "Da ist es\n", "Da ist es\n"},
      {{}, "", ""},
      {{}, "Da\r\nist\res\n\nja", "Da\r\nist\res\n\nja"},
      {{}, "  Na  -  gut  \n", "Na - gut\n"},
      {{}, "\xEF\xBB\xBFja da\n", "\xEF\xBB\xBFja da\n"},       // the BOM is kept, not scrambled
      {{}, "Ko\xCC\x88ln Sachsen\n", "K\xC3\xB6ln Sachsen\n"},  // NFC, then a proper name
      {{}, std::string("a\0b c\n", 6), std::string("a\0b c\n", 6)},  // NUL is a letter
      {{"--", WriteFile("a", "ja")}, "", "ja"},
      // A file without a final break does not run into the next one.
      {{WriteFile("b", "ja"), "-", WriteFile("c", "so\r\n")}, "da", "ja\nda\nso\r\n"},
      {{"--seed=5", "--mit-ausnahmen"}, "12345678 (1999),\n", "12345678 (1999),\n"},
  };
  for (const auto& c : cases) {
    const auto r = RunCli(c.args, c.input);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, c.expected) << "input: " << c.input;
    EXPECT_EQ(r.err, "");
  }
}

// Except in the last check, the seeds are fixed, so the comparisons come out the same on every run
// of the test.
TEST(CliTest, SeedMakesTheOutputReproducibleAndModesDiffer) {
  const std::string text =
      "Gem\xC3\xA4\xC3\x9F einer Studie des englischen Sprachwissenschaftlers ist es offenbar\n"
      "nicht wichtig, in welcher Reihenfolge die Buchstaben 12345678 stehen.\n";
  // The largest seed, 2^64 - 1, is given once as an argument of its own and once after an equals
  // sign; both spellings must lead to the same output.
  const auto a = RunCli({"--seed", "18446744073709551615"}, text);
  const auto b = RunCli({"--seed=18446744073709551615"}, text);
  const auto c = RunCli({"--seed=1"}, text);
  EXPECT_EQ(a.status, 0);
  EXPECT_EQ(a.out, b.out);
  EXPECT_NE(a.out, c.out);
  EXPECT_NE(a.out, text);
  EXPECT_NE(a.out.find("12345678"), std::string::npos) << "digits stay by default";

  // A single seed may happen to leave the digits in their order, so up to ten are tried, and the
  // loop ends at the first one that moves them.
  bool digits_moved = false;
  for (int seed = 0; seed < 10 && !digits_moved; ++seed) {
    const auto r = RunCli({"--ohne-ausnahmen", "--seed=" + std::to_string(seed)}, text);
    digits_moved = r.out.find("12345678") == std::string::npos;
  }
  EXPECT_TRUE(digits_moved);
  // With no seed given, the filter takes one from the clock. The text has enough long words that
  // two such runs hardly ever agree by chance.
  EXPECT_NE(RunCli({}, text).out, RunCli({}, text).out) << "without a seed every call differs";
}

// The five words are Na, the lone dash, gut, Das and Gehirn: a dash between spaces counts as a
// word. Only Gehirn is long enough to change, which leaves four unchanged. Empty input still gets
// its line, with zeros.
TEST(CliTest, StatisticsLineOnStandardError) {
  const auto r = RunCli({"--statistik"}, "Na - gut\nDas Gehirn\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "5 W\xC3\xB6rter   -  4 W\xC3\xB6rter ohne Vertauschungen\n");
  EXPECT_EQ(RunCli({"--statistik"}, "").err,
            "0 W\xC3\xB6rter   -  0 W\xC3\xB6rter ohne Vertauschungen\n");
}

TEST(CliTest, TheLastModeGivenCounts) {
  const std::string text = "Die Zahl 12345678 steht, unterwegs bleibt getrennt.\n";
  for (const char* mode : {"--mit-ausnahmen", "--ohne-ausnahmen"}) {
    // The std::string on one side makes this compare the characters; two plain pointers would be
    // compared by address.
    const char* other =
        mode == std::string("--mit-ausnahmen") ? "--ohne-ausnahmen" : "--mit-ausnahmen";
    // Both runs share a seed, so a difference between them can only come from the mode given
    // first.
    const auto alone = RunCli({"--seed=3", mode}, text);
    const auto last = RunCli({"--seed=3", other, mode}, text);
    EXPECT_EQ(last.status, 0) << last.err;
    EXPECT_EQ(last.out, alone.out) << other << " " << mode;
  }
}

TEST(CliTest, WrongUsageNamesTheProblemShowsTheUsageAndExitsWithTwo) {
  const struct {
    std::vector<std::string> args;
    std::string problem;
  } cases[] = {
      {{"--gibtsnicht"}, "unbekannte Option „--gibtsnicht“"},
      {{"-x"}, "unbekannte Option „-x“"},
      {{"--seed"}, "Option „--seed“ braucht einen Wert"},
      {{"-j"}, "Option „-j“ braucht einen Wert"},
      {{"--seed=abc"}, "ungültiger Startwert „abc“ (erlaubt: 0 bis 18446744073709551615)"},
      {{"--seed=-1"}, "ungültiger Startwert „-1“ (erlaubt: 0 bis 18446744073709551615)"},
      {{"--seed="}, "ungültiger Startwert „“ (erlaubt: 0 bis 18446744073709551615)"},
      {{"--seed=18446744073709551616"},
       "ungültiger Startwert „18446744073709551616“ (erlaubt: 0 bis 18446744073709551615)"},
      {{"--seed=12x"}, "ungültiger Startwert „12x“ (erlaubt: 0 bis 18446744073709551615)"},
      {{"--jobs=0"}, "ungültige Anzahl Threads „0“ (erlaubt: 1 bis 64)"},
      {{"-j", "65"}, "ungültige Anzahl Threads „65“ (erlaubt: 1 bis 64)"},
      {{"--jobs=zwei"}, "ungültige Anzahl Threads „zwei“ (erlaubt: 1 bis 64)"},
      {{"--statistik=1"}, "Option „--statistik“ erlaubt keinen Wert"},
      {{"--stat=1"}, "Option „--statistik“ erlaubt keinen Wert"},
      {{"--help=ja"}, "Option „--help“ erlaubt keinen Wert"},
      {{"--anteil=33"}, "ungültiger Anteil „33“ (erlaubt: 100, 75, 50 oder 25)"},
      {{"--anteil=0"}, "ungültiger Anteil „0“ (erlaubt: 100, 75, 50 oder 25)"},
      {{"--anteil=halb"}, "ungültiger Anteil „halb“ (erlaubt: 100, 75, 50 oder 25)"},
      {{"--anteil"}, "Option „--anteil“ braucht einen Wert"},
      {{"--mindestlaenge=3"}, "ungültige Mindestlänge „3“ (erlaubt: 4 bis 10)"},
      {{"--mindestlaenge=11"}, "ungültige Mindestlänge „11“ (erlaubt: 4 bis 10)"},
      {{"--mindestlaenge=4.5"}, "ungültige Mindestlänge „4.5“ (erlaubt: 4 bis 10)"},
      {{"--behalten=, ,"}, "kein Wort zum Behalten in „, ,“"},
      {{"--behalten=; ..."}, "kein Wort zum Behalten in „; ...“"},
      {{"--behalten=Wort,\xC3"}, "ungültiges UTF-8 in den Wörtern zum Behalten"},
      {{"--behalten-datei=-"},
       "die Wörter zum Behalten kommen aus einer Datei, nicht von der Standardeingabe"},
      {{"--behalten-datei=" + TempPath("fehlt")}, TempPath("fehlt") + ": Datei nicht gefunden"},
      {{"--behalten-datei=" + WriteFile("kaputt", "# ok\nWort\nHaus\xFF\n")},
       TempPath("kaputt") + ": Zeile 3, Byte-Offset 14: ungültiges UTF-8 " +
           ConversionHint(WideEncoding::kNone)},
      {{"--behalten-datei=" + WriteFile("zwei", "Karl Heinz\n")},
       TempPath("zwei") + ": Zeile 1: mehr als ein Wort, erlaubt ist eines je Zeile"},
      {{"--behalten-datei=" + WriteFile("semikolon", "Maria\nMaria;Leipzig\n")},
       TempPath("semikolon") + ": Zeile 2: mehr als ein Wort, erlaubt ist eines je Zeile"},
      {{"--behalten-datei=" + WriteFile("punkte", "Maria\n...\n")},
       TempPath("punkte") + ": Zeile 2: kein Wort zum Behalten"},
      // Lines that end in a lone CR are counted as lines.
      {{"--behalten-datei=" + WriteFile("cr-kaputt", "Wort\rNord\r\nHaus\xFF\r")},
       TempPath("cr-kaputt") + ": Zeile 3, Byte-Offset 15: ungültiges UTF-8 " +
           ConversionHint(WideEncoding::kNone)},
      {{"--behalten-datei=" + WriteFile("cr-zwei", "Wort\rKarl Heinz\r")},
       TempPath("cr-zwei") + ": Zeile 2: mehr als ein Wort, erlaubt ist eines je Zeile"},
      {{"--namen=alle"}, "Option „--namen“ erlaubt keinen Wert"},
  };
  for (const auto& c : cases) {
    const auto r = RunCli(c.args, "ja\n");
    EXPECT_EQ(r.status, 2) << c.args[0];
    EXPECT_EQ(r.out, "") << c.args[0];
    EXPECT_TRUE(r.err.starts_with("zarnovel-cli: " + c.problem + "\nAufruf: zarnovel-cli "))
        << c.args[0] << ": " << r.err;
  }
}

// Every part that moves below has two inner letters, which always swap
// ("Wort" always becomes "Wrot"), so the output is known.
TEST(CliTest, ShareMinimumLengthAndKeptWordsReachTheConversion) {
  std::string many;  // enough lines for the worker threads
  for (int i = 0; i < 3000; ++i) many += "Wort Nord-Haus\n";
  const struct {
    std::vector<std::string> args;
    std::string input, expected;
  } cases[] = {
      {{}, "Wort Nord-Haus\n", "Wrot Nrod-Huas\n"},
      {{"--mindestlaenge=5"}, "Wort Nord-Haus\n", "Wort Nord-Haus\n"},
      {{"--mindestlaenge", "5", "--jobs=4", WriteFile("viele", many)}, "", many},
      {{"--behalten=Heinz,Maria"}, "Karl-Heinz Maria\n", "Kral-Heinz Maria\n"},
      {{"--behalten=Nord;Wort"}, "Nord Wort Haus\n", "Nord Wort Huas\n"},
      {{"--behalten=\xE2\x80\x9ENord\xE2\x80\x9C, Wort."}, "Nord Wort Haus\n", "Nord Wort Huas\n"},
      {{"--behalten=Heinz", "--behalten", "Nord Wort"},
       "Nord-Haus Heinz Wort\n",
       "Nord-Huas Heinz Wort\n"},
      // Compared in NFC, whichever form the word and the text come in.
      {{"--behalten=Ju\xCC\x88rgen"},
       "J\xC3\xBCrgen Jo\xCC\x88rg\n",
       "J\xC3\xBCrgen Jr\xC3\xB6g\n"},
      {{"--behalten=J\xC3\xBCrgen"}, "Ju\xCC\x88rgen\n", "J\xC3\xBCrgen\n"},
      {{"--behalten-datei=" +
        WriteFile("behalten", "\xEF\xBB\xBF# Namen der Klasse\n\nKarl-Heinz\r\n  Maria \n#Wort\n")},
       "Karl-Heinz Maria Wort\n",
       "Karl-Heinz Maria Wrot\n"},
      {{"--behalten-datei=" + WriteFile("satzzeichen", "Nord.\n\xE2\x80\x9EWort\xE2\x80\x9C\n")},
       "Nord Wort Haus\n",
       "Nord Wort Huas\n"},
      // A list from a file of one word a line, as --behalten="$(cat datei)"
      // gives it, and a file whose lines end in a lone CR.
      {{"--behalten=Nord\nWort"}, "Nord Wort Haus\n", "Nord Wort Huas\n"},
      {{"--behalten-datei=" + WriteFile("cr", "Nord\rWort\r")},
       "Nord Wort Haus\n",
       "Nord Wort Huas\n"},
      {{"--anteil=100"}, "Wort\n", "Wrot\n"},
  };
  for (const auto& c : cases) {
    const auto r = RunCli(c.args, c.input);
    EXPECT_EQ(r.status, 0) << c.args[0] << ": " << r.err;
    EXPECT_EQ(r.out, c.expected) << c.args[0] << ", input: " << c.input.substr(0, 40);
  }

  std::string words;
  for (int i = 0; i < 200; ++i) words += "Wort ";
  for (const char* share : {"--anteil=75", "--anteil=50%", "--anteil=25"}) {
    const auto r = RunCli({share, "--seed=1"}, words + "\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Wort"), std::string::npos) << share << ": some words stay";
    EXPECT_NE(r.out.find("Wrot"), std::string::npos) << share << ": some are scrambled";
    EXPECT_EQ(RunCli({share, "--seed=1"}, words + "\n").out, r.out) << "the seed decides";
  }
}

TEST(CliTest, NamesListsTheBuiltInNamesOneALine) {
  const auto r = RunCli({"--namen"});
  EXPECT_EQ(r.status, 0);
  // The exact size of the built-in list, one line break to a name: adding or removing a name means
  // changing this number too.
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 268);
  // The breaks on both sides make each search match a whole line, not a part of a longer name. A
  // name on the very first line would not be found this way.
  for (const char* name :
       {"\nAnna-Lena\n", "\nBerlin\n", "\nJupiter\n", "\nSiemens\n", "\nK\xC3\xB6ln\n"}) {
    EXPECT_NE(r.out.find(name), std::string::npos) << name;
  }
  EXPECT_EQ(r.out.find("\nMaria\n"), std::string::npos);
}

TEST(CliTest, HelpAndVersionInShortAndLongForm) {
  const auto help = RunCli({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.starts_with("Aufruf: zarnovel-cli")) << help.out;
  EXPECT_NE(help.out.find("--ohne-ausnahmen"), std::string::npos);
  EXPECT_NE(help.out.find("-j, --jobs=N"), std::string::npos);
  EXPECT_EQ(RunCli({"-h"}).out, help.out);
  // Walks the help line by line and relies on its last line ending in a break: `at` then lands
  // exactly on the size and the loop ends.
  for (std::size_t at = 0; at < help.out.size();) {
    const std::size_t end = help.out.find('\n', at);
    const std::string line = help.out.substr(at, end - at);
    // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted: "ü" is C3 BC,
    // where BC is skipped, so it takes one column.
    const auto columns = std::count_if(line.begin(), line.end(), [](char c) {
      return (static_cast<unsigned char>(c) & 0xC0) != 0x80;  // one a character
    });
    EXPECT_LE(columns, 80) << line;
    at = end + 1;
  }

  const auto version = RunCli({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_TRUE(version.out.starts_with("zarnovel-cli ")) << version.out;
  EXPECT_NE(version.out.find("\nCopyright (c) 2026 The Zarnovel authors\nLizenz MIT"),
            std::string::npos)
      << version.out;
  EXPECT_EQ(RunCli({"-V"}).out, version.out);
}

// What the system reports comes out in German, with the name as the shell
// would need it, so that no name can start a message line of its own.
TEST(CliTest, SystemErrorsAreReportedInGerman) {
  // This file is never created. The expected message splits the name at its first line break and
  // shows three quoted pieces, which a shell joins into one word again.
  const std::string odd_name = TempPath("zwei\nzeilen");
  const struct {
    const char* name;
    std::vector<std::string> args;
    Streams streams;
    std::string err;
  } cases[] = {
      {"standard input closed",
       {},
       {.input_closed = true},
       "zarnovel-cli: Standardeingabe: ungültiger Dateideskriptor\n"},
      {"standard output closed",
       {},
       {.output_closed = true},
       "zarnovel-cli: Schreibfehler: ungültiger Dateideskriptor\n"},
      {"a full device",
       {},
       {.output_device = "/dev/full"},
       "zarnovel-cli: Schreibfehler: kein Platz mehr auf dem Gerät\n"},
      {"a full device, four threads",
       {"--jobs=4", WriteFile("many", std::string(1 << 20, 'x') + "\n")},
       {.output_device = "/dev/full"},
       "zarnovel-cli: Schreibfehler: kein Platz mehr auf dem Gerät\n"},
      {"the help on a full device",
       {"--help"},
       {.output_device = "/dev/full"},
       "zarnovel-cli: Schreibfehler: kein Platz mehr auf dem Gerät\n"},
      {"the version on a full device",
       {"-V"},
       {.output_device = "/dev/full"},
       "zarnovel-cli: Schreibfehler: kein Platz mehr auf dem Gerät\n"},
      {"a missing file with a line break in its name",
       {odd_name},
       {},
       "zarnovel-cli: '" + odd_name.substr(0, odd_name.find('\n')) +
           "'$'\\n''zeilen': Datei nicht gefunden\n"},
  };
  for (const auto& c : cases) {
    const auto r = RunCli(c.args, "ja\n", c.streams);
    EXPECT_EQ(r.status, 1) << c.name;
    // The whole of standard error is compared, so neither a second message nor the usage may
    // follow.
    EXPECT_EQ(r.err, c.err) << c.name;
  }
}

// Reads from `fd` until `size` bytes have come, the input ends, or nothing
// more arrives for a long while (the filter holding a line back).
std::string ReadSome(int fd, std::size_t size) {
  std::string got;
  char buffer[256];
  while (got.size() < size) {
    pollfd ready{.fd = fd, .events = POLLIN, .revents = 0};
    // Anything but 1 is a timeout after 20 seconds or an error. A closed far end also counts as
    // ready; the read below then returns 0 and ends the loop.
    if (::poll(&ready, 1, 20'000) != 1) break;
    // Never takes more than was asked for, so surplus output stays in the pipe and makes the next
    // step's comparison fail.
    const ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, size - got.size()));
    if (n <= 0) break;
    got.append(buffer, static_cast<std::size_t>(n));
  }
  return got;
}

// Through a FIFO and a pipe, as with `tail -f log | zarnovel-cli | cat`, each
// line is answered before the next one is sent, a lone CR and an LF that
// comes after it included. Words of up to three letters stay as they are.
TEST(CliTest, AnswersEachLineAsItArrivesFromAFifo) {
  const std::string fifo = TempPath("fifo");
  ::unlink(fifo.c_str());  // a run of an earlier process with the same number may have left it
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Opening a FIFO for reading normally waits for a writer, and this same thread opens the writing
  // end next; O_NONBLOCK avoids that deadlock. The order matters as well, since opening for
  // writing waits for a reader.
  const int read_end = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  const int write_end = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
  ::unlink(fifo.c_str());  // the ends stay open; the name is no longer needed
  ASSERT_GE(read_end, 0);
  ASSERT_GE(write_end, 0);
  // Clears O_NONBLOCK again. The flag belongs to the open file, which the program shares, and its
  // reads would otherwise fail when no line is there yet instead of waiting.
  ASSERT_EQ(::fcntl(read_end, F_SETFL, 0), 0);
  int out[2];
  // O_CLOEXEC here and on the FIFO keeps the test's own ends out of the program. If it inherited
  // the writing end of its input, it would never see that input end.
  ASSERT_EQ(::pipe2(out, O_CLOEXEC), 0);
  const std::string err = TempPath("stderr");
  // Four threads are allowed, but a FIFO is no regular file, so the filter converts line by line
  // on its own thread. The test's copies of the two ends passed on are closed right after: with
  // out[1] still open here, the last read would run into the timeout instead of the end.
  const pid_t pid = SpawnCli({"--jobs=4"}, {.in = read_end, .out = out[1], .err_path = err});
  ASSERT_GT(pid, 0);
  ::close(read_end);
  ::close(out[1]);

  // The lone CR must be answered without waiting to see whether an LF follows. When the LF then
  // arrives by itself, it is passed on as the rest of that break.
  const struct {
    std::string sent, answer;
  } steps[] = {
      {"Da ist es\n", "Da ist es\n"},
      {"ja\r", "ja\r"},
      {"\n", "\n"},
      {"so, da\r\n", "so, da\r\n"},
  };
  for (const auto& step : steps) {
    ASSERT_EQ(::write(write_end, step.sent.data(), step.sent.size()),
              static_cast<ssize_t>(step.sent.size()));
    EXPECT_EQ(ReadSome(out[0], step.answer.size()), step.answer) << "after " << step.sent;
  }
  // Without a break the line could still go on, so it is complete only once the writing end is
  // closed.
  ASSERT_EQ(::write(write_end, "und", 3), 3);
  ::close(write_end);
  // Asks for more than can come, so it reads to the end of the output and would catch an added
  // break or other surplus bytes.
  EXPECT_EQ(ReadSome(out[0], 100), "und");
  ::close(out[0]);
  EXPECT_EQ(WaitCli(pid), 0);
  EXPECT_EQ(ReadFile(err), "");
}

}  // namespace
}  // namespace zarnovel::testing
