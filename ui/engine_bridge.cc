#include "ui/engine_bridge.h"

#include <QTextDocument>
#include <algorithm>
#include <string>
#include <vector>

#include "engine/conversion.h"
#include "text/utf8_nfc.h"

namespace zarnovel {
namespace {

// The lines as UTF-16, each followed by a line break, written in place, for
// the window converts a megabyte of text in one click.
QString LinesAsUtf16(const std::vector<std::u32string>& lines) {
  qsizetype length = 0;
  for (const std::u32string& line : lines) {
    length += std::ssize(line) + 1;
    length += std::ranges::count_if(line, [](char32_t c) { return QChar::requiresSurrogates(c); });
  }
  QString text(length, Qt::Uninitialized);
  QChar* out = text.data();
  for (const std::u32string& line : lines) {
    for (const char32_t c : line) {
      if (QChar::requiresSurrogates(c)) {
        *out++ = QChar(QChar::highSurrogate(c));
        *out++ = QChar(QChar::lowSurrogate(c));
      } else {
        *out++ = QChar(static_cast<char16_t>(c));
      }
    }
    *out++ = u'\n';
  }
  return text;
}

std::vector<std::u32string> Paragraphs(const QTextDocument& document) {
  // The whole text at once, its paragraphs separated by U+2029, which no
  // paragraph holds: one copy instead of one per paragraph.
  const QString text = document.toRawText();
  const std::u16string_view units(reinterpret_cast<const char16_t*>(text.utf16()),
                                  static_cast<std::size_t>(text.size()));
  std::vector<std::u32string> lines;
  for (std::size_t begin = 0; begin < units.size();) {
    std::size_t end = units.find(QChar::ParagraphSeparator, begin);
    if (end == std::u16string_view::npos) end = units.size();
    DecodeUtf16Nfc(units.substr(begin, end - begin), lines.emplace_back());
    begin = end + 1;  // past the last break: the empty paragraph there is no line
  }
  return lines;
}

}  // namespace

WindowConversion ConvertDocument(const QTextDocument& document, const ConversionOptions& options) {
  const ConversionResult result = RunConversion(Paragraphs(document), options);
  WindowConversion conversion{LinesAsUtf16(result.lines), result.word_count, {}};
  if (result.word_count > 0) {
    conversion.status =
        QString::fromStdU32String(SharedStatusLine(result.word_count, result.unchanged_count));
  }
  return conversion;
}

}  // namespace zarnovel
