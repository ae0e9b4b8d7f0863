#include "ui/engine_bridge.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "engine/conversion.h"
#include "text/utf8_nfc.h"

namespace zarnovel {
namespace {

// Appends `line` as UTF-16 and a line break, written in place, for the
// window converts megabytes of text in one click.
void AppendLine(std::u32string_view line, QString& text) {
  qsizetype length = std::ssize(line) + 1;
  for (const char32_t c : line) length += QChar::requiresSurrogates(c) ? 1 : 0;
  const qsizetype at = text.size();
  text.resize(at + length);
  QChar* out = text.data() + at;
  for (const char32_t c : line) {
    if (QChar::requiresSurrogates(c)) {
      *out++ = QChar(QChar::highSurrogate(c));
      *out++ = QChar(QChar::lowSurrogate(c));
    } else {
      *out++ = QChar(static_cast<char16_t>(c));
    }
  }
  *out = u'\n';
}

}  // namespace

std::optional<WindowConversion> ConvertParagraphs(const QString& text,
                                                  const ConversionOptions& options,
                                                  std::optional<std::uint64_t> seed,
                                                  std::stop_token stop,
                                                  const std::function<void(int)>& progress) {
  const std::u16string_view units(reinterpret_cast<const char16_t*>(text.constData()),
                                  static_cast<std::size_t>(text.size()));
  ConversionRun run(options, seed);
  WindowConversion conversion;
  // The output is about as long as the input: tokens keep their letters,
  // spaces only collapse; NFC seldom lengthens a line.
  conversion.text.reserve(text.size() + text.size() / 16 + 16);
  std::u32string line;
  std::u32string converted;
  int done = 0;
  for (std::size_t begin = 0; begin < units.size();) {
    if (stop.stop_requested()) return std::nullopt;
    std::size_t end = units.find(u'\n', begin);
    if (end == std::u16string_view::npos) end = units.size();
    DecodeUtf16Nfc(units.substr(begin, end - begin), line);
    run.ConvertLine(line, converted);
    AppendLine(converted, conversion.text);
    begin = end + 1;  // past the last break: the empty paragraph there is no line
    const int now = static_cast<int>(std::min(begin, units.size()) * 100 / units.size());
    if (now != done) progress(done = now);
  }
  conversion.word_count = run.WordCount();
  if (conversion.word_count > 0) {
    conversion.status =
        QString::fromStdU32String(SharedStatusLine(run.WordCount(), run.UnchangedCount()));
  }
  return conversion;
}

}  // namespace zarnovel
