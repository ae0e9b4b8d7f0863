// The page's JavaScript face of the engine (embind):
//   Module.convert(bytes, options) -> {text, status, words, unchanged}
//     bytes: a Uint8Array of UTF-8, lines separated by LF;
//     options: {mode: "mit" | "ohne", seed: decimal string or undefined,
//               share: 100 | 75 | 50 | 25, minLength: 4..10,
//               keep: the words to keep as typed, a Uint8Array of UTF-8}.
//     With a setting out of range the result has an `error` (a German
//     message) instead of a text.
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
  emscripten::function("convert", &Convert);
  emscripten::function("readTextBytes", &ReadTextBytesInPage);
  emscripten::function("tooLargeMessage", &TooLargeMessageInPage);
}

}  // namespace zarnovel
