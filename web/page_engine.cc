#include "web/page_engine.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "engine/conversion.h"
#include "engine/utf8.h"
#include "text/kept_word_list.h"
#include "text/utf8_nfc.h"

namespace zarnovel {

namespace {

// Calls `each` with every line of `text` and whether an LF ends it.
template <typename Each>
void ForEachLine(std::string_view text, Each each) {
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

std::optional<std::string> ApplyPageSettings(int share_percent, int min_length,
                                             std::string_view kept_words,
                                             ConversionOptions& options) {
  const auto& shares = ConversionOptions::kShares;
  const auto* share = std::find_if(std::begin(shares), std::end(shares), [&](auto share) {
    return share_percent == static_cast<int>(share);
  });
  if (share == std::end(shares)) {
    return "ungültiger Anteil „" + std::to_string(share_percent) +
           "“ (erlaubt: 100, 75, 50 oder 25)";
  }
  constexpr int kMin = ConversionOptions::kShortestMinLength;
  constexpr int kMax = ConversionOptions::kLongestMinLength;
  if (min_length < kMin || min_length > kMax) {
    return "ungültige Mindestlänge „" + std::to_string(min_length) +
           "“ (erlaubt: " + std::to_string(kMin) + " bis " + std::to_string(kMax) + ")";
  }
  std::vector<std::u32string> words;
  if (AddKeptWordList(kept_words, words)) return "ungültiges UTF-8 in den Wörtern zum Behalten";
  options.share = *share;
  options.min_length = min_length;
  options.kept_words = KeptWords(std::move(words));
  return std::nullopt;
}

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
    if (ended) result.text += '\n';
  });
  result.word_count = run.WordCount();
  result.unchanged_count = run.UnchangedCount();
  if (result.word_count != 0) {
    AppendUtf8(SharedStatusLine(result.word_count, result.unchanged_count), result.status);
  }
  return result;
}

}  // namespace zarnovel
