#ifndef ZARNOVEL_SHEET_SHEET_H_
#define ZARNOVEL_SHEET_SHEET_H_

// The worksheet a teacher hands out, as content: its sections (the pupils'
// part of each level or variant, the solutions), each with its header, task,
// title and paragraphs of words, every word marked as changed or not, and
// the rules by which its pages are filled. Front ends paint it: the window
// onto a printer or a PDF, the page into its print view. Plain C++ over the
// engine, so that both build it from the same input the same way.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/conversion.h"

namespace zarnovel {

enum class Exercise : std::uint8_t {
  kReadingText,   // "Lesetext": the scrambled text to read
  kCopying,       // "Abschreiben": a writing line under each line of it
  kReadingSpeed,  // "Lesetempo": the text plain, then scrambled, each timed
};

// How the solution marks the words that were scrambled, or that there is
// none.
enum class Solution : std::uint8_t { kUnderlined, kBold, kLeftOut };

enum class NameLine : std::uint8_t { kShown, kLeftOut };

inline constexpr int kMaxLevels = 4;
inline constexpr int kMaxVariants = 40;

// What the sheet holds; the defaults give a one-level reading sheet with the
// name line and an underlining solution.
struct SheetSettings {
  std::string title;                // UTF-8; no title line when empty
  std::optional<std::string> task;  // UTF-8; nullopt: ProposedTask; "": no task line
  NameLine name_line = NameLine::kShown;
  Exercise exercise = Exercise::kReadingText;
  // Levels of the same text, each its own share of words (LevelShare);
  // one level keeps the conversion's share. REQUIRES: 1..kMaxLevels.
  int levels = 1;
  // Variants of the same text and settings, each its own seed
  // (VariantSeed). REQUIRES: 1..kMaxVariants.
  int variants = 1;
  Solution solution = Solution::kUnderlined;
};

// How the sheet looks; the content does not depend on it, but every front
// end offers the same choices.
enum class SheetFont : std::uint8_t {
  kSerif,     // the serif of the text areas
  kSans,      // Liberation Sans
  kLiteracy,  // Andika, with the single-storey a and g of handwriting
  kDyslexia,  // OpenDyslexic
};
enum class LineSpacing : std::uint8_t { kSingle, kOneAndAHalf, kDouble, kTwoAndAHalf };
enum class LetterSpacing : std::uint8_t { kNormal, kWide };

inline constexpr int kMinSheetTextSizePt = 10;
inline constexpr int kMaxSheetTextSizePt = 36;

// A choice as `zarnovel --arbeitsblatt` and the page name it.
template <typename Choice>
struct NamedChoice {
  std::string_view name;
  Choice choice;
};

// The names of each choice, in the order the front ends offer them.
inline constexpr std::array<NamedChoice<Exercise>, 3> kExerciseNames = {{
    {"lesetext", Exercise::kReadingText},
    {"abschreiben", Exercise::kCopying},
    {"lesetempo", Exercise::kReadingSpeed},
}};
inline constexpr std::array<NamedChoice<Solution>, 3> kSolutionNames = {{
    {"unterstrichen", Solution::kUnderlined},
    {"fett", Solution::kBold},
    {"ohne", Solution::kLeftOut},
}};
inline constexpr std::array<NamedChoice<SheetFont>, 4> kFontNames = {{
    {"serif", SheetFont::kSerif},
    {"sans", SheetFont::kSans},
    {"andika", SheetFont::kLiteracy},
    {"opendyslexic", SheetFont::kDyslexia},
}};
inline constexpr std::array<NamedChoice<LineSpacing>, 4> kLineSpacingNames = {{
    {"1", LineSpacing::kSingle},
    {"1,5", LineSpacing::kOneAndAHalf},
    {"2", LineSpacing::kDouble},
    {"2,5", LineSpacing::kTwoAndAHalf},
}};

struct SheetLook {
  SheetFont font = SheetFont::kSerif;
  int text_size_pt = 14;  // REQUIRES: kMinSheetTextSizePt..kMaxSheetTextSizePt
  LineSpacing line_spacing = LineSpacing::kOneAndAHalf;
  LetterSpacing letter_spacing = LetterSpacing::kNormal;
};

// The distance from one line's top to the next, in lines of the font.
double LineSpacingFactor(LineSpacing spacing);

// The task proposed for `exercise`, in German ("Lies den Text.").
std::string_view ProposedTask(Exercise exercise);

// The share of words of level `level` (1 = the easiest) of `levels`: the
// `levels` largest of 25, 50, 75 and 100 %, in that order, so that the last
// level is always the whole text scrambled. REQUIRES: 1 <= level <= levels
// <= kMaxLevels.
ConversionOptions::Share LevelShare(int level, int levels);

// The seed of variant `variant` (1 = the first) of a class set made with
// `seed`: seed + variant - 1, wrapping, so that the seed printed on a
// variant, given alone, makes that variant again.
std::uint64_t VariantSeed(std::uint64_t seed, int variant);

struct SheetWord {
  std::string text;  // UTF-8, as it is printed
  bool changed;      // scrambled: it differs from the original word
};

// One paragraph of the text, a line of its source; no words is a blank line.
struct SheetParagraph {
  std::vector<SheetWord> words;
  // A short paragraph (a heading) with a paragraph after it: it stands on
  // the page of that paragraph's first lines.
  bool keep_with_next = false;
};

// A text within a section; the reading-speed exercise has two.
struct SheetPart {
  std::string label;  // "Text 1: normal", or "" for none
  std::vector<SheetParagraph> paragraphs;
  // With a box below the text for the reading time, showing the number of
  // words to read (the tokens the engine counts).
  std::optional<std::uint64_t> timed_words;
};

enum class SectionKind : std::uint8_t { kPupils, kSolution };

// What goes on the pages from one new page to the next: a pupils' part of
// one level or variant, or its solution.
struct SheetSection {
  SectionKind kind;
  bool name_line;       // "Name: ____  Klasse: ____  Datum: ____" on top
  std::string heading;  // "Stufe 2 von 4", "Variante 3", "Lösung: Variante 3", "Lösung"; or ""
  std::string title;    // the sheet's title, repeated on the solution
  std::string task;     // "" for none; the solution has none
  bool writing_lines;   // an empty line to write on under each line of text
  Solution marks;       // how changed words are marked (pupils' parts: kLeftOut)
  std::vector<SheetPart> parts;
  // The seed printed small in the footer (a class set's variants), if any.
  std::optional<std::uint64_t> seed;
  // The footer's words before the page numbers: "Seite" ("Seite 1 von 2"),
  // "Lösung, Seite". Pupils' and solution pages are counted apart, each
  // section from 1.
  std::string page_label;
};

// The rules by which the painters fill the pages. A section starts a new
// page, with its name line, heading, title, task and the label of its first
// part kept with the first lines of its text.
struct PageFlow {
  // A paragraph split between pages leaves at least this many lines on each
  // side; one too short for that moves whole to the next page.
  int min_lines_at_split = 2;
  // The gap between two paragraphs, in lines of text; none at a page's top.
  double paragraph_gap_lines = 0.5;
};

struct Sheet {
  // The pupils' parts in order (variant by variant, within each level by
  // level), then, unless the solution is left out, their solutions in the
  // same order.
  std::vector<SheetSection> sections;
  PageFlow flow;
};

// The sheet of `text` (UTF-8, paragraphs separated by '\n'; a '\r' before
// one is dropped), converted with `options` for each level and variant:
// variant v with VariantSeed(seed, v), level l with LevelShare(l, levels)
// in place of options.share. The words are the engine's tokens of each line
// (cut at spaces, trimmed of U+0000 to U+0020); a word is changed where the
// conversion gave other text than the original. The same text, options,
// seed and settings give the same sheet on every front end of one build.
// The text is put into NFC here; a line with bytes that are not UTF-8 is
// read as DecodeUtf8OrWindows1252 (text/utf8_or_windows1252.h) reads a
// file's, so that nothing is lost. REQUIRES: `options` and `settings` as
// their fields require.
Sheet BuildSheet(std::string_view text, const ConversionOptions& options, std::uint64_t seed,
                 const SheetSettings& settings);

// The sheet of a text converted before: `scrambled` line by line the
// output, `original` the text it came from (as for BuildSheet). One level
// and one variant, whatever `settings` ask; no seed is printed. A word is
// changed where the two differ at its place; an output edited by hand may
// have other words than the original, and is printed as it is. Both are
// read as BuildSheet reads its text.
Sheet SheetOfConvertedText(std::string_view scrambled, std::string_view original,
                           const SheetSettings& settings);

}  // namespace zarnovel

#endif  // ZARNOVEL_SHEET_SHEET_H_
