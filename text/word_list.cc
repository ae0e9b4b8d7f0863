/*
 * Walks the list once, from separator to separator, decoding non-empty pieces through one reused
 * buffer until one fails.
 */
#include "text/word_list.h"

#include <algorithm>

#include "text/utf8_nfc.h"

namespace zarnovel {

std::optional<std::size_t> AddListedWords(std::string_view list,
                                          std::vector<std::u32string>& words) {
  std::u32string decoded;
  for (std::size_t at = 0; at < list.size();) {
    const std::size_t end = std::min(list.find_first_of(kWordListSeparators, at), list.size());
    if (end > at) {
      // The offset counts from the piece's start; adding `at` makes it one in `list`.
      if (const auto bad = DecodeUtf8Nfc(list.substr(at, end - at), decoded)) return at + *bad;
      words.push_back(decoded);
    }
    at = end + 1;
  }
  return std::nullopt;
}

}  // namespace zarnovel
