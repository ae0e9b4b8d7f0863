#ifndef ZARNOVEL_ENGINE_MORPHEME_SPLIT_H_
#define ZARNOVEL_ENGINE_MORPHEME_SPLIT_H_

#include <cstddef>
#include <string_view>

#include "engine/conversion.h"

namespace zarnovel {

// The prefixes and suffixes of a language, and the rules they are read by,
// are one table per language in engine/morpheme_split.cc; these functions
// read the table that `language` selects.

// The shortest part that the conversion divides at an affix (German: 6
// characters); a shorter part is shuffled whole.
std::size_t ShortestDividedPart(ConversionOptions::Language language);

// Finds where a recognised suffix begins or a recognised prefix ends.
// Returns the split position p: the word divides between its p-th and
// (p+1)-th character (1-based); 0 means no boundary.
//
// The word is compared with only the language's lowercased characters
// lowercased (German: "A" to "Z"; "Ü" stays "Ü"). The longest matching
// suffix of k characters decides and gives n - k; only without any suffix
// does the longest matching prefix of k characters give k + 1, one past the
// prefix. A prefix can give a value >= the word's length and a word that is
// just a suffix gives 0; callers use p only when 0 < p < n.
std::size_t FindMorphemeSplit(std::u32string_view word, ConversionOptions::Language language);

// The same for a word of characters below U+0100, one byte each, the byte
// being the code point: the split of its code points.
std::size_t FindMorphemeSplit(std::string_view word, ConversionOptions::Language language);

}  // namespace zarnovel

#endif  // ZARNOVEL_ENGINE_MORPHEME_SPLIT_H_
