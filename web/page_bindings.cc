// The page's JavaScript face of the engine (embind):
//   Module.convert(bytes, options) -> {text, status, words, unchanged}
//     bytes: a Uint8Array of UTF-8, lines separated by LF;
//     options: {mode: "mit" | "ohne", seed: decimal string or undefined,
//               share: 100 | 75 | 50 | 25, minLength: 4..10,
//               keep: the words to keep as typed, a Uint8Array of UTF-8}.
//     With a setting out of range the result has an `error` (a German
//     message) instead of a text.
//   Module.findBadUtf8(bytes) -> {line, offset} or null.
//   Module.decodeUtf8OrWindows1252(bytes) -> {text, notice}
//     bytes: a Uint8Array of a file that is not UTF-16, read as the window
//     reads it (text/utf8_or_windows1252.h); notice: how it was read, as
//     the window's status bar says it, empty for UTF-8.

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <charconv>
#include <string>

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

val Convert(const std::string& bytes, const val& options) {
  val out = val::object();
  PageOptions page_options;
  page_options.conversion.mode = options["mode"].as<std::string>() != "ohne"
                                     ? ConversionOptions::Mode::kWithExceptions
                                     : ConversionOptions::Mode::kWithoutExceptions;
  if (const auto problem =
          ApplyPageSettings(options["share"].as<int>(), options["minLength"].as<int>(),
                            options["keep"].as<std::string>(), page_options.conversion)) {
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
  emscripten::function("convert", &Convert);
  emscripten::function("findBadUtf8", &FindBadUtf8InPage);
  emscripten::function("decodeUtf8OrWindows1252", &DecodeUtf8OrWindows1252InPage);
}

}  // namespace zarnovel
