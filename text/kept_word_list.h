#ifndef ZARNOVEL_TEXT_KEPT_WORD_LIST_H_
#define ZARNOVEL_TEXT_KEPT_WORD_LIST_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zarnovel {

// A list of words to keep as the user types it, in UTF-8 (the filter's
// --behalten, the page's field): words separated by commas, semicolons,
// spaces, tabs or line breaks. Punctuation, symbols and whatever else is
// neither letter, digit nor combining mark (CharKind::kOther) at the start
// or end of a word are dropped, so „Leipzig.“ keeps Leipzig; those within
// it stay (Karl-Heinz). Entries left empty are skipped. Each word is added
// to `words` in NFC, as the engine needs them. On an ill-formed UTF-8
// sequence returns the byte offset in `list` where it begins, and `words`
// may hold the words before it.
std::optional<std::size_t> AddKeptWordList(std::string_view list,
                                           std::vector<std::u32string>& words);

}  // namespace zarnovel

#endif  // ZARNOVEL_TEXT_KEPT_WORD_LIST_H_
