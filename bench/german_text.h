#ifndef ZARNOVEL_BENCH_GERMAN_TEXT_H_
#define ZARNOVEL_BENCH_GERMAN_TEXT_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zarnovel {

// Debian's German word list (package wngerman).
inline constexpr char GermanWordList[] = "/usr/share/dict/ngerman";

// The words of a list, one per line; nullopt when it cannot be read.
std::optional<std::vector<std::string>> LoadWordList(const std::string& path = GermanWordList);

// German-like prose of at least `bytes` bytes of UTF-8, ending with a line
// break: sentences of 3 to 24 words, half of them common short words and half
// taken from `words`, the first word capitalised, commas, quotes, brackets and
// numbers here and there, lines wrapped before 72 characters and a blank line
// between paragraphs. The same words, size and seed always give the same
// text. REQUIRES: `words` is not empty.
std::string GermanProse(const std::vector<std::string>& words, std::size_t bytes,
                        std::uint64_t seed = 1);

// German-like dialogue of at least `bytes` bytes of UTF-8, ending with a line
// break: one short line each (about 40 bytes on average), most of them a
// speaker's words in German quotation marks („…“) with "sagte sie" and the
// like, or a dash, some a bare reply; numbers as dates, times, prices and
// percentages; the words half common short ones, half from `words`. The
// same words, size and seed always give the same text.
// REQUIRES: `words` is not empty.
std::string GermanDialogue(const std::vector<std::string>& words, std::size_t bytes,
                           std::uint64_t seed = 1);

}  // namespace zarnovel

#endif  // ZARNOVEL_BENCH_GERMAN_TEXT_H_
