/*
 * Turns a text into the sections of a worksheet. The source is cut into NFC lines once, converted
 * anew for every pairing of variant and level, and SheetOfVersions then lays out the pupils' parts
 * followed by the solutions. A text converted before joins the same path as a single version.
 * Which words count as changed is found by position alone, line i against line i and word w
 * against word w, so both sides must pass through SourceLines and Tokens. Nothing is kept from one
 * call to the next.
 */
#include "sheet/sheet.h"

#include <algorithm>
#include <utility>

#include "text/utf8_nfc.h"

namespace zarnovel {

namespace {

using Share = ConversionOptions::Share;

// The shares of the levels, from the easiest; `levels` levels take the last
// `levels` of them.
constexpr std::array<Share, kMaxLevels> kLevelShares = {Share::kQuarter, Share::kHalf,
                                                        Share::kThreeQuarters, Share::kAll};

// A paragraph of at most this many words, not ending a sentence, and
// followed by text, is taken for a heading.
constexpr std::size_t kHeadingWords = 8;

// The cast matters where char is signed: the lead byte 0xC3 of "Ä" would be negative there, count
// as blank and be cut off the word.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

// The result is a view into the caller's bytes; text of blanks alone comes out empty.
std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The tokens of a line as the engine cuts it: trimmed, cut at spaces, each
// token trimmed; runs of spaces make no empty token.
std::vector<std::string_view> Tokens(std::string_view line) {
  std::vector<std::string_view> tokens;
  std::string_view rest = TrimBlanks(line);
  while (!rest.empty()) {
    // Without a further space, find gives npos, and min makes the last token run to the end.
    // `rest` never begins with a space here, so end is at least 1 and the loop advances.
    const std::size_t end = std::min(rest.find(' '), rest.size());
    // Only spaces cut: "a\tb" stays one token, while the lone tab in "a \t b" is trimmed to
    // nothing and skipped.
    const std::string_view token = TrimBlanks(rest.substr(0, end));
    if (!token.empty()) tokens.push_back(token);
    rest.remove_prefix(end);
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  }
  return tokens;
}

// The text's lines in NFC, without the '\r' of a CR LF. A final '\n' ends
// the last line rather than beginning an empty one.
std::vector<std::string> SourceLines(std::string_view text) {
  std::vector<std::string> lines;
  // Only one '\n' goes: "a\n\n" still gives "a" and a blank line, but "\n" alone gives no lines,
  // like an empty text.
  if (text.ends_with('\n')) text.remove_suffix(1);
  if (text.empty()) return lines;
  Utf8NfcLine nfc;
  for (std::size_t start = 0;;) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    std::string_view line = text.substr(start, end - start);
    if (line.ends_with('\r')) line.remove_suffix(1);
    // Ill-formed text is the caller's fault; its line is taken as it is.
    lines.emplace_back(nfc.Take(line) ? line : nfc.text());
    // The test comes after the line is stored, so the empty line behind a remaining final '\n' is
    // kept as well.
    if (end == text.size()) break;
    start = end + 1;
  }
  return lines;
}

// The marks are compared as whole UTF-8 sequences at the word's end. Closing quotes count too, and
// both guillemets, since either can close a quotation.
bool EndsSentence(std::string_view word) {
  for (const std::string_view mark : {".", "!", "?", ":", ",", ";", "…", "“", "\"", "»", "«"}) {
    if (word.ends_with(mark)) return true;
  }
  return false;
}

// The paragraphs of `lines`, each word marked changed where it differs
// from the word at its place in `originals`.
std::vector<SheetParagraph> Paragraphs(const std::vector<std::string>& lines,
                                       const std::vector<std::string>& originals) {
  std::vector<SheetParagraph> paragraphs;
  paragraphs.reserve(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::vector<std::string_view> words = Tokens(lines[i]);
    // A line without a counterpart is compared with no words, so none of its words is marked.
    const std::vector<std::string_view> original =
        i < originals.size() ? Tokens(originals[i]) : std::vector<std::string_view>();
    SheetParagraph paragraph;
    paragraph.words.reserve(words.size());
    for (std::size_t w = 0; w < words.size(); ++w) {
      // A word beyond the end of the other line stays unmarked. An inserted word shifts all that
      // follow it, so these are then compared with their neighbours.
      const bool changed = w < original.size() && words[w] != original[w];
      paragraph.words.push_back({std::string(words[w]), changed});
    }
    paragraphs.push_back(std::move(paragraph));
  }
  // A second pass, because the rule looks at the next paragraph. Writing i + 1 < size() rather
  // than subtracting keeps an empty list from wrapping around; the last paragraph keeps its false.
  for (std::size_t i = 0; i + 1 < paragraphs.size(); ++i) {
    const std::vector<SheetWord>& words = paragraphs[i].words;
    // The test for empty must come first, as back() needs a word. Eight words still pass, nine do
    // not.
    paragraphs[i].keep_with_next = !words.empty() && words.size() <= kHeadingWords &&
                                   !EndsSentence(words.back().text) &&
                                   !paragraphs[i + 1].words.empty();
  }
  return paragraphs;
}

std::uint64_t WordCount(const std::vector<SheetParagraph>& paragraphs) {
  std::uint64_t count = 0;
  for (const SheetParagraph& paragraph : paragraphs) count += paragraph.words.size();
  return count;
}

// One level of one variant: its converted lines and its heading's name.
struct Version {
  std::vector<std::string> lines;
  std::string name;  // "Stufe 1 von 4", "Variante 2", or ""
  // The seed to print, not a record of the one used: it is empty for a single variant, though that
  // was converted with a seed too.
  std::optional<std::uint64_t> seed;
};

SheetSection PupilsSection(const SheetSettings& settings, const Version& version,
                           const std::vector<std::string>& original) {
  // `parts` stays empty here because the exercise decides below whether there are one or two. A
  // task of "" is kept as given; only nullopt brings in the proposed one.
  SheetSection section{
      .kind = SectionKind::kPupils,
      .name_line = settings.name_line == NameLine::kShown,
      .heading = version.name,
      .title = settings.title,
      .task = settings.task ? *settings.task : std::string(ProposedTask(settings.exercise)),
      .writing_lines = settings.exercise == Exercise::kCopying,
      .marks = Solution::kLeftOut,
      .parts = {},
      .seed = version.seed,
      .page_label = "Seite"};
  std::vector<SheetParagraph> scrambled = Paragraphs(version.lines, original);
  // The pupils do not see which words were scrambled.
  for (SheetParagraph& paragraph : scrambled) {
    for (SheetWord& word : paragraph.words) word.changed = false;
  }
  if (settings.exercise == Exercise::kReadingSpeed) {
    // Comparing the original with itself leaves every word unmarked.
    std::vector<SheetParagraph> plain = Paragraphs(original, original);
    // Counted before `plain` is moved from. Both parts show this count, so the two reading times
    // refer to the same number of words.
    const std::uint64_t words = WordCount(plain);
    section.parts.push_back({"Text 1: normal", std::move(plain), words});
    section.parts.push_back({"Text 2: vertauscht", std::move(scrambled), words});
  } else {
    section.parts.push_back({"", std::move(scrambled), std::nullopt});
  }
  return section;
}

SheetSection SolutionSection(const SheetSettings& settings, const Version& version,
                             const std::vector<std::string>& original) {
  // The original's words, marked where the version changed them.
  std::vector<SheetParagraph> paragraphs = Paragraphs(original, version.lines);
  return {.kind = SectionKind::kSolution,
          .name_line = false,
          .heading = version.name.empty() ? std::string("Lösung") : "Lösung: " + version.name,
          .title = settings.title,
          .task = "",
          .writing_lines = false,
          .marks = settings.solution,
          .parts = {{"", std::move(paragraphs), std::nullopt}},
          .seed = version.seed,
          .page_label = "Lösung, Seite"};
}

Sheet SheetOfVersions(const std::vector<Version>& versions,
                      const std::vector<std::string>& original, const SheetSettings& settings) {
  Sheet sheet;
  for (const Version& version : versions) {
    sheet.sections.push_back(PupilsSection(settings, version, original));
  }
  // A second loop puts the solutions behind all pupils' parts: with n versions, the solution of
  // section i is section n + i.
  if (settings.solution != Solution::kLeftOut) {
    for (const Version& version : versions) {
      sheet.sections.push_back(SolutionSection(settings, version, original));
    }
  }
  return sheet;
}

std::vector<std::string> Convert(const std::vector<std::string>& lines,
                                 const ConversionOptions& options, std::uint64_t seed) {
  // One run takes all lines in order, and each call starts a new run, so a version does not depend
  // on those converted before it.
  ConversionRun run(options, seed);
  std::vector<std::string> converted(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) run.ConvertLineUtf8(lines[i], converted[i]);
  return converted;
}

}  // namespace

