#ifndef ZARNOVEL_ENGINE_SHUFFLE_TESTING_H_
#define ZARNOVEL_ENGINE_SHUFFLE_TESTING_H_

// For tests only: the steps that ShuffleInner is built from, each counting
// the elementary swaps it makes. The conversion counts no swaps; these make
// exactly the draws and moves of the shuffles it uses.

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/conversion.h"
#include "engine/random_source.h"

namespace zarnovel {

// The random source the shuffles draw from, and the swaps counted so far.
struct ShuffleState {
  explicit ShuffleState(RandomSource source) : random(source) {}

  std::uint64_t SwapCount = 0;
  RandomSource random;
};

// Every operation rearranges the characters of `s` in place: the result has
// the same length and the same characters, only in another order. Positions
// below are 1-based.
//
// "Adds n" means: adds n to state.SwapCount, whether or not the exchanged
// characters differ.

// Exchanges characters 1 and 2. Adds 1. REQUIRES: s.size() >= 2.
void Swap12(std::span<char32_t> s, ShuffleState& state);
// Exchanges characters 2 and 3. Adds 1. REQUIRES: s.size() >= 3.
void Swap23(std::span<char32_t> s, ShuffleState& state);
// Exchanges characters 1 and 3. Adds 1. REQUIRES: s.size() >= 3.
void Swap13(std::span<char32_t> s, ShuffleState& state);
// Exchanges the last two characters. Adds 1. REQUIRES: s.size() >= 2.
void SwapLastTwo(std::span<char32_t> s, ShuffleState& state);

// Puts characters 1 to 3 into one of four orders, each with probability 1/4:
// abc -> acb, bac (adds 1) or bca, cab (adds 2). Never abc or cba; characters
// from position 4 on stay. One draw below 4. REQUIRES: s.size() >= 3.
void Shuffle3(std::span<char32_t> s, ShuffleState& state);

// Rearranges four characters by one of six equally likely rules, two of
// which are a Shuffle3 of three of them; one draw below 24 chooses the rule
// and, for those two, the Shuffle3's order. Outcomes of abcd in 24ths: acbd 6, bacd 5,
// badc 4, dcba 4, abdc/acdb/adbc/bcad/cabd 1 each; never abcd. Adds 1 or 2.
// REQUIRES: s.size() == 4.
void Shuffle4(std::span<char32_t> s, ShuffleState& state);

// A uniformly random arrangement of all characters (the unchanged order
// included). Adds nothing; makes no draw for fewer than 2 characters, and
// one for up to 20.
void RandomPermutation(std::span<char32_t> s, ShuffleState& state);

// Cuts s from the left into consecutive groups of `group_size` characters
// (the last may be shorter) and permutes each group by itself, so that no
// character leaves its group. Fewer than 3 characters stay unchanged; a group
// size of at least s.size() is reduced to s.size() - 1. Adds nothing.
// REQUIRES: group_size >= 1.
void ShuffleInGroups(std::span<char32_t> s, std::size_t group_size, ShuffleState& state);

// ShuffleInner of engine/shuffle.h, counted: adds exactly when n is 2 to 5
// (1 to 3), in both modes.
void ShuffleInner(std::span<char32_t> s, ConversionOptions::Mode mode, ShuffleState& state);
void ShuffleInner(std::span<char> s, ConversionOptions::Mode mode, ShuffleState& state);
void ShuffleInner(std::span<std::size_t> units, ConversionOptions::Mode mode, ShuffleState& state);

}  // namespace zarnovel

#endif  // ZARNOVEL_ENGINE_SHUFFLE_TESTING_H_
