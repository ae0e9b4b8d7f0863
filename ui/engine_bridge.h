#ifndef ZARNOVEL_UI_ENGINE_BRIDGE_H_
#define ZARNOVEL_UI_ENGINE_BRIDGE_H_

// The one boundary between the window's text (UTF-16 in a QTextDocument) and
// the engine's (lines of code points in NFC).

#include <QString>
#include <cstdint>

#include "engine/conversion.h"

class QTextDocument;

namespace zarnovel {

struct WindowConversion {
  QString text;  // every line followed by "\n"
  std::uint64_t word_count = 0;
  QString status;  // the run's counts in words; empty when there were none
};

// Converts the paragraphs of `document`, each one line for the engine however
// many rows it is wrapped over, so that no line break is added to the user's
// text. An empty last paragraph after the final line break is not a line, so
// an empty document has none. Each line goes to the engine in NFC, through
// the text unit that the filter uses too.
WindowConversion ConvertDocument(const QTextDocument& document, const ConversionOptions& options);

}  // namespace zarnovel

#endif  // ZARNOVEL_UI_ENGINE_BRIDGE_H_
