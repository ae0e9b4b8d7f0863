/*
 * Turns text values into fields of ConversionOptions, driven by one table whose rows hold a
 * setting's texts, its choices and the function that applies it. Front ends list the rows through
 * ConversionSettings or look one up by name with FindConversionSetting, then hand the value to the
 * row's setter. Each setter checks the whole value before it writes, so a rejected one leaves the
 * options as they were and comes back as a German message, while an empty optional means success.
 * Mode, share and minimum length replace the earlier value; kept words add to it.
 * SetFromCommandLine puts one stricter check in front of the kept words.
 */
#include "engine/conversion_settings.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "text/kept_word_list.h"

namespace zarnovel {

namespace {

using Problem = ConversionSetting::Problem;
using Mode = ConversionOptions::Mode;
using Share = ConversionOptions::Share;

// The modes, in the order of Mode's values.
constexpr SettingChoice kModeChoices[] = {
    {"mit-ausnahmen", "mit Ausnahmen",
     "Zahlen bleiben stehen, auch römische wie XVIII;\n"
     "Vor- und Nachsilben werden getrennt vertauscht\n"
     "(Voreinstellung)"},
    {"ohne-ausnahmen", "ohne Ausnahmen",
     "auch Ziffern werden vertauscht, keine Silbengrenzen;\n"
     "ab vier inneren Buchstaben volle Zufallsfolge;\n"
     "von beiden Arten gilt die zuletzt genannte"},
};

// ConversionOptions::kShares, as the front ends offer them.
constexpr SettingChoice kShareChoices[] = {
    {"100", "100 %", {}}, {"75", "75 %", {}}, {"50", "50 %", {}}, {"25", "25 %", {}}};
// Compares only the number of rows. SetShare searches kShares and not this table, so a row whose
// value is missing there would be offered and then rejected; change both together.
static_assert(std::size(kShareChoices) == ConversionOptions::kShares.size());

// Every minimum length from kShortestMinLength to kLongestMinLength.
constexpr SettingChoice kMinLengthChoices[] = {{"4", "4", {}},  {"5", "5", {}}, {"6", "6", {}},
                                               {"7", "7", {}},  {"8", "8", {}}, {"9", "9", {}},
                                               {"10", "10", {}}};
// With limits 4 and 10 this demands 10 - 4 + 1 = 7 rows, so moving either limit stops the build
// until the table follows.
static_assert(std::size(kMinLengthChoices) ==
              ConversionOptions::kLongestMinLength - ConversionOptions::kShortestMinLength + 1);

// A whole decimal number from `min` to `max`, as the filter reads numbers:
// digits only, no sign, no blanks.
std::optional<int> ParseNumber(std::string_view text, int min, int max) {
  int value = 0;
  // from_chars skips no white space and takes no plus sign, and it reports a number too large for
  // int as an error instead of wrapping.
  const auto [at, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end check refuses trailing characters: "75x" parses as 75 but stops at the x. Leading
  // zeros pass, so "075" gives 75.
  if (error != std::errc() || at != text.data() + text.size() || text.empty() || value < min ||
      value > max) {
    return std::nullopt;
  }
  return value;
}

// "„value“", as a message quotes what was given.
std::string Quoted(std::string_view value) { return "„" + std::string(value) + "“"; }

std::optional<Problem> SetMode(std::string_view value, ConversionOptions& options) {
  // Compares with the value column, not the label: "mit-ausnahmen" matches, "mit Ausnahmen" does
  // not.
  const auto* choice = std::find_if(std::begin(kModeChoices), std::end(kModeChoices),
                                    [&](const SettingChoice& mode) { return mode.value == value; });
  if (choice == std::end(kModeChoices)) {
    return "ungültige Art " + Quoted(value) + " (erlaubt: " + std::string(kModeChoices[0].value) +
           " oder " + std::string(kModeChoices[1].value) + ")";
  }
  // The row's index becomes the enum value: "ohne-ausnahmen" is row 1, hence kWithoutExceptions.
  // Reordering the rows or Mode's enumerators alone would silently select the wrong mode.
  options.mode = static_cast<Mode>(choice - std::begin(kModeChoices));
  return std::nullopt;
}

// The percentage, with or without a "%" after it.
std::optional<Problem> SetShare(std::string_view value, ConversionOptions& options) {
  std::string_view number = value;
  // Takes off one sign at most: "75%" leaves "75", while "75%%" leaves "75%" and "75 %" leaves a
  // trailing blank, both of which ParseNumber refuses.
  if (number.ends_with('%')) number.remove_suffix(1);
  const std::optional<int> percent = ParseNumber(number, 0, 100);
  const auto& shares = ConversionOptions::kShares;
  // An empty optional equals no int, so text that is no number and a number that is no share, such
  // as 60, both end at shares.end() and get the same message.
  const auto* share = std::find_if(shares.begin(), shares.end(),
                                   [&](Share share) { return percent == static_cast<int>(share); });
  if (share == shares.end()) {
    return "ungültiger Anteil " + Quoted(value) + " (erlaubt: 100, 75, 50 oder 25)";
  }
  options.share = *share;
  return std::nullopt;
}

std::optional<Problem> SetMinLength(std::string_view value, ConversionOptions& options) {
  constexpr int kMin = ConversionOptions::kShortestMinLength;
  constexpr int kMax = ConversionOptions::kLongestMinLength;
  // The range check happens inside ParseNumber, so "3" and "abc" both come back empty. It upholds
  // the precondition that ConversionOptions states for min_length.
  const std::optional<int> length = ParseNumber(value, kMin, kMax);
  if (!length) {
    return "ungültige Mindestlänge " + Quoted(value) + " (erlaubt: " + std::to_string(kMin) +
           " bis " + std::to_string(kMax) + ")";
  }
  options.min_length = *length;
  return std::nullopt;
}

// Repeated calls accumulate, since the words already kept are copied in front of the new ones. A
// value without a single word is no error here.
std::optional<Problem> AddKeptWords(std::string_view value, ConversionOptions& options) {
  // The set is read-only, shared by every copy of the options: the words
  // given before and these make a new one.
  const auto kept = options.kept_words.words();
  std::vector<std::u32string> words(kept.begin(), kept.end());
  // A true result means invalid UTF-8. Returning now drops the local list, including words that
  // may have been appended to it, and the earlier set stays in place.
  if (AddKeptWordList(value, words)) return "ungültiges UTF-8 in den Wörtern zum Behalten";
  options.kept_words = KeptWords(std::move(words));
  return std::nullopt;
}

using enum ConversionSetting::Given;
using enum ConversionSetting::Kept;

// The order in which the front ends present them.
constexpr ConversionSetting kSettings[] = {
    {
        .name = "art",
        .given = kByChoice,
        .value_name = {},
        .help = {},
        .label = "Art",
        .tooltip = {},
        .choices = kModeChoices,
        .default_value = "mit-ausnahmen",
        .kept = kUntilClosed,
        .set = SetMode,
    },
    {
        .name = "anteil",
        .given = kAsValue,
        .value_name = "PROZENT",
        .help = "nur so viel Prozent der Wörter vertauschen, die sich\n"
                "vertauschen ließen: 100 (Voreinstellung), 75, 50\n"
                "oder 25; welche es trifft, entscheidet der Zufall",
        .label = "Anteil",
        .tooltip = "Wie viele der Wörter, die sich vertauschen lassen, vertauscht werden: bei "
                   "100 % alle, bei 25 % etwa jedes vierte; welche es trifft, entscheidet der "
                   "Zufall. Die übrigen bleiben unverändert. Weniger ergibt einen leichteren Text.",
        .choices = kShareChoices,
        .default_value = "100",
        .kept = kAcrossStarts,
        .set = SetShare,
    },
    {
        .name = "mindestlaenge",
        .given = kAsValue,
        .value_name = "N",
        .help = "Wortteile mit weniger als N Buchstaben bleiben\n"
                "stehen (4 bis 10; Voreinstellung: 4)",
        .label = "Mindestlänge",
        .tooltip = "Wörter und Wortteile mit weniger Buchstaben bleiben unverändert (4 bis 10, "
                   "normal 4). Mehr ergibt einen leichteren Text.",
        .choices = kMinLengthChoices,
        .default_value = "4",
        .kept = kAcrossStarts,
        .set = SetMinLength,
    },
    {
        .name = "behalten",
        .given = kAsValue,
        .value_name = "WORT[,WORT...]",
        .help = "diese Wörter bleiben unverändert, als ganzes Wort\n"
                "oder als Teil eines Worts mit Bindestrich, wie die\n"
                "eingebauten Namen; auf Groß- und Kleinschreibung\n"
                "kommt es an; mehrfach möglich",
        .label = "Wörter behalten:",
        .tooltip = "Diese Wörter bleiben unverändert wie die eingebauten Namen, etwa die Namen "
                   "der Schüler: als ganzes Wort oder als Teil eines Worts mit Bindestrich. Durch "
                   "Komma, Semikolon oder Leerzeichen getrennt; Satzzeichen am Anfang oder Ende "
                   "eines Worts zählen nicht; auf Groß- und Kleinschreibung kommt es an.",
        .choices = {},
        .default_value = "",
        .kept = kAcrossStarts,
        .set = AddKeptWords,
    },
};

}  // namespace

// The span views a constant table with static lifetime, so callers may hold on to it and to
// pointers into it.
std::span<const ConversionSetting> ConversionSettings() { return kSettings; }

// The match is exact and case-sensitive: "anteil" is found, "Anteil" gives nullptr, which callers
// must test for.
const ConversionSetting* FindConversionSetting(std::string_view name) {
  const auto* setting = std::find_if(std::begin(kSettings), std::end(kSettings),
                                     [&](const ConversionSetting& s) { return s.name == name; });
  return setting != std::end(kSettings) ? setting : nullptr;
}

std::optional<Problem> SetFromCommandLine(const ConversionSetting& setting, std::string_view value,
                                          ConversionOptions& options) {
  // The setting is recognised by its setter, not its name, so renaming the row keeps this check
  // working.
  if (setting.set == AddKeptWords) {
    // Counted on the list itself: a word given twice is kept once.
    std::vector<std::u32string> words;
    // Only valid text without words is refused here. Invalid UTF-8 makes the first operand false
    // and goes on to the setter, which reports it with its own message.
    if (!AddKeptWordList(value, words) && words.empty()) {
      return "kein Wort zum Behalten in " + Quoted(value);
    }
  }
  return setting.Set(value, options);
}

}  // namespace zarnovel
