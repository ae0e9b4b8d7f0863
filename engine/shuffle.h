#ifndef ZARNOVEL_ENGINE_SHUFFLE_H_
#define ZARNOVEL_ENGINE_SHUFFLE_H_

#include <cstddef>
#include <span>

#include "engine/conversion.h"
#include "engine/random_source.h"

namespace zarnovel {

// Shuffles the inner letters of a word (or one piece of them) in place, by
// length n:
//   0-1: unchanged; 2: exchanges the two; 3: one of four orders (acb, bac,
//   bca, cab); 4: one of six rules (engine/shuffle_testing.h: Shuffle4);
//   5: the first three as for 3, then the last two exchanged;
//   6+: consecutive groups of 3 each permuted by itself (a last group of two
//   exchanged or not).
// Without exceptions, a uniformly random arrangement of the whole follows
// for n >= 4. The result holds the same characters, in another order.
void ShuffleInner(std::span<char32_t> s, ConversionOptions::Mode mode, RandomSource& random);

// The same for a word of characters below U+0100, one byte per character:
// the bytes are rearranged exactly as its code points would be, with the
// same draws.
void ShuffleInner(std::span<char> s, ConversionOptions::Mode mode, RandomSource& random);

// The same for the positions of a word's units (a letter with its combining
// marks), when some unit is more than one character: the positions are
// rearranged exactly as characters would be, with the same draws.
void ShuffleInner(std::span<std::size_t> units, ConversionOptions::Mode mode, RandomSource& random);

// The longest word that ShuffleShortWord takes.
inline constexpr std::size_t kLongestShortWord = 16;

// Shuffles the inner bytes of the word of n bytes at `word`, one byte per
// character, exactly as ShuffleInner on its inner characters would, or,
// where 0 < split < n, as ShuffleInner on the inner characters before and
// after position `split` one after the other; with the same draws. The
// order of the bytes comes from tables of the pieces' lengths instead of
// branches on them. Returns whether a byte changed.
// REQUIRES: 4 <= n <= kLongestShortWord; split < n, and split == 0 without
// exceptions; the kLongestShortWord bytes from `word` on may be read and
// written (those after the word are written back as they were).
bool ShuffleShortWord(char* word, std::size_t n, std::size_t split, ConversionOptions::Mode mode,
                      RandomSource& random);

}  // namespace zarnovel

#endif  // ZARNOVEL_ENGINE_SHUFFLE_H_
