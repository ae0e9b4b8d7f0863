#include "engine/conversion.h"

#include <gtest/gtest.h>
#include <unicode/brkiter.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/conversion_oracle.h"
#include "engine/nfc.h"
#include "engine/test_text.h"

namespace zarnovel {
namespace {

using testing::kModes;
using testing::Mode;
using testing::ModeName;
using testing::SameCharacters;
using testing::Utf8;
using testing::WithMode;

std::u32string FromUtf8(const std::string& bytes) {
  const icu::UnicodeString utf16 = icu::UnicodeString::fromUTF8(bytes);
  std::u32string out(static_cast<std::size_t>(utf16.countChar32()), U'\0');
  UErrorCode status = U_ZERO_ERROR;
  utf16.toUTF32(reinterpret_cast<UChar32*>(out.data()), static_cast<std::int32_t>(out.size()),
                status);
  EXPECT_TRUE(U_SUCCESS(status)) << bytes;
  NormalizeNfc(out);
  return out;
}

std::u32string ConvertOne(const std::u32string& line, const ConversionOptions& options,
                          std::uint64_t seed, ConversionResult* counts = nullptr) {
  auto result = RunConversion(std::vector{line}, options, seed);
  if (counts != nullptr) *counts = result;
  return result.lines.at(0);
}

enum Modes { kBoth, kWithExceptionsOnly };

// Lines whose output does not depend on the random draws: every part has at
// most two inner letters, which are always exchanged.
TEST(RunConversionTest, DeterministicLines) {
  const struct {
    std::u32string input, expected;
    std::uint64_t words, unchanged;
    Modes modes = kBoth;
  } cases[] = {
      {U"", U"", 0, 0},
      {U" \t  \t ", U"", 0, 0},
      {U"Na - gut", U"Na - gut", 3, 3},           // a dash between spaces is a token of marks
      {U"  Da   ist  es  ", U"Da ist es", 3, 3},  // runs of spaces collapse
      {U"a \t b", U"a  b", 3, 3},                 // a tab between spaces: an empty token
      // Tokens are cut at spaces only: no space is ever inserted.
      {U"Ein,Tag", U"Ein,Tag", 1, 1},
      {U"x.y,z", U"x.y,z", 1, 1},
      {U"\"Halt\":", U"\"Hlat\":", 1, 0},
      {U"Halt, sagt er", U"Hlat, sgat er", 3, 1},  // the end of a line is like its middle
      {U"z.B. ok", U"z.B. ok", 2, 2},
      {U"(Tag)", U"(Tag)", 1, 1},
      // Quotes, apostrophes and dashes of every kind are no letters.
      {U"„Die“ »Tat« ‚Ziel‘", U"„Die“ »Tat« ‚Zeil‘", 3, 2},
      {U"geht’s geht's", U"ghet’s ghet's", 2, 0},
      {U"Haus–Baum—Tier", U"Huas–Buam—Teir", 1, 0},
      // White space other than the space, and format characters, stay put.
      {U"Haus\tBaum", U"Huas\tBuam", 1, 0},
      {U"Tier\u00A0Tor 100\u00A0km", U"Teir\u00A0Tor 100\u00A0km", 2, 1},
      {U"Wort\u00ADteil", U"Wrot\u00ADtiel", 1, 0},
      {U"Wort\u2009Wort\u202FWort", U"Wrot\u2009Wrot\u202FWrot", 1, 0},
      // Symbols and emoji, with their modifiers and joiners, never move.
      {U"🇩🇪🇫🇷 👨\u200D👩\u200D👧 🏳\uFE0F\u200D🌈",
       U"🇩🇪🇫🇷 👨\u200D👩\u200D👧 🏳\uFE0F\u200D🌈", 3, 3},
      {U"Dank❤\uFE0F Herz👍🏽", U"Dnak❤\uFE0F Hrez👍🏽", 2, 0},
      {U"Haus😀Baum €100 50%", U"Huas😀Buam €100 50%", 3, 2},
      // A letter and the combining marks that NFC cannot compose move as one.
      {U"Maq\u0307e", U"Mq\u0307ae", 1, 0},
      // Names stay, whole or as a part; the rest of the word is shuffled.
      {U"Anna-Lena Josephine-Marie.", U"Anna-Lena Josephine-Marie.", 2, 2},
      {U"Köln-Bonn", U"Köln-Bnon", 1, 0},
      {U"Hamburg. Annelies Alexander Sachsen Jerusalem",
       U"Hamburg. Annelies Alexander Sachsen Jerusalem", 5, 5},
      // Counted as unchanged exactly when the word came out as it went in.
      {U"Reeeh Haaal", U"Reeeh Haaal", 2, 2},
      {std::u32string(255, U'#'), std::u32string(255, U'#'), 1, 1},  // no length cut
      // With exceptions digits are no letters: numbers keep their value.
      {U"Am 3.10.1990 um 12:30 Uhr, 1.234,56 € 3,14159 4711 (1999), 12345678 +49-351-123",
       U"Am 3.10.1990 um 12:30 Uhr, 1.234,56 € 3,14159 4711 (1999), 12345678 +49-351-123", 12, 12,
       kWithExceptionsOnly},
      {U"3,14 2:30 1.5", U"3,14 2:30 1.5", 3, 3},  // without: parts of at most 3 digits
  };
  for (const Mode mode : kModes) {
    for (const auto& c : cases) {
      if (c.modes == kWithExceptionsOnly && mode == Mode::kWithoutExceptions) continue;
      ConversionResult counts;
      EXPECT_EQ(Utf8(ConvertOne(c.input, WithMode(mode), 1, &counts)), Utf8(c.expected))
          << Utf8(c.input) << " mode " << ModeName(mode);
      EXPECT_EQ(counts.word_count, c.words) << Utf8(c.input);
      EXPECT_EQ(counts.unchanged_count, c.unchanged) << Utf8(c.input);
    }
  }
}

// Every extended grapheme cluster (what a reader sees as one character) of
// `text`, by ICU.
std::set<std::u32string> GraphemeClusters(const std::u32string& text) {
  const icu::UnicodeString utf16 = icu::UnicodeString::fromUTF32(
      reinterpret_cast<const UChar32*>(text.data()), static_cast<std::int32_t>(text.size()));
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::BreakIterator> breaks(
      icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
  EXPECT_TRUE(U_SUCCESS(status));
  breaks->setText(utf16);
  std::set<std::u32string> clusters;
  for (std::int32_t begin = breaks->first(), end = breaks->next(); end != icu::BreakIterator::DONE;
       begin = end, end = breaks->next()) {
    std::u32string cluster;
    const icu::UnicodeString piece = utf16.tempSubStringBetween(begin, end);
    for (std::int32_t i = 0; i < piece.length(); i = piece.moveIndex32(i, 1)) {
      cluster += static_cast<char32_t>(piece.char32At(i));
    }
    clusters.insert(cluster);
  }
  return clusters;
}

// Lines whose letters are shuffled: over many draws, what must hold holds
// every time, and the letters do move.
TEST(RunConversionTest, OnlyLettersMoveInRealText) {
  const struct {
    std::u32string input;
    Modes modes = kBoth;
  } cases[] = {
      {U"„Sonnenschein“"},
      {U"Sie sagte: »Guten Morgen«."},
      {U"Am 3.10.1990 um 12:30 Uhr kostete es 1.234,56 €.", kWithExceptionsOnly},
      {U"Tel. 0351/123456-78, Durchwahl 4711", kWithExceptionsOnly},
      {U"Karl-Heinz Müller-Lüdenscheidt und Baden-Württemberg"},
      {U"Schreiben Sie an info@schule.de oder https://www.schule.de/pläne"},
      {U"Eingerückt\tmit\tTabulatoren, 100\u00A0Prozent"},
      {U"Sonnen😀schein Herzlich👍🏽 Danke❤\uFE0F Flaggen🇩🇪🇫🇷 "
       U"Familie👨\u200D👩\u200D👧"},
      {U"g\u0303uarani Maq\u0307ekl Schi\u0323\u0301ff"},
      {U"Donaudampfschifffahrt"},
      {U"Kleinigkeiten-Unterricht"},
  };
  for (const Mode mode : kModes) {
    for (const auto& c : cases) {
      if (c.modes == kWithExceptionsOnly && mode == Mode::kWithoutExceptions) continue;
      const auto clusters = GraphemeClusters(c.input);
      bool moved = false;
      for (std::uint64_t seed = 0; seed < 30; ++seed) {
        ConversionResult counts;
        const auto out = ConvertOne(c.input, WithMode(mode), seed, &counts);
        const auto verdict = testing::CheckConvertedLine(c.input, out, WithMode(mode));
        EXPECT_EQ(verdict.failure, "") << Utf8(c.input) << " -> " << Utf8(out);
        EXPECT_EQ(counts.unchanged_count, verdict.unchanged) << Utf8(out);
        for (const auto& cluster : GraphemeClusters(out)) {
          EXPECT_TRUE(clusters.contains(cluster))
              << "new cluster " << Utf8(cluster) << " in " << Utf8(out);
        }
        moved |= out != c.input;
      }
      EXPECT_TRUE(moved) << Utf8(c.input) << " mode " << ModeName(mode);
    }
  }
}

TEST(RunConversionTest, DigitsAreLettersOnlyWithoutExceptions) {
  ConversionResult counts;
  EXPECT_EQ(ConvertOne(U"(1999), 12345678", WithMode(Mode::kWithExceptions), 1, &counts),
            U"(1999), 12345678");
  EXPECT_EQ(counts.unchanged_count, 2u);

  bool moved = false;
  for (std::uint64_t seed = 0; seed < 20; ++seed) {
    const auto out = ConvertOne(U"12345678 3,14159", WithMode(Mode::kWithoutExceptions), seed);
    EXPECT_TRUE(SameCharacters(out, U"12345678 3,14159"));
    EXPECT_EQ(out.substr(0, 1) + out.substr(7, 4) + out.substr(15), U"18 3,9") << Utf8(out);
    moved |= out != U"12345678 3,14159";
  }
  EXPECT_TRUE(moved) << "inner digits are shuffled without exceptions";
}

// With exceptions a Roman numeral stays as a number does, as a whole word or
// as a part; without, and where the letters are no numeral, it is a word.
TEST(RunConversionTest, RomanNumeralsStayWithExceptionsOnly) {
  const struct {
    std::u32string token;
    std::u32string stays;  // with exceptions, in every output; empty: it moves
  } cases[] = {
      {U"XVIII.", U"XVIII."},
      {U"„XXIII“", U"„XXIII“"},
      {U"(MCMXC),", U"(MCMXC),"},
      {U"MMMCMXCIX", U"MMMCMXCIX"},
      {U"XVIII-XXIII", U"XVIII-XXIII"},
      {U"XVIII-Jahrhundert", U"XVIII-"},
      {U"CIVIL", U""},
      {U"MIXED", U""},
      {U"Xviii", U""},
      {U"xviii", U""},
      {U"XVIIII", U""},
      {U"MDCCCCX", U""},
      {U"IVXL", U""},
  };
  for (const auto& c : cases) {
    bool moved_with = false;
    bool moved_without = false;
    for (std::uint64_t seed = 0; seed < 20; ++seed) {
      const auto with = ConvertOne(c.token, WithMode(Mode::kWithExceptions), seed);
      EXPECT_EQ(with.substr(0, c.stays.size()), c.stays) << Utf8(c.token) << ", seed " << seed;
      moved_with |= with != c.token;
      moved_without |= ConvertOne(c.token, WithMode(Mode::kWithoutExceptions), seed) != c.token;
    }
    EXPECT_EQ(moved_with, c.stays != c.token) << Utf8(c.token) << " mit Ausnahmen";
    EXPECT_TRUE(moved_without) << Utf8(c.token) << " ohne Ausnahmen";
  }
}

TEST(RunConversionTest, PrefixAndSuffixPiecesAreShuffledSeparatelyWithExceptionsOnly) {
  const struct {
    std::u32string word;
    std::size_t split;
  } cases[] = {
      {U"freundlichen", 6}, {U"Kleinigkeiten", 7}, {U"Unterricht", 6},
      {U"Universum", 4},    {U"abfahren", 6},      {U"Tischen", 1},
  };
  for (const auto& c : cases) {
    const auto left = c.word.substr(1, c.split - 1);
    const auto right = c.word.substr(c.split, c.word.size() - c.split - 1);
    bool crossed_without = false;
    for (std::uint64_t seed = 0; seed < 40; ++seed) {
      const auto with = ConvertOne(c.word, WithMode(Mode::kWithExceptions), seed);
      EXPECT_TRUE(SameCharacters(with.substr(1, left.size()), left)) << Utf8(with);
      EXPECT_TRUE(SameCharacters(with.substr(c.split, right.size()), right)) << Utf8(with);
      const auto without = ConvertOne(c.word, WithMode(Mode::kWithoutExceptions), seed);
      crossed_without |= !SameCharacters(without.substr(1, left.size()), left);
    }
    if (!left.empty()) {
      EXPECT_TRUE(crossed_without) << Utf8(c.word) << " must not be split without exceptions";
    }
  }
}

TEST(RunConversionTest, FiveLetterWordsAreShuffledWholeDespiteABoundary) {
  // "unter" has its boundary after "un", but only longer words are divided.
  bool last_inner_moved = false;
  for (std::uint64_t seed = 0; seed < 40; ++seed) {
    last_inner_moved |= ConvertOne(U"unter", WithMode(Mode::kWithExceptions), seed)[3] != U'e';
  }
  EXPECT_TRUE(last_inner_moved);
}

TEST(RunConversionTest, LongLinesAndWordsAreConvertedWhole) {
  std::u32string line;
  for (int i = 0; i < 200; ++i) line += U"Da ist es. ";
  const auto out = ConvertOne(line, WithMode(Mode::kWithExceptions), 1);
  EXPECT_EQ(out, line.substr(0, line.size() - 1));

  std::u32string word(300, U'x');
  word.front() = U'A';
  word[150] = U'm';
  word.back() = U'Z';
  const auto scrambled = ConvertOne(word, WithMode(Mode::kWithoutExceptions), 1);
  EXPECT_EQ(scrambled.size(), word.size());
  EXPECT_EQ(scrambled.front(), U'A');
  EXPECT_EQ(scrambled.back(), U'Z');
  EXPECT_TRUE(SameCharacters(scrambled, word));

  std::u32string many_parts;  // one token of 50,000 parts: nothing is cut or added
  for (int i = 0; i < 50000; ++i) many_parts += U"ab,";
  EXPECT_EQ(ConvertOne(many_parts, WithMode(Mode::kWithExceptions), 1), many_parts);
}

TEST(RunConversionTest, CountsSpanLinesAndAreNotWrapped) {
  const std::vector<std::u32string> lines = {U"Das Gehirn liest", U"", U"anders."};
  const auto result = RunConversion(lines, {}, 3);
  ASSERT_EQ(result.lines.size(), 3u);
  EXPECT_EQ(result.lines[1], U"");
  EXPECT_EQ(result.word_count, 4u);
  // "Das" is unchanged; the other three words have 2 to 5 inner letters.
  EXPECT_EQ(result.unchanged_count, 1u);

  EXPECT_TRUE(RunConversion({}, {}, 3).lines.empty());

  const std::vector<std::u32string> many(65536, U"ja");
  const auto wide = RunConversion(many, {}, 3);
  EXPECT_EQ(wide.word_count, 65536u);
  EXPECT_EQ(wide.unchanged_count, 65536u);
}

TEST(RunConversionTest, SameSeedSameOutputOtherSeedOtherOutput) {
  const std::vector<std::u32string> lines = {
      U"Gemäß einer Studie des englischen Sprachwissenschaftlers ist es offenbar nicht wichtig,",
      U"in welcher Reihenfolge die Buchstaben in einem Wort angeordnet sind."};
  for (const Mode mode : kModes) {
    const auto a = RunConversion(lines, WithMode(mode), 42);
    const auto b = RunConversion(lines, WithMode(mode), 42);
    const auto c = RunConversion(lines, WithMode(mode), 43);
    EXPECT_EQ(a.lines, b.lines);
    EXPECT_NE(a.lines, c.lines);
  }
}

TEST(ConversionRunTest, PartsFromReseedPositionsGiveTheWholeRun) {
  constexpr std::uint64_t kPart = ConversionRun::kLinesPerSeed;
  std::vector<std::u32string> lines;
  for (std::uint64_t i = 0; i < 3 * kPart + 17; ++i) {
    lines.push_back(U"Gemäß einer Studie ist die Reihenfolge der Buchstaben unwichtig " +
                    std::u32string(i % 7, U'x'));
  }
  for (const Mode mode : kModes) {
    const auto whole = RunConversion(lines, WithMode(mode), 42);
    // The parts converted last to first, as threads might finish them.
    std::vector<std::u32string> parts(lines.size());
    std::uint64_t words = 0;
    std::uint64_t unchanged = 0;
    for (std::uint64_t first = lines.size() / kPart * kPart;; first -= kPart) {
      ConversionRun part(WithMode(mode), 42, first);
      for (std::uint64_t i = first; i < std::min<std::uint64_t>(first + kPart, lines.size()); ++i) {
        part.ConvertLine(lines[i], parts[i]);
      }
      words += part.WordCount();
      unchanged += part.UnchangedCount();
      if (first == 0) break;
    }
    EXPECT_EQ(parts, whole.lines);
    EXPECT_EQ(words, whole.word_count);
    EXPECT_EQ(unchanged, whole.unchanged_count);
  }
}

// The lines of Debian's German word list (wngerman), a few words to a line
// with assorted blanks between them.
std::vector<std::u32string> WordListLines() {
  std::ifstream list("/usr/share/dict/ngerman");
  EXPECT_TRUE(list) << "the German word list is missing: install wngerman (scripts/setup.sh does)";
  const std::u32string separators[] = {U" ", U"  ", U" \t ", U" \u00A0", U"\t", U". "};
  std::vector<std::u32string> lines(1);
  std::size_t words = 0;
  for (std::string word; std::getline(list, word); ++words) {
    if (words % 7 == 6) lines.emplace_back();
    lines.back() += FromUtf8(word) + separators[words % std::size(separators)];
  }
  return lines;
}

// Lines of random pieces: ASCII words, names and affixes, umlauts, Latin-1
// letters, numbers and symbols, other scripts, combining marks, digits,
// emoji, quotes, blanks and controls.
std::vector<std::u32string> GeneratedLines() {
  constexpr std::u32string_view kPieces =  // separated by '|'
      U"a|e|n|r|t|S|ä|ö|ü|ß|Ü|é|ª|µ|×|ÿ|¼|ł|λ|я|中|ǅ|ʰ|"
      U"e\u0301|q\u0307|g\u0303|\u0301|\u0316|😀|👍🏽|🇩🇪|\u200D|\uFE0F|1|7|42|²|"
      U" | | |  |\t|\u00A0|\u00AD|\u2009|\x01|\x7F|,|.|-|'|\"|(|)|@|–|„|“|»|’|€|"
      U"Anna|Berlin|Köln|Anna-Lena|Laura Marie|Günter|unter|über|ver|lichen|ung|keiten|"
      U"Wort|Haus|Sonne|Straße|Müller|Verantwortung|gemütlich";
  std::vector<std::u32string_view> pieces;
  for (std::size_t at = 0; at <= kPieces.size();) {
    const std::size_t end = std::min(kPieces.find(U'|', at), kPieces.size());
    pieces.push_back(kPieces.substr(at, end - at));
    at = end + 1;
  }
  std::mt19937_64 random(20261222);
  std::uniform_int_distribution<std::size_t> length(0, 40);
  std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
  std::vector<std::u32string> lines(700);
  for (auto& line : lines) {
    for (std::size_t n = length(random); n > 0; --n) line += pieces[pick(random)];
    NormalizeNfc(line);
  }
  return lines;
}

// ConvertLineUtf8 gives exactly the bytes, draws and counts of ConvertLine:
// both paths convert the same lines in runs of the same seed, line by line.
// Each character from U+0001 to U+007F but the space inside a word, at its
// edge and alone, in words of all lengths up to beyond 16 bytes.
std::u32string EveryAsciiCharacterInWords() {
  std::u32string line;
  for (char32_t c = 1; c < 0x80; ++c) {
    if (c == U' ') continue;
    for (std::size_t length = 1; length < 20; length += 3) {
      line += std::u32string(length, U'e') + c + U"ab" + U' ' + c + U"Haus ";
    }
  }
  return line;
}

TEST(ConvertLineUtf8Test, SameBytesDrawsAndCountsAsTheCodePointPath) {
  const struct {
    const char* name;
    std::vector<std::u32string> lines;
  } texts[] = {
      {"the word list", WordListLines()},
      {"generated text", GeneratedLines()},
      {"edge cases",
       {U"", U" \t ", U"\x01 Haus \x1F", U"a \t b", U"Haus\x00Maus Haus\x7FMaus", U"Anna-Lena",
        U"Laura Marie", U"Köln-Bonn Berlin-Köln", U"Unterricht überall Überall", U"12345678 3,14",
        U"Sonnenschein\u00A0", U"€ 😀 „Die“", U"Straße Strasse",
        U"Im XVIII. Jahrhundert, Kapitel XXIII-XXIV (MCMXC) CIVIL „MDCCCCX“ Ärger-MMXXIV",
        U"Haus, Ende. Wort\x7F Wort!\t Wort,, Wort2 Wort\u00A0 Verbindungen. "
        U"Zwischenspeicherung;"}},
      // Marks, quotes and letters beyond U+00FF at the edges of words of
      // ASCII or Latin-1, which are converted without them.
      {"edges of words",
       {U"„Verbindung“ „Übergänge“, –Haus– »Unterricht!« ‚Straßen‘ „Anna“",
        U"„Cafe\u0301“ „e\u0301Verbindung“ \u0301Verbindung Verbindung\u0301 Verbindung\u0301“",
        U"„ “ „“ „,“ … 😀Verbindung😀 😀Übergänge 🙂x🙂 Verbindungα "
        U"αVerbindung",
        U"Ωmega Verbindungω \x01„Verbindung“\x01 „Haus-Maus“ „12345678“ „Laura-Marie“"}},
      {"words across blocks of 64 bytes",
       {std::u32string(63, U'a') + U" " + std::u32string(70, U'b') + U", " +
            std::u32string(130, U'c') + U"“ ü" + std::u32string(60, U'd') + U" " +
            std::u32string(64, U'e'),
        // Blanks that go, so that the words after them move back across
        // blocks.
        std::u32string(70, U'\x01') + U" Verbindungen \x01" + std::u32string(60, U'\t') +
            U"Zwischenspeicher " + std::u32string(50, U'\x02') + U"„Übergänge“ \x03\x04 " +
            std::u32string(100, U'f') + U"."}},
      {"every ASCII character in a word", {EveryAsciiCharacterInWords()}},
  };
  for (const auto& text : texts) {
    for (const Mode mode : kModes) {
      for (std::uint64_t seed : {1, 2, 3}) {
        ConversionRun code_points(WithMode(mode), seed);
        ConversionRun bytes(WithMode(mode), seed);
        std::u32string expected;
        std::string got;
        for (const std::u32string& line : text.lines) {
          code_points.ConvertLine(line, expected);
          bytes.ConvertLineUtf8(Utf8(line), got);
          const auto where = [&] {
            return std::string(text.name) + ", mode " + ModeName(mode) + ", seed " +
                   std::to_string(seed) + ": " + Utf8(line);
          };
          ASSERT_EQ(got, Utf8(expected)) << where();
          ASSERT_EQ(bytes.WordCount(), code_points.WordCount()) << where();
          ASSERT_EQ(bytes.UnchangedCount(), code_points.UnchangedCount()) << where();
        }
      }
    }
  }
}

// The default options, and a share of all words given as such, are the
// classic rules: these outputs are those of the version before the options.
TEST(ConversionOptionsTest, ShareOfAllGivesTheClassicOutput) {
  const std::u32string line =
      U"„Gemäß einer Studie der Universität ist die Reihenfolge der Buchstaben unwichtig“, sagt "
      U"Anna-Lena am 3.10.1990 – Verantwortung!";
  const struct {
    Mode mode;
    std::uint64_t seed;
    std::u32string expected;
  } cases[] = {
      {Mode::kWithExceptions, 1,
       U"„Gäemß eeinr Sutdie der Uvniesräitt ist die Rheifenloge der Buhctsaben unwitchig“, sgat "
       U"Anna-Lena am 3.10.1990 – Vreantwrtonug!"},
      {Mode::kWithExceptions, 2,
       U"„Gäemß eeinr Sdtuie der Uivnsertiät ist die Riehfneogle der Bcuhtsaben uwnichtig“, sgat "
       U"Anna-Lena am 3.10.1990 – Vaertwntronug!"},
      {Mode::kWithExceptions, 3,
       U"„Geämß enier Stduie der Uvnierstiät ist die Reihenfgole der Buchstaben uwinhctig“, sgat "
       U"Anna-Lena am 3.10.1990 – Veratwnrotnug!"},
      {Mode::kWithoutExceptions, 1,
       U"„Gäemß eeinr Stduie der Uieäsivrntt ist die Rfioelgnehe der Bbcsteauhn uwinthicg“, sgat "
       U"Anna-Lena am 3.10.1990 – Vtortawunrneg!"},
      {Mode::kWithoutExceptions, 2,
       U"„Gäemß eeinr Sdtiue der Untävrsiiet ist die Refiohglene der Bhbcuesatn untihwcig“, sgat "
       U"Anna-Lena am 3.10.1990 – Voatntrneuwrg!"},
      {Mode::kWithoutExceptions, 3,
       U"„Geämß enier Studie der Utävsrieint ist die Reohelgnife der Bbcesthuan uhwtiicng“, sgat "
       U"Anna-Lena am 3.10.1990 – Veratnwnourtg!"},
  };
  for (const auto& c : cases) {
    ConversionOptions options = WithMode(c.mode);
    options.share = ConversionOptions::Share::kAll;
    EXPECT_EQ(Utf8(ConvertOne(line, options, c.seed)), Utf8(c.expected))
        << ModeName(c.mode) << ", seed " << c.seed;
  }
}

// Of words that every shuffle changes ("Wort" always becomes "Wrot"), the
// share asked for is scrambled, within five standard deviations of a fair
// draw; the others come out as they were and count as unchanged.
TEST(ConversionOptionsTest, ShareOfWordsIsScrambledAndTheRestCountsAsUnchanged) {
  constexpr std::uint64_t kWords = 10000;
  std::u32string line;
  for (std::uint64_t i = 0; i < kWords; ++i) line += U"Wort ";
  using Share = ConversionOptions::Share;
  for (const Mode mode : kModes) {
    for (const Share share : {Share::kThreeQuarters, Share::kHalf, Share::kQuarter}) {
      ConversionOptions options = WithMode(mode);
      options.share = share;
      ConversionResult result;
      const std::u32string out = ConvertOne(line, options, 7, &result);
      const double p = static_cast<double>(share) / 100;
      const double expected = kWords * p;
      const double bound = 5 * std::sqrt(kWords * p * (1 - p));
      const auto scrambled = static_cast<double>(kWords - result.unchanged_count);
      EXPECT_NEAR(scrambled, expected, bound) << ModeName(mode) << ", share " << p;
      std::uint64_t wrot = 0;
      for (std::size_t at = 0; (at = out.find(U"Wrot", at)) != std::u32string::npos; ++at) ++wrot;
      EXPECT_EQ(wrot, kWords - result.unchanged_count) << "only the scrambled words changed";
      EXPECT_EQ(ConvertOne(line, options, 7), out) << "the seed decides which words";
    }
  }
}

// The minimum length and the kept words, in both modes and for several
// seeds. Every part that moves here has two inner letters, which always
// swap, so the output is fixed.
TEST(ConversionOptionsTest, MinimumLengthAndKeptWords) {
  const struct {
    int min_length;
    std::vector<std::u32string> kept;
    std::u32string input, expected;
    std::uint64_t unchanged;
  } cases[] = {
      {4, {}, U"Wort Nord-Haus", U"Wrot Nrod-Huas", 0},
      // A part shorter than the minimum stays; the rest of the word is shuffled.
      {5, {}, U"Wort Nord-Haus", U"Wort Nord-Haus", 2},
      {5, {}, U"Wort-Esel", U"Wort-Esel", 1},
      {9, {}, U"Nordwand-Wort", U"Nordwand-Wort", 1},
      {10, {}, U"Abendbrot", U"Abendbrot", 1},
      // Kept words: whole, or as a part, as the built-in names are.
      {4, {U"Photosynthese"}, U"Photosynthese, Wort", U"Photosynthese, Wrot", 1},
      {4, {U"Karl-Heinz"}, U"„Karl-Heinz“ Wort", U"„Karl-Heinz“ Wrot", 1},
      {4, {U"Heinz"}, U"Karl-Heinz", U"Kral-Heinz", 0},
      {4, {U"München", U"Jupiter"}, U"München-Nord", U"München-Nrod", 0},
      // Case as written: "wort" keeps no "Wort".
      {4, {U"wort"}, U"Wort wort", U"Wrot wort", 1},
      // Compared in NFC: a decomposed ü in the text is the kept ü.
      {4, {U"Jürgen"}, FromUtf8("Ju\xCC\x88rgen Wort"), U"Jürgen Wrot", 1},
      // A letter with a mark that has no composed form, in a kept part.
      {4, {U"Maq\u0307e"}, U"Maq\u0307e-Wort", U"Maq\u0307e-Wrot", 0},
  };
  for (const Mode mode : kModes) {
    for (const auto& c : cases) {
      ConversionOptions options = WithMode(mode);
      options.min_length = c.min_length;
      options.kept_words = KeptWords(c.kept);
      for (std::uint64_t seed : {1, 2, 3}) {
        ConversionResult result;
        const std::u32string out = ConvertOne(c.input, options, seed, &result);
        EXPECT_EQ(Utf8(out), Utf8(c.expected))
            << Utf8(c.input) << ", " << ModeName(mode) << ", minimum " << c.min_length;
        EXPECT_EQ(result.unchanged_count, c.unchanged) << Utf8(c.input);
        EXPECT_EQ(testing::CheckConvertedLine(FromUtf8(Utf8(c.input)), out, options).failure, "")
            << Utf8(c.input);
      }
    }
  }
}

TEST(SharedStatusLineTest, CountsInTheWindowsWordingWithTheSingularForOne) {
  EXPECT_EQ(SharedStatusLine(12, 5), U"12 Wörter   -  5 Wörter ohne Vertauschungen");
  EXPECT_EQ(SharedStatusLine(1, 1), U"1 Wort   -  1 Wort ohne Vertauschungen");
  EXPECT_EQ(SharedStatusLine(2, 1), U"2 Wörter   -  1 Wort ohne Vertauschungen");
  EXPECT_EQ(SharedStatusLine(1, 0), U"1 Wort   -  0 Wörter ohne Vertauschungen");
  EXPECT_EQ(SharedStatusLine(0, 0), U"0 Wörter   -  0 Wörter ohne Vertauschungen");
  EXPECT_EQ(SharedStatusLine(70000, 65536), U"70000 Wörter   -  65536 Wörter ohne Vertauschungen");
}

}  // namespace
}  // namespace zarnovel
