#include "web/page_engine.h"

#include "engine/conversion.h"
#include "engine/utf8.h"
#include "text/utf8_nfc.h"

namespace zarnovel {

namespace {

// Calls `each` with every line of `text` and whether an LF ends it.
template <typename Each>
void ForEachLine(std::string_view text, Each each) {
  // "a\n\nb" gives "a", an empty line and "b", the last without LF; "a\n" gives one line, with no
  // empty one after it, and empty text gives none.
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) {
      each(text, false);
      return;
    }
    each(text.substr(0, end), true);
    text.remove_prefix(end + 1);
  }
}

}  // namespace

PageResult ConvertPageText(std::string_view text, const PageOptions& options) {
  ConversionRun run(options.conversion, options.seed);
  Utf8NfcLine source;
  std::string converted;
  PageResult result;
  result.text.reserve(text.size());
  ForEachLine(text, [&](std::string_view line, bool ended) {
    // The page hands over what it encoded itself, so a bad line cannot
    // occur; were it to, it would pass through unchanged rather than vanish.
    if (source.Take(line)) {
      result.text += line;
    } else {
      run.ConvertLineUtf8(source.text(), converted);
      result.text += converted;
    }
    // Added only where the source had one, for bad lines too, so the line structure stays the
    // same.
    if (ended) result.text += '\n';
  });
  result.word_count = run.WordCount();
  result.unchanged_count = run.UnchangedCount();
  // Without words the status stays empty instead of reporting zero counts.
  if (result.word_count != 0) {
    AppendUtf8(SharedStatusLine(result.word_count, result.unchanged_count), result.status);
  }
  return result;
}

Sheet PageSheet(const PageSheetRequest& request) {
  if (request.scrambled && request.settings.levels == 1 && request.settings.variants == 1) {
    return SheetOfConvertedText(*request.scrambled, request.original, request.settings);
  }
  return BuildSheet(request.original, request.conversion,
                    request.seed ? *request.seed : ConversionRun::ClockSeed(), request.settings);
}

}  // namespace zarnovel
