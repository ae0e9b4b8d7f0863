// The page's JavaScript face of the engine (embind):
//   Module.settings() -> [{name, label, tooltip, defaultValue, kept,
//                          choices: [{value, label}]}]
//     the conversion's settings as engine/conversion_settings.h describes
//     them, in their order; kept: whether the page keeps it for the next
//     visit; choices empty for free text.
//   Module.checkSetting(name, value) -> a German message, or "" when the
//     setting takes the value.
//   Module.convert(bytes, options) -> {text, status, words, unchanged}
//     bytes: a Uint8Array of UTF-8, lines separated by LF;
//     options: {seed: decimal string or undefined,
//               settings: {name: value, ...}}, each value as the setting's
//               setter takes it, a string or a Uint8Array of UTF-8; a
//               setting not given keeps its default.
//     With a value a setting does not take the result has an `error` (a
//     German message) instead of a text.
//   Module.proposedTasks() -> {lesetext, abschreiben, lesetempo}
//     the task the worksheet proposes for each exercise.
//   Module.worksheet(request) -> {sections: [section, ...]} or {error}
//     request: {text, scrambled, seed, settings, sheet}: text the input of
//       the last Konvert and scrambled its output (Uint8Arrays of UTF-8;
//       the output is printed as it is with one level and one variant);
//       seed and settings as for convert; sheet: {title, task (Uint8Arrays
//       of UTF-8; task undefined: the proposed one), nameLine (boolean),
//       exercise (lesetext|abschreiben|lesetempo), levels (1..4), variants
//       (1..40), solution (unterstrichen|fett|ohne)}.
//     section: {kind (pupils|solution), nameLine, heading, title, task,
//       writingLines, marks (unterstrichen|fett|ohne), seed (decimal string
//       or null), pageLabel, parts: [{label, timedWords (number or null),
//       text, marks}]}: a part's text is its paragraphs, one a line, each
//       its words separated by spaces (a word holds none); its marks a line
//       for each paragraph: "k" where it is kept with the next, "-"
//       otherwise, then for each word "1" where it was changed, "0" where
//       not.
//   Module.readTextBytes(bytes) -> {text, problem, notice}
//     bytes: a Uint8Array of a whole file, read as the window reads it
//     (ReadTextBytes of text/text_bytes.h); text: its text, line breaks as
//     in the file; problem: why it is not read, in German, empty when it is;
//     notice: where it is first not UTF-8 and how it was read, e.g.
//     "Zeile 2, Byte-Offset 14: ungültiges UTF-8 – gelesen als
//     Windows-1252", empty for UTF-8 and UTF-16.
//   Module.tooLargeMessage(bytes) -> the message on a file larger than
//     `bytes`, a whole number of MB, that the page leaves to the filter.

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <array>
#include <charconv>
#include <cmath>
#include <string>

#include "engine/conversion_settings.h"
#include "sheet/sheet.h"
#include "text/text_bytes.h"
#include "web/page_engine.h"

