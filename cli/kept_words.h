#ifndef ZARNOVEL_CLI_KEPT_WORDS_H_
#define ZARNOVEL_CLI_KEPT_WORDS_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zarnovel {

// The words to keep as the user gives them, in UTF-8, added to `words` in
// NFC, as the engine needs them. Each returns what is wrong, in German (for
// a file with its name in front, as for an input file), or nothing; on a
// problem `words` may hold some of the words.

// A --behalten value: words separated as AddKeptWordList of
// text/kept_word_list.h separates them; a value without a word is a problem.
std::optional<std::string> AddKeptWords(std::string_view list, std::vector<std::u32string>& words);

// A --behalten-datei file: one word a line (LF or CR LF), blanks around it
// dropped; blank lines and lines that begin with "#" are skipped; a leading
// byte-order mark is dropped. A line of two words is a problem, as is a
// file larger than kLargestKeptWordsFile; a NUL byte and invalid UTF-8
// (named by line and byte offset in the file) are found as the file is
// read, so that reading stops there. Throws std::bad_alloc when memory runs
// out.
inline constexpr std::size_t kLargestKeptWordsFile = 1'000'000;  // 1 MB
std::optional<std::string> AddKeptWordsFromFile(const std::string& file,
                                                std::vector<std::u32string>& words);

}  // namespace zarnovel

#endif  // ZARNOVEL_CLI_KEPT_WORDS_H_
