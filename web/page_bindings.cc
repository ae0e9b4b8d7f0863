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
//   Module.findBadUtf8(bytes) -> {line, offset} or null.
//   Module.decodeUtf8OrWindows1252(bytes) -> {text, notice}
//     bytes: a Uint8Array of a file that is not UTF-16, read as the window
//     reads it (text/utf8_or_windows1252.h); notice: how it was read, as
//     the window's status bar says it, empty for UTF-8.

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <charconv>
#include <string>

#include "engine/conversion_settings.h"
#include "text/utf8_or_windows1252.h"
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

val FindBadUtf8InPage(const std::string& bytes) {
  const auto bad = FindBadUtf8(bytes);
  if (!bad) return val::null();
  val out = val::object();
  out.set("line", static_cast<double>(bad->line));
  out.set("offset", static_cast<double>(bad->offset));
  return out;
}

val DecodeUtf8OrWindows1252InPage(const std::string& bytes) {
  std::string text;
  const BytesReading reading = DecodeUtf8OrWindows1252(bytes, text);
  val out = val::object();
  out.set("text", text);
  out.set("notice", ReadingNotice(reading));
  return out;
}

}  // namespace

EMSCRIPTEN_BINDINGS(zarnovel) {
  emscripten::function("settings", &Settings);
  emscripten::function("checkSetting", &CheckSetting);
  emscripten::function("convert", &Convert);
  emscripten::function("findBadUtf8", &FindBadUtf8InPage);
  emscripten::function("decodeUtf8OrWindows1252", &DecodeUtf8OrWindows1252InPage);
}

}  // namespace zarnovel