double LineSpacingFactor(LineSpacing spacing) {
  switch (spacing) {
    case LineSpacing::kSingle:
      return 1.0;
    case LineSpacing::kOneAndAHalf:
      return 1.5;
    case LineSpacing::kDouble:
      return 2.0;
    case LineSpacing::kTwoAndAHalf:
      return 2.5;
  }
  // Reached only by a value that is none of the enumerators.
  return 1.0;
}

// The views point to string literals and so stay valid for the whole program.
std::string_view ProposedTask(Exercise exercise) {
  switch (exercise) {
    case Exercise::kReadingText:
      return "Lies den Text.";
    case Exercise::kCopying:
      return "Schreibe die Wörter richtig ab.";
    case Exercise::kReadingSpeed:
      return "Lies beide Texte laut. Miss jedes Mal die Zeit in Sekunden und rechne aus, "
             "wie viele Wörter du in einer Minute liest.";
  }
  return {};
}

ConversionOptions::Share LevelShare(int level, int levels) {
  // The index counts from the end of the table: level 1 of 2 gives 4 - 2 + 1 - 1 = 2, three
  // quarters, and level 2 gives 3, all. The preconditions keep it within 0 to 3.
  return kLevelShares[static_cast<std::size_t>(kMaxLevels - levels + level - 1)];
}

