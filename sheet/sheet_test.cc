/*
 * Checks finished sheets against the engine rather than against stored scrambled text. Converted
 * runs the sample through RunConversion on code points, while BuildSheet converts it as UTF-8, and
 * Text flattens a section so that the two can be compared as strings. A table of settings covers
 * the order, headings, seeds and shares of the sections; the other tests cover the exercises, the
 * heading rule and text converted beforehand.
 */
#include "sheet/sheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/utf8.h"
#include "text/utf8_nfc.h"

namespace zarnovel {
namespace {

// Single spaces and no blanks at the line ends, so that joining the tokens again gives exactly
// this text. It has a heading, a blank line and a final '\n', and 4 + 17 + 0 + 15 = 36 words.
constexpr std::string_view kText =
    "Die Geschichte vom Wald\n"
    "Gemäß einer Studie der Universität ist es egal, in welcher Reihenfolge die "
    "Buchstaben in einem Wort stehen.\n"
    "\n"
    "Das ist so, weil wir nicht jeden Buchstaben einzeln lesen, sondern das Wort als Ganzes.\n";
constexpr std::uint64_t kSeed = 41;

// The words of `section`'s part `part`, joined by spaces, a paragraph a line.
std::string Text(const SheetSection& section, std::size_t part = 0) {
  std::string text;
  // at() throws when the section has no such part, which fails the test instead of reading past
  // the end.
  for (const SheetParagraph& paragraph : section.parts.at(part).paragraphs) {
    for (const SheetWord& word : paragraph.words) {
      // Compares addresses, not text: a later word that equals the first one still gets its space.
      if (&word != &paragraph.words.front()) text += ' ';
      text += word.text;
    }
    text += '\n';
  }
  return text;
}

// The same words as the engine gives the text on its own.
std::string Converted(ConversionOptions options, std::uint64_t seed,
                      ConversionOptions::Share share) {
  options.share = share;
  std::vector<std::u32string> lines;
  // The final '\n' is left off, or the code after the loop would add an empty line that the sheet
  // does not have.
  std::string_view rest = kText.substr(0, kText.size() - 1);
  for (std::size_t end; (end = rest.find('\n')) != std::string_view::npos;
       rest.remove_prefix(end + 1)) {
    lines.emplace_back();
    DecodeUtf8Nfc(rest.substr(0, end), lines.back());
  }
  // What remains after the last '\n' is a line too, and the loop, which stops when it finds no
  // further '\n', has not taken it.
  lines.emplace_back();
  DecodeUtf8Nfc(rest, lines.back());
  std::string text;
  for (const std::u32string& line : RunConversion(lines, options, seed).lines) {
    AppendUtf8(line, text);
    text += '\n';
  }
  return text;
}

// Each case names the pupils' sections it expects; the solutions are derived from the same list.
// Their marks are checked against a separately converted text, place by place.
TEST(SheetTest, SectionsFollowTheSettings) {
  using Share = ConversionOptions::Share;
  struct Version {
    std::string heading;
    std::uint64_t seed;
    // The share this version must be converted with, whether it comes from the options or from its
    // level.
    Share share;
  };
  struct Case {
    const char* name;
    SheetSettings settings;
    std::vector<Version> pupils;  // the solutions follow in the same order
    // True just in the cases with more than one variant; elsewhere the section must carry no seed,
    // although one was used.
    bool printed_seed;
  };
  SheetSettings levels;
  levels.levels = 4;
  SheetSettings two_levels;
  two_levels.levels = 2;
  // Differs from the default underlining, so the check of `marks` shows that the setting is passed
  // on.
  two_levels.solution = Solution::kBold;
  SheetSettings class_set;
  class_set.variants = 3;
  SheetSettings both;
  both.variants = 2;
  both.levels = 2;
  SheetSettings without_solution;
  without_solution.solution = Solution::kLeftOut;
  without_solution.variants = 2;
  ConversionOptions options;
  // Half is none of the shares of the two-level cases, so a level that failed to replace it would
  // show up, as would a single sheet that did not keep it.
  options.share = Share::kHalf;
  for (const Case& c : {
           Case{"one sheet keeps the share set", {}, {{"", kSeed, Share::kHalf}}, false},
           Case{"four levels",
                levels,
                {{"Stufe 1 von 4", kSeed, Share::kQuarter},
                 {"Stufe 2 von 4", kSeed, Share::kHalf},
                 {"Stufe 3 von 4", kSeed, Share::kThreeQuarters},
                 {"Stufe 4 von 4", kSeed, Share::kAll}},
                false},
           Case{"two levels end at the whole text",
                two_levels,
                {{"Stufe 1 von 2", kSeed, Share::kThreeQuarters},
                 {"Stufe 2 von 2", kSeed, Share::kAll}},
                false},
           Case{"a class set",
                class_set,
                {{"Variante 1", kSeed, Share::kHalf},
                 {"Variante 2", kSeed + 1, Share::kHalf},
                 {"Variante 3", kSeed + 2, Share::kHalf}},
                true},
           Case{"levels of each variant",
                both,
                {{"Variante 1, Stufe 1 von 2", kSeed, Share::kThreeQuarters},
                 {"Variante 1, Stufe 2 von 2", kSeed, Share::kAll},
                 {"Variante 2, Stufe 1 von 2", kSeed + 1, Share::kThreeQuarters},
                 {"Variante 2, Stufe 2 von 2", kSeed + 1, Share::kAll}},
                true},
           Case{"without the solution",
                without_solution,
                {{"Variante 1", kSeed, Share::kHalf}, {"Variante 2", kSeed + 1, Share::kHalf}},
                true},
       }) {
    SCOPED_TRACE(c.name);
    const Sheet sheet = BuildSheet(kText, options, kSeed, c.settings);
    const bool solved = c.settings.solution != Solution::kLeftOut;
    // Fatal on a mismatch, since the loop below tells pupils' parts from solutions by their index.
    ASSERT_EQ(sheet.sections.size(), c.pupils.size() * (solved ? 2 : 1));
    for (std::size_t i = 0; i < sheet.sections.size(); ++i) {
      const SheetSection& section = sheet.sections[i];
      const bool solution = i >= c.pupils.size();
      // The remainder pairs a solution with its pupils' part: with four versions, section 5 is the
      // solution of version 1, counted from 0.
      const Version& version = c.pupils[i % c.pupils.size()];
      SCOPED_TRACE(section.heading);
      EXPECT_EQ(section.kind, solution ? SectionKind::kSolution : SectionKind::kPupils);
      EXPECT_EQ(section.heading, !solution                 ? version.heading
                                 : version.heading.empty() ? "Lösung"
                                                           : "Lösung: " + version.heading);
      EXPECT_EQ(section.page_label, solution ? "Lösung, Seite" : "Seite");
      EXPECT_EQ(section.name_line, !solution);
      EXPECT_EQ(section.task, solution ? "" : "Lies den Text.");
      EXPECT_EQ(section.seed, c.printed_seed ? std::optional(version.seed) : std::nullopt);
      EXPECT_EQ(section.marks, solution ? c.settings.solution : Solution::kLeftOut);
      const std::string converted = Converted(options, version.seed, version.share);
      ASSERT_EQ(section.parts.size(), 1u);
      if (!solution) {
        EXPECT_EQ(Text(section), converted);
        continue;
      }
      // The solution is the original, with the words marked that its
      // pupils' part has changed.
      EXPECT_EQ(Text(section), kText);
      // Used only to cut the converted text into words the way a sheet does, so that both sides
      // can be indexed alike.
      const Sheet pupils = SheetOfConvertedText(converted, kText, {});
      const std::vector<SheetParagraph>& shown = pupils.sections[0].parts[0].paragraphs;
      const std::vector<SheetParagraph>& marked = section.parts[0].paragraphs;
      // This and the check of the word counts are fatal because the loops index both lists with
      // the same numbers.
      ASSERT_EQ(marked.size(), shown.size());
      int changed = 0;
      for (std::size_t p = 0; p < marked.size(); ++p) {
        ASSERT_EQ(marked[p].words.size(), shown[p].words.size());
        for (std::size_t w = 0; w < marked[p].words.size(); ++w) {
          // Holds in both directions: a changed word without a mark fails, and so does a mark on
          // an unchanged word.
          EXPECT_EQ(marked[p].words[w].changed, marked[p].words[w].text != shown[p].words[w].text)
              << marked[p].words[w].text;
          changed += marked[p].words[w].changed;
        }
      }
      // Without this, a conversion that changed nothing would pass the comparison above with no
      // mark at all.
      EXPECT_GT(changed, 0);
    }
  }
}

// With one level and one variant, section 0 is the pupils' part and section 1 its solution.
TEST(SheetTest, ExercisesShapeThePupilsPart) {
  SheetSettings copying;
  copying.exercise = Exercise::kCopying;
  copying.name_line = NameLine::kLeftOut;
  copying.title = "Der Wald";
  const Sheet copy = BuildSheet(kText, {}, kSeed, copying);
  EXPECT_TRUE(copy.sections[0].writing_lines);
  EXPECT_FALSE(copy.sections[0].name_line);
  EXPECT_EQ(copy.sections[0].task, "Schreibe die Wörter richtig ab.");
  // The lines to write on belong to the pupils' part alone, while the title is repeated on the
  // solution.
  EXPECT_FALSE(copy.sections[1].writing_lines);
  EXPECT_EQ(copy.sections[1].title, "Der Wald");

  SheetSettings speed;
  speed.exercise = Exercise::kReadingSpeed;
  // An empty string is a value, not nullopt, so the proposed task must not take its place.
  speed.task = "";
  const Sheet timed = BuildSheet(kText, {}, kSeed, speed);
  const SheetSection& pupils = timed.sections[0];
  EXPECT_EQ(pupils.task, "");
  ASSERT_EQ(pupils.parts.size(), 2u);
  EXPECT_EQ(pupils.parts[0].label, "Text 1: normal");
  EXPECT_EQ(pupils.parts[1].label, "Text 2: vertauscht");
  // The solution shows the original's words, so the first text to be timed must be the unscrambled
  // one.
  EXPECT_EQ(Text(pupils, 0), Text(timed.sections[1]));
  // Default options are expected to scramble the whole text.
  EXPECT_EQ(Text(pupils, 1), Converted({}, kSeed, ConversionOptions::Share::kAll));
  EXPECT_EQ(pupils.parts[0].timed_words, 36u);
  EXPECT_EQ(pupils.parts[1].timed_words, 36u);
  // Neither text may give away the scrambled words, not even the second, which does differ from
  // the original.
  for (const SheetPart& part : pupils.parts) {
    for (const SheetParagraph& paragraph : part.paragraphs) {
      for (const SheetWord& word : paragraph.words) EXPECT_FALSE(word.changed) << word.text;
    }
  }
}

// Ten lines, two of them kept: "Kapitel 1" and "Erster Teil". The others end in a mark, stand
// before a blank line, are blank themselves or come last.
TEST(SheetTest, OnlyAShortLineBeforeTextIsKeptWithIt) {
  const std::string text =
      "Kapitel 1\nEs war einmal.\nKurz.\nNoch ein Satz.\nDie Überschrift vor einer Leerzeile\n\n"
      "Erster Teil\n„So geht es“, sagte sie,\nund ging weiter.\nLetzte Zeile";
  // The flags are read from the pupils' part, so the rule is applied to the converted words, with
  // their number and their final marks.
  const Sheet sheet = BuildSheet(text, {}, kSeed, {});
  std::vector<bool> kept;
  for (const SheetParagraph& paragraph : sheet.sections[0].parts[0].paragraphs) {
    kept.push_back(paragraph.keep_with_next);
  }
  EXPECT_EQ(kept, (std::vector<bool>{true, false, false, false, false, false, true, false, false,
                                     false}));
}

// The double spaces stand at different places in the two texts, and the second original line has a
// word more than the output.
TEST(SheetTest, ConvertedTextIsPrintedAsItIsWithItsChangesMarked) {
  const Sheet sheet = SheetOfConvertedText("Das Gherin  lseit\r\nvon Hnad\n",
                                           "Das  Gehirn liest\r\nvon Hand geschrieben\n", {});
  ASSERT_EQ(sheet.sections.size(), 2u);
  // Runs of spaces and the '\r' are gone, but the missing word is not filled in.
  EXPECT_EQ(Text(sheet.sections[0]), "Das Gherin lseit\nvon Hnad\n");
  EXPECT_EQ(Text(sheet.sections[1]), "Das Gehirn liest\nvon Hand geschrieben\n");
  std::vector<bool> changed;
  for (const SheetParagraph& paragraph : sheet.sections[1].parts[0].paragraphs) {
    for (const SheetWord& word : paragraph.words) changed.push_back(word.changed);
  }
  // "Gehirn", "liest" and "Hand" differ from the word at their place. "geschrieben" has no
  // counterpart in the output and therefore stays unmarked.
  EXPECT_EQ(changed, (std::vector<bool>{false, true, true, false, true, false}));
  EXPECT_EQ(sheet.sections[1].seed, std::nullopt);
}

}  // namespace
}  // namespace zarnovel
