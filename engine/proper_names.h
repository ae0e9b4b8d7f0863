#ifndef ZARNOVEL_ENGINE_PROPER_NAMES_H_
#define ZARNOVEL_ENGINE_PROPER_NAMES_H_

#include <string_view>

#include "engine/char_slot.h"

namespace zarnovel {

// True if and only if `word` equals one of the built-in proper names exactly:
// same length, same code point at every position, case-sensitive, no
// trimming or stemming ("Berlin" yes; "berlin", "Berliner" no).
bool IsProperName(std::u32string_view word);

// The same for a word of characters below U+0100, one byte each, the byte
// being the code point (ASCII and Latin-1): it equals a name exactly when
// its code points do.
bool IsProperName(std::string_view word);

// The first characters and lengths of the built-in proper names.
const LengthsByFirst& ProperNameLengths();

}  // namespace zarnovel

#endif  // ZARNOVEL_ENGINE_PROPER_NAMES_H_