std::uint64_t VariantSeed(std::uint64_t seed, int variant) {
  // Neighbouring seeds overlap: variant 3 of seed 41 is variant 1 of seed 43.
  return seed + static_cast<std::uint64_t>(variant - 1);
}

Sheet BuildSheet(std::string_view text, const ConversionOptions& options, std::uint64_t seed,
                 const SheetSettings& settings) {
  const std::vector<std::string> original = SourceLines(text);
  std::vector<Version> versions;
  for (int variant = 1; variant <= settings.variants; ++variant) {
    for (int level = 1; level <= settings.levels; ++level) {
      // A fresh copy for each level, so that a replaced share does not reach the caller's options.
      ConversionOptions level_options = options;
      // With a single level LevelShare would give the whole text and override the share the caller
      // set, hence the condition.
      if (settings.levels > 1) level_options.share = LevelShare(level, settings.levels);
      std::string name;
      if (settings.variants > 1) name = "Variante " + std::to_string(variant);
      if (settings.levels > 1) {
        if (!name.empty()) name += ", ";
        name += "Stufe " + std::to_string(level) + " von " + std::to_string(settings.levels);
      }
      // All levels of a variant share its seed; they differ in their share alone.
      const std::uint64_t variant_seed = VariantSeed(seed, variant);
      versions.push_back({Convert(original, level_options, variant_seed), std::move(name),
                          settings.variants > 1 ? std::optional(variant_seed) : std::nullopt});
    }
  }
  return SheetOfVersions(versions, original, settings);
}

Sheet SheetOfConvertedText(std::string_view scrambled, std::string_view original,
                           const SheetSettings& settings) {
  // Both texts go through SourceLines, so a different line ending or composed against decomposed
  // letters do not mark a word. The exercise, task and solution settings still apply.
  return SheetOfVersions({{SourceLines(scrambled), "", std::nullopt}}, SourceLines(original),
                         settings);
}

}  // namespace zarnovel
