#ifndef ZARNOVEL_TEXT_WORD_LIST_H_
#define ZARNOVEL_TEXT_WORD_LIST_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zarnovel {

// What separates the words of a list that the user types in one line, as
// the filter's --behalten and the window's "Wörter behalten:" take it.
inline constexpr std::string_view kWordListSeparators = ", \t";

// Appends the words of `list`, UTF-8 cut at every separator, each decoded
// into NFC, to `words`, in their order; empty pieces are no words. On an
// ill-formed sequence returns its byte offset in `list`; the words before
// it have been added.
std::optional<std::size_t> AddListedWords(std::string_view list,
                                          std::vector<std::u32string>& words);

}  // namespace zarnovel

#endif  // ZARNOVEL_TEXT_WORD_LIST_H_