namespace zarnovel {

namespace {

using emscripten::val;

std::optional<std::uint64_t> SeedFrom(const val& seed) {
  if (!seed.isString()) return std::nullopt;
  const std::string digits = seed.as<std::string>();
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

val Settings() {
  val settings = val::array();
  for (const ConversionSetting& setting : ConversionSettings()) {
    val choices = val::array();
    for (const SettingChoice& choice : setting.choices) {
      val shown = val::object();
      shown.set("value", std::string(choice.value));
      shown.set("label", std::string(choice.label));
      choices.call<void>("push", shown);
    }
    val described = val::object();
    described.set("name", std::string(setting.name));
    described.set("label", std::string(setting.label));
    described.set("tooltip", std::string(setting.tooltip));
    described.set("defaultValue", std::string(setting.default_value));
    described.set("kept", setting.kept == ConversionSetting::Kept::kAcrossStarts);
    described.set("choices", choices);
    settings.call<void>("push", described);
  }
  return settings;
}

std::string CheckSetting(const std::string& name, const std::string& value) {
  const ConversionSetting* setting = FindConversionSetting(name);
  if (setting == nullptr) return "unbekannte Einstellung „" + name + "“";
  ConversionOptions options;
  return setting->Set(value, options).value_or("");
}

// Sets `conversion` from the settings given in `options`, or says what one
// of them does not take.
std::optional<std::string> SetConversion(const val& options, ConversionOptions& conversion) {
  const val given = options["settings"];
  for (const ConversionSetting& setting : ConversionSettings()) {
    const val value = given.isUndefined() ? val::undefined() : given[std::string(setting.name)];
    if (value.isUndefined()) continue;
    if (auto problem = setting.Set(value.as<std::string>(), conversion)) return problem;
  }
  return std::nullopt;
}

val Convert(const std::string& bytes, const val& options) {
  val out = val::object();
  PageOptions page_options;
  if (const auto problem = SetConversion(options, page_options.conversion)) {
    out.set("error", *problem);
    return out;
  }
  page_options.seed = SeedFrom(options["seed"]);
  const PageResult result = ConvertPageText(bytes, page_options);
  out.set("text", result.text);
  out.set("status", result.status);
  out.set("words", static_cast<double>(result.word_count));
  out.set("unchanged", static_cast<double>(result.unchanged_count));
  return out;
}

template <typename Choice, std::size_t N>
std::optional<Choice> Find(const std::array<NamedChoice<Choice>, N>& choices, const val& name) {
  if (!name.isString()) return std::nullopt;
  const std::string wanted = name.as<std::string>();
  for (const auto& [choice_name, choice] : choices) {
    if (wanted == choice_name) return choice;
  }
  return std::nullopt;
}

template <typename Choice, std::size_t N>
std::string NameOf(const std::array<NamedChoice<Choice>, N>& choices, Choice choice) {
  for (const auto& [name, candidate] : choices) {
    if (candidate == choice) return std::string(name);
  }
  return "";
}

// A whole number from `min` to `max`.
std::optional<int> Count(const val& number, int min, int max) {
  if (!number.isNumber()) return std::nullopt;
  const double value = number.as<double>();
  if (!(value >= min && value <= max) || value != std::floor(value)) return std::nullopt;
  return static_cast<int>(value);
}

// The sheet's settings as the page gives them, or what is wrong with them.
std::optional<std::string> SetSheet(const val& given, SheetSettings& settings) {
  if (!given["title"].isUndefined()) settings.title = given["title"].as<std::string>();
  if (!given["task"].isUndefined()) settings.task = given["task"].as<std::string>();
  settings.name_line = given["nameLine"].isFalse() ? NameLine::kLeftOut : NameLine::kShown;
  const auto exercise = Find(kExerciseNames, given["exercise"]);
  if (!exercise) return "unbekannte Übung";
  settings.exercise = *exercise;
  const auto levels = Count(given["levels"], 1, kMaxLevels);
  if (!levels)
    return "ungültige Zahl der Stufen (erlaubt: 1 bis " + std::to_string(kMaxLevels) + ")";
  settings.levels = *levels;
  const auto variants = Count(given["variants"], 1, kMaxVariants);
  if (!variants) {
    return "ungültige Zahl der Varianten (erlaubt: 1 bis " + std::to_string(kMaxVariants) + ")";
  }
  settings.variants = *variants;
  const auto solution = Find(kSolutionNames, given["solution"]);
  if (!solution) return "ungültige Lösung";
  settings.solution = *solution;
  return std::nullopt;
}

val ProposedTasks() {
  val tasks = val::object();
  for (const auto& [name, exercise] : kExerciseNames) {
    tasks.set(std::string(name), std::string(ProposedTask(exercise)));
  }
  return tasks;
}

// A part's paragraphs as two strings, as Module.worksheet describes them:
// a few strings rather than an object for every word, so that a long text
// crosses into JavaScript quickly.
val PartInPage(const SheetPart& part) {
  std::string text;
  std::string marks;
  for (const SheetParagraph& paragraph : part.paragraphs) {
    if (&paragraph != &part.paragraphs.front()) {
      text += '\n';
      marks += '\n';
    }
    marks += paragraph.keep_with_next ? 'k' : '-';
    for (const SheetWord& word : paragraph.words) {
      if (&word != &paragraph.words.front()) text += ' ';
      text += word.text;
      marks += word.changed ? '1' : '0';
    }
  }
  val out = val::object();
  out.set("label", part.label);
  out.set("timedWords",
          part.timed_words ? val(static_cast<double>(*part.timed_words)) : val::null());
  out.set("text", text);
  out.set("marks", marks);
  return out;
}

val SectionInPage(const SheetSection& section) {
  val parts = val::array();
  for (const SheetPart& part : section.parts) parts.call<void>("push", PartInPage(part));
  val out = val::object();
  out.set("kind", section.kind == SectionKind::kPupils ? "pupils" : "solution");
  out.set("nameLine", section.name_line);
  out.set("heading", section.heading);
  out.set("title", section.title);
  out.set("task", section.task);
  out.set("writingLines", section.writing_lines);
  out.set("marks", NameOf(kSolutionNames, section.marks));
  out.set("seed", section.seed ? val(std::to_string(*section.seed)) : val::null());
  out.set("pageLabel", section.page_label);
  out.set("parts", parts);
  return out;
}

val Worksheet(const val& request) {
  val out = val::object();
  PageSheetRequest sheet_request;
  if (auto problem = SetConversion(request, sheet_request.conversion)) {
    out.set("error", *problem);
    return out;
  }
  if (auto problem = SetSheet(request["sheet"], sheet_request.settings)) {
    out.set("error", *problem);
    return out;
  }
  sheet_request.original = request["text"].as<std::string>();
  if (!request["scrambled"].isUndefined()) {
    sheet_request.scrambled = request["scrambled"].as<std::string>();
  }
  sheet_request.seed = SeedFrom(request["seed"]);
  val sections = val::array();
  for (const SheetSection& section : PageSheet(sheet_request).sections) {
    sections.call<void>("push", SectionInPage(section));
  }
  out.set("sections", sections);
  return out;
}

val ReadTextBytesInPage(const std::string& bytes) {
  const TextReading reading = ReadTextBytes(bytes);
  std::string notice = ReadingNotice(reading);
  if (!notice.empty())
    notice = BadUtf8Message(reading.bad_line, reading.bad_offset) + " – " + notice;
  val out = val::object();
  out.set("text", reading.text);
  out.set("problem", reading.problem);
  out.set("notice", notice);
  return out;
}

std::string TooLargeMessageInPage(double largest) {
  return TooLargeMessage(static_cast<std::uint64_t>(largest));
}

}  // namespace

EMSCRIPTEN_BINDINGS(zarnovel) {
  emscripten::function("settings", &Settings);
  emscripten::function("checkSetting", &CheckSetting);
  emscripten::function("convert", &Convert);
  emscripten::function("readTextBytes", &ReadTextBytesInPage);
  emscripten::function("tooLargeMessage", &TooLargeMessageInPage);
  emscripten::function("proposedTasks", &ProposedTasks);
  emscripten::function("worksheet", &Worksheet);
}

}  // namespace zarnovel
