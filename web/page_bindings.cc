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

#include <charconv>
#include <string>

#include "engine/conversion_settings.h"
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

val Convert(const std::string& bytes, const val& options) {
  val out = val::object();
  PageOptions page_options;
  const val given = options["settings"];
  for (const ConversionSetting& setting : ConversionSettings()) {
    const val value = given.isUndefined() ? val::undefined() : given[std::string(setting.name)];
    if (value.isUndefined()) continue;
    if (const auto problem = setting.Set(value.as<std::string>(), page_options.conversion)) {
      out.set("error", *problem);
      return out;
    }
  }
  page_options.seed = SeedFrom(options["seed"]);
  const PageResult result = ConvertPageText(bytes, page_options);
  out.set("text", result.text);
  out.set("status", result.status);
  out.set("words", static_cast<double>(result.word_count));
  out.set("unchanged", static_cast<double>(result.unchanged_count));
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
}

}  // namespace zarnovel
