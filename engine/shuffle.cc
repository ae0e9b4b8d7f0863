#include "engine/shuffle.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace zarnovel {

namespace {

// The shuffles over elements of any type: code points, the bytes of an ASCII
// word, or the positions of letters that carry combining marks and so must
// move as one.
template <typename T>
struct Shuffles {
  static void Exchange(std::span<T> s, std::size_t i, std::size_t j, ShuffleState& state) {
    std::swap(s[i], s[j]);
    ++state.SwapCount;
  }

  static void Swap12(std::span<T> s, ShuffleState& state) { Exchange(s, 0, 1, state); }
  static void Swap23(std::span<T> s, ShuffleState& state) { Exchange(s, 1, 2, state); }
  static void Swap13(std::span<T> s, ShuffleState& state) { Exchange(s, 0, 2, state); }
  static void SwapLastTwo(std::span<T> s, ShuffleState& state) {
    Exchange(s, s.size() - 2, s.size() - 1, state);
  }

  // Shuffle3 and Shuffle4 choose an order by a draw, which no branch
  // predictor can guess: so they look it up in a table of where each
  // character comes from and how many exchanges the order takes.
  template <std::size_t N>
  struct Order {
    std::uint8_t from[N];
    std::uint8_t swaps;
  };

  template <std::size_t N>
  static void Rearrange(std::span<T> s, const Order<N>& order, ShuffleState& state) {
    T original[N];
    std::copy_n(s.begin(), N, original);
    for (std::size_t i = 0; i < N; ++i) s[i] = original[order.from[i]];
    state.SwapCount += order.swaps;
  }

  static constexpr Order<3> kShuffle3Orders[4] = {
      {{0, 2, 1}, 1},  // Swap23
      {{1, 0, 2}, 1},  // Swap12
      {{1, 2, 0}, 2},  // Swap13, then Swap12
      {{2, 0, 1}, 2},  // Swap13, then Swap23
  };

  static void Shuffle3(std::span<T> s, ShuffleState& state) {
    Rearrange(s, kShuffle3Orders[state.random.Below(4)], state);
  }

  // Rules 1 and 5 are a Shuffle3, with a draw of its own.
  static constexpr Order<4> kShuffle4Orders[6] = {
      {{1, 0, 2, 3}, 1},  // c2 c1 c3 c4
      {},                 // c1, then Shuffle3 of c2 c3 c4
      {{1, 0, 3, 2}, 2},  // c2 c1 c4 c3
      {{0, 2, 1, 3}, 1},  // c1 c3 c2 c4
      {{3, 2, 1, 0}, 2},  // c4 c3 c2 c1: the outer exchange counts as a swap of its own
      {},                 // Shuffle3 of c1 c2 c3, then c4
  };

  static void Shuffle4(std::span<T> s, ShuffleState& state) {
    const std::uint64_t rule = state.random.Below(6);
    if (rule == 1 || rule == 5) {
      Shuffle3(s.subspan(rule == 1 ? 1 : 0, 3), state);
    } else {
      Rearrange(s, kShuffle4Orders[rule], state);
    }
  }

  // Fisher–Yates, from the back.
  static void RandomPermutation(std::span<T> s, ShuffleState& state) {
    for (std::size_t i = s.size(); i > 1; --i) std::swap(s[i - 1], s[state.random.Below(i)]);
  }

  static void ShuffleInGroups(std::span<T> s, std::size_t group_size, ShuffleState& state) {
    if (s.size() < 3) return;
    const std::size_t g = std::min(group_size, s.size() - 1);
    for (std::size_t start = 0; start < s.size(); start += g) {
      const auto group = s.subspan(start, std::min(g, s.size() - start));
      if (group.size() >= 2) RandomPermutation(group, state);
    }
  }

  // Shuffles on a copy of the state: no store into `s` can touch a local
  // copy, so the random source stays in registers.
  static void ShuffleInner(std::span<T> s, bool with_exceptions, ShuffleState& state) {
    ShuffleState local = state;
    ShuffleInnerOn(s, with_exceptions, local);
    state = local;
  }

  static void ShuffleInnerOn(std::span<T> s, bool with_exceptions, ShuffleState& state) {
    switch (s.size()) {
      case 0:
      case 1:
        return;
      case 2:
        Swap12(s, state);
        return;
      case 3:
        Shuffle3(s, state);
        return;
      case 4:
        Shuffle4(s, state);
        break;
      case 5:
        Shuffle3(s, state);
        SwapLastTwo(s, state);
        break;
      default:
        ShuffleInGroups(s, 3, state);
        break;
    }
    if (!with_exceptions) RandomPermutation(s, state);
  }
};

using CharacterShuffles = Shuffles<char32_t>;

}  // namespace

void Swap12(std::span<char32_t> s, ShuffleState& state) { CharacterShuffles::Swap12(s, state); }

void Swap23(std::span<char32_t> s, ShuffleState& state) { CharacterShuffles::Swap23(s, state); }

void Swap13(std::span<char32_t> s, ShuffleState& state) { CharacterShuffles::Swap13(s, state); }

void SwapLastTwo(std::span<char32_t> s, ShuffleState& state) {
  CharacterShuffles::SwapLastTwo(s, state);
}

void Shuffle3(std::span<char32_t> s, ShuffleState& state) { CharacterShuffles::Shuffle3(s, state); }

void Shuffle4(std::span<char32_t> s, ShuffleState& state) { CharacterShuffles::Shuffle4(s, state); }

void RandomPermutation(std::span<char32_t> s, ShuffleState& state) {
  CharacterShuffles::RandomPermutation(s, state);
}

void ShuffleInGroups(std::span<char32_t> s, std::size_t group_size, ShuffleState& state) {
  CharacterShuffles::ShuffleInGroups(s, group_size, state);
}

void ShuffleInner(std::span<char32_t> s, bool with_exceptions, ShuffleState& state) {
  CharacterShuffles::ShuffleInner(s, with_exceptions, state);
}

void ShuffleInner(std::span<char> s, bool with_exceptions, ShuffleState& state) {
  Shuffles<char>::ShuffleInner(s, with_exceptions, state);
}

void ShuffleInner(std::span<std::size_t> units, bool with_exceptions, ShuffleState& state) {
  Shuffles<std::size_t>::ShuffleInner(units, with_exceptions, state);
}

}  // namespace zarnovel
