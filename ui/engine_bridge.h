#ifndef ZARNOVEL_UI_ENGINE_BRIDGE_H_
#define ZARNOVEL_UI_ENGINE_BRIDGE_H_

// The one boundary between the window's text (UTF-16, as a QTextDocument
// holds it) and the engine's (lines of code points in NFC).

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>

#include "engine/conversion.h"

namespace zarnovel {

struct WindowConversion {
  QString text;  // every line followed by "\n"
  std::uint64_t word_count = 0;
  QString status;  // the run's counts in words; empty when there were none
};

// Converts `text`, its paragraphs separated by "\n", each one line for the
// engine however many rows it is wrapped over, so that no line break is
// added to the user's text. An empty last paragraph after the final line
// break is not a line, so an empty text has none. Each line goes to the
// engine in NFC, through the text unit that the filter uses too, one line
// after the other in one run with `seed` (the clock's when there is none):
// the output of the filter for the same lines and seed. Returns nothing once
// `stop` is requested, which it notices between lines; tells `progress` the
// share done, 0 to 100, as it grows. Safe on any thread.
std::optional<WindowConversion> ConvertParagraphs(const QString& text,
                                                  const ConversionOptions& options,
                                                  std::optional<std::uint64_t> seed,
                                                  std::stop_token stop,
                                                  const std::function<void(int)>& progress);

}  // namespace zarnovel

#endif  // ZARNOVEL_UI_ENGINE_BRIDGE_H_
