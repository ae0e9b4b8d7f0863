#include "text/kept_word_list.h"

#include <algorithm>

#include "engine/char_kind.h"
#include "text/utf8_nfc.h"

namespace zarnovel {

namespace {

// Line breaks too: a list read from a file of one word a line
// (--behalten="$(cat namen.txt)") or pasted from one, whose words a line
// of text can never hold.
constexpr std::string_view kSeparators = ",; \t\r\n";

// What a word copied from a sentence brings along at its edges
// („Leipzig.“, "(Anna)"): punctuation and symbols, or any other character
// that is neither letter, digit nor combining mark. The engine's table of
// kinds is used, not ICU, so that the page, built without ICU, trims alike.
bool IsEdgeMark(char32_t c) { return CharKindOf(c) == CharKind::kOther; }

void TrimEdgeMarks(std::u32string& word) {
  const auto last = std::find_if_not(word.rbegin(), word.rend(), IsEdgeMark).base();
  word.erase(last, word.end());
  word.erase(word.begin(), std::find_if_not(word.begin(), word.end(), IsEdgeMark));
}

}  // namespace

std::optional<std::size_t> AddKeptWordList(std::string_view list,
                                           std::vector<std::u32string>& words) {
  for (std::size_t at = 0; at < list.size();) {
    const std::size_t end = std::min(list.find_first_of(kSeparators, at), list.size());
    if (end > at) {
      std::u32string word;
      if (const auto bad = DecodeUtf8Nfc(list.substr(at, end - at), word)) return at + *bad;
      TrimEdgeMarks(word);
      if (!word.empty()) words.push_back(std::move(word));
    }
    at = end + 1;
  }
  return std::nullopt;
}

}  // namespace zarnovel
