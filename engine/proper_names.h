#ifndef ZARNOVEL_ENGINE_PROPER_NAMES_H_
#define ZARNOVEL_ENGINE_PROPER_NAMES_H_

#include <string_view>

namespace zarnovel {

// True if and only if `word` equals one of the built-in proper names exactly:
// same length, same code point at every position, case-sensitive, no
// trimming or stemming ("Berlin" yes; "berlin", "Berliner" no).
bool IsProperName(std::u32string_view word);

// The same for a word of ASCII characters, one byte each: it equals a name
// exactly when its code points do. REQUIRES: every byte is below 0x80.
bool IsProperName(std::string_view word);

}  // namespace zarnovel

#endif  // ZARNOVEL_ENGINE_PROPER_NAMES_H_
