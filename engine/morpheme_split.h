#ifndef ZARNOVEL_ENGINE_MORPHEME_SPLIT_H_
#define ZARNOVEL_ENGINE_MORPHEME_SPLIT_H_

#include <cstddef>
#include <string_view>

namespace zarnovel {

// Finds where a recognised German suffix begins or a recognised prefix ends.
// Returns the split position p: the word divides between its p-th and
// (p+1)-th character (1-based); 0 means no boundary.
//
// The word is compared with only "A" to "Z" lowercased ("Ü" stays "Ü").
// The longest matching suffix of k characters decides and gives n - k; only
// without any suffix does the longest matching prefix of k characters give
// k + 1, one past the prefix. A prefix can give a value >= the word's length
// and a word that is just a suffix gives 0; callers use p only when 0 < p < n.
std::size_t FindMorphemeSplit(std::u32string_view word);

// The same for a word of characters below U+0100, one byte each, the byte
// being the code point: the split of its code points.
std::size_t FindMorphemeSplit(std::string_view word);

}  // namespace zarnovel

#endif  // ZARNOVEL_ENGINE_MORPHEME_SPLIT_H_
