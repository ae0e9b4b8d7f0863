#include "text/kept_word_list.h"

#include <algorithm>

#include "text/utf8_nfc.h"

namespace zarnovel {

namespace {

constexpr std::string_view kSeparators = ", \t";

}  // namespace

std::optional<std::size_t> AddKeptWordList(std::string_view list,
                                           std::vector<std::u32string>& words) {
  for (std::size_t at = 0; at < list.size();) {
    const std::size_t end = std::min(list.find_first_of(kSeparators, at), list.size());
    if (end > at) {
      std::u32string word;
      if (const auto bad = DecodeUtf8Nfc(list.substr(at, end - at), word)) return at + *bad;
      words.push_back(std::move(word));
    }
    at = end + 1;
  }
  return std::nullopt;
}

}  // namespace zarnovel
