#include "engine/shuffle.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

#include "engine/shuffle_testing.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <tmmintrin.h>
#define ZARNOVEL_SHUFFLE_BYTES
#endif

namespace zarnovel {

namespace {

// The state the shuffles draw from: a bare random source for the
// conversion, which counts no swaps, or, for tests, a ShuffleState that
// counts them. Both make the same draws.
RandomSource& Random(RandomSource& random) { return random; }
RandomSource& Random(ShuffleState& state) { return state.random; }
void AddSwaps(RandomSource&, std::uint64_t) {}
void AddSwaps(ShuffleState& state, std::uint64_t swaps) { state.SwapCount += swaps; }

using Mode = ConversionOptions::Mode;

// The shuffles over elements of any type: code points, the bytes of an ASCII
// word, or the positions of letters that carry combining marks and so must
// move as one.
template <typename T, typename State>
struct Shuffles {
  static void Exchange(std::span<T> s, std::size_t i, std::size_t j, State& state) {
    std::swap(s[i], s[j]);
    AddSwaps(state, 1);
  }

  static void Swap12(std::span<T> s, State& state) { Exchange(s, 0, 1, state); }
  static void Swap23(std::span<T> s, State& state) { Exchange(s, 1, 2, state); }
  static void Swap13(std::span<T> s, State& state) { Exchange(s, 0, 2, state); }
  static void SwapLastTwo(std::span<T> s, State& state) {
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
  static void Rearrange(std::span<T> s, const Order<N>& order, State& state) {
    T original[N];
    std::copy_n(s.begin(), N, original);
    for (std::size_t i = 0; i < N; ++i) s[i] = original[order.from[i]];
    AddSwaps(state, order.swaps);
  }

  static constexpr Order<3> kShuffle3Orders[4] = {
      {{0, 2, 1}, 1},  // Swap23
      {{1, 0, 2}, 1},  // Swap12
      {{1, 2, 0}, 2},  // Swap13, then Swap12
      {{2, 0, 1}, 2},  // Swap13, then Swap23
  };

  static void Shuffle3(std::span<T> s, State& state) {
    Rearrange(s, kShuffle3Orders[Random(state).Below(4)], state);
  }

  // Rules 1 and 5 are a Shuffle3, with a draw of its own.
  static constexpr Order<4> kShuffle4Rules[6] = {
      {{1, 0, 2, 3}, 1},  // c2 c1 c3 c4
      {},                 // c1, then Shuffle3 of c2 c3 c4
      {{1, 0, 3, 2}, 2},  // c2 c1 c4 c3
      {{0, 2, 1, 3}, 1},  // c1 c3 c2 c4
      {{3, 2, 1, 0}, 2},  // c4 c3 c2 c1: the outer exchange counts as a swap of its own
      {},                 // Shuffle3 of c1 c2 c3, then c4
  };

  // Every pair of a rule and, for rules 1 and 5, the Shuffle3's draw, as one
  // order: a single draw below 24 then chooses as the two draws would.
  static constexpr auto kShuffle4Orders = [] {
    std::array<Order<4>, 24> orders{};
    for (std::size_t rule = 0; rule < 6; ++rule) {
      for (std::size_t draw = 0; draw < 4; ++draw) {
        Order<4>& order = orders[rule * 4 + draw];
        if (rule != 1 && rule != 5) {
          order = kShuffle4Rules[rule];
          continue;
        }
        const std::uint8_t offset = rule == 1 ? 1 : 0;
        for (std::uint8_t i = 0; i < 4; ++i) order.from[i] = i;
        for (std::uint8_t i = 0; i < 3; ++i) {
          order.from[offset + i] = offset + kShuffle3Orders[draw].from[i];
        }
        order.swaps = kShuffle3Orders[draw].swaps;
      }
    }
    return orders;
  }();

  static void Shuffle4(std::span<T> s, State& state) {
    Rearrange(s, kShuffle4Orders[Random(state).Below(kShuffle4Orders.size())], state);
  }

  // One draw serves as many exchanges in a row as the product of their
  // bounds stays within this: then hardly ever must the draw be repeated or
  // its bias checked with a division.
  static constexpr std::uint64_t kBatchProduct = std::uint64_t{1} << 48;

  // Fisher–Yates, from the back, its draws taken in batches.
  static void RandomPermutation(std::span<T> s, State& state) {
    for (std::size_t i = s.size(); i > 1;) {
      std::size_t stop = i;  // this batch exchanges positions i-1 down to stop
      std::uint64_t product = 1;
      for (; stop > 1 && static_cast<pcg_extras::pcg128_t>(product) * stop <= kBatchProduct;
           --stop) {
        product *= stop;
      }
      std::uint64_t batch = Random(state).StartBatch(product);
      for (; i > stop; --i) std::swap(s[i - 1], s[RandomSource::NextDigit(batch, i)]);
    }
  }

  // The six orders of three characters, for a group's draw below 6.
  static constexpr std::uint8_t kGroupOrders[6][3] = {
      {0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0},
  };

  static void ShuffleInGroups(std::span<T> s, std::size_t group_size, State& state) {
    if (s.size() < 3) return;
    const std::size_t g = std::min(group_size, s.size() - 1);
    if (g != 3) {
      for (std::size_t start = 0; start < s.size(); start += g) {
        RandomPermutation(s.subspan(start, std::min(g, s.size() - start)), state);
      }
      return;
    }
    // Groups of three, each put into one of its six orders, as many in one
    // draw as 6^18 < kBatchProduct allows; a last group of two is exchanged
    // or not, a last one of one stays.
    constexpr std::size_t kGroupsPerBatch = 18;
    // The product of the bounds of a batch of groups, by their number.
    static constexpr auto kPowersOfSix = [] {
      std::array<std::uint64_t, kGroupsPerBatch + 1> powers{};
      powers[0] = 1;
      for (std::size_t k = 1; k < powers.size(); ++k) powers[k] = powers[k - 1] * 6;
      return powers;
    }();
    const std::size_t groups = s.size() / 3;
    const bool pair_at_end = s.size() % 3 == 2;
    for (std::size_t group = 0; group < groups;) {
      const std::size_t count = std::min(groups - group, kGroupsPerBatch);
      const bool with_pair = pair_at_end && group + count == groups;
      const std::uint64_t product = kPowersOfSix[count] * (with_pair ? 2 : 1);
      std::uint64_t batch = Random(state).StartBatch(product);
      for (const std::size_t end = group + count; group < end; ++group) {
        const auto order = kGroupOrders[RandomSource::NextDigit(batch, 6)];
        T* const c = s.data() + 3 * group;
        const T original[3] = {c[0], c[1], c[2]};
        // Written out: a loop of three is not unrolled at -O2.
        c[0] = original[order[0]];
        c[1] = original[order[1]];
        c[2] = original[order[2]];
      }
      if (with_pair) {
        // Exchanged or not by the digit, without a branch on it.
        const bool exchange = RandomSource::NextDigit(batch, 2) == 1;
        T* const pair = s.data() + 3 * groups;
        const T first = pair[0];
        const T second = pair[1];
        pair[0] = exchange ? second : first;
        pair[1] = exchange ? first : second;
      }
    }
  }

  static void ShuffleInner(std::span<T> s, Mode mode, State& state) {
    if (s.size() <= 5) {
      ShuffleShort(s, state);
    } else {
      ShuffleInGroups(s, 3, state);
    }
    if (mode == Mode::kWithoutExceptions && s.size() >= 4) RandomPermutation(s, state);
  }

  // Shuffles on a copy of the state: no store into `s` can touch a local
  // copy, so the random source stays in registers. (The batched shuffles
  // make all their draws before they store.)
  static void ShuffleShort(std::span<T> s, State& state) {
    State local = state;
    switch (s.size()) {
      case 0:
      case 1:
        return;
      case 2:
        Swap12(s, local);
        break;
      case 3:
      case 5:
        Shuffle3(s, local);
        if (s.size() == 5) SwapLastTwo(s, local);
        break;
      case 4:
        Shuffle4(s, local);
        break;
    }
    state = local;
  }
};

using CharacterShuffles = Shuffles<char32_t, ShuffleState>;
using ByteShuffles = Shuffles<char, RandomSource>;

// A short word's shuffle, as tables: each piece of its inner bytes is put
// into order by up to five steps, each of which orders the window of four
// bytes from its offset by one of the orders below, chosen by a digit of
// the piece's one draw, in the order in which ShuffleInner draws them. The
// steps write where each byte of the word comes from; a step a piece does
// not need stands at the piece's end and keeps its window as it is, and a
// later step or piece overwrites what an earlier one's window covered
// beyond its own bytes.
using WindowOrder = std::array<std::uint8_t, 4>;  // where each byte comes from

constexpr std::uint8_t kKeepOrder = 0;   // and for a pair's digit 0
constexpr std::uint8_t kSwapOrder = 1;   // the first two exchanged; a pair's digit 1
constexpr std::uint8_t kGroupOrder = 2;  // the six orders of a group of three
constexpr std::uint8_t kThreeOrder = kGroupOrder + 6;
constexpr std::uint8_t kFourOrder = kThreeOrder + 4;

constexpr auto kWindowOrders = [] {
  std::array<WindowOrder, kFourOrder + 24> orders{};
  orders[kKeepOrder] = {0, 1, 2, 3};
  orders[kSwapOrder] = {1, 0, 2, 3};
  for (std::uint8_t i = 0; i < 6; ++i) {
    const auto& group = ByteShuffles::kGroupOrders[i];
    orders[kGroupOrder + i] = {group[0], group[1], group[2], 3};
  }
  for (std::uint8_t i = 0; i < 4; ++i) {
    const auto& three = ByteShuffles::kShuffle3Orders[i].from;
    orders[kThreeOrder + i] = {three[0], three[1], three[2], 3};
  }
  for (std::uint8_t i = 0; i < 24; ++i) {
    const auto& four = ByteShuffles::kShuffle4Orders[i].from;
    orders[kFourOrder + i] = {four[0], four[1], four[2], four[3]};
  }
  return orders;
}();

struct WindowStep {
  std::uint8_t offset;  // from the piece's first byte
  std::uint8_t bound;   // of its digit; 1 takes none
  std::uint8_t first_order;
};

constexpr std::size_t kStepsPerPiece = 5;  // four groups of three and a pair

struct PiecePlan {
  std::uint64_t product = 1;  // of the steps' bounds: the draw; 1 draws nothing
  std::array<WindowStep, kStepsPerPiece> steps{};
};

// By the piece's length, the steps of ShuffleShort and of ShuffleInGroups.
constexpr auto kPiecePlans = [] {
  std::array<PiecePlan, kLongestShortWord - 1> plans{};
  for (std::uint8_t length = 0; length < plans.size(); ++length) {
    PiecePlan& plan = plans[length];
    for (WindowStep& step : plan.steps) step = {length, 1, kKeepOrder};
    switch (length) {
      case 0:
      case 1:
        break;
      case 2:
        plan.steps[0] = {0, 1, kSwapOrder};
        break;
      case 3:
        plan.steps[0] = {0, 4, kThreeOrder};
        break;
      case 4:
        plan.steps[0] = {0, 24, kFourOrder};
        break;
      case 5:
        plan.steps[0] = {0, 4, kThreeOrder};
        plan.steps[1] = {3, 1, kSwapOrder};
        break;
      default: {
        const std::uint8_t groups = length / 3;
        for (std::uint8_t group = 0; group < groups; ++group) {
          plan.steps[group] = {static_cast<std::uint8_t>(3 * group), 6, kGroupOrder};
        }
        if (length % 3 == 2)
          plan.steps[groups] = {static_cast<std::uint8_t>(3 * groups), 2, kKeepOrder};
      }
    }
    for (const WindowStep& step : plan.steps) plan.product *= step.bound;
  }
  return plans;
}();

// L! for the full random order of L inner bytes, in one draw.
constexpr auto kFactorials = [] {
  std::array<std::uint64_t, kLongestShortWord - 1> factorials{};
  factorials[0] = 1;
  for (std::size_t i = 1; i < factorials.size(); ++i) factorials[i] = factorials[i - 1] * i;
  return factorials;
}();
static_assert(kFactorials.back() <= ByteShuffles::kBatchProduct,
              "RandomPermutation takes more than one batch");

// Room for a piece's orders: 16 bytes from its offset and 16 from its
// tail's.
using ByteOrder = std::array<std::uint8_t, 3 * kLongestShortWord>;

// A piece's draw times the product of bounds of some of its first steps,
// the high half, is one number that holds all their digits in the mixed
// radix of their bounds, the first digit the highest: the same digits as
// one multiplication for each. So a piece takes two such numbers, one for
// its first three steps (its first nine bytes) and one for the rest, and
// the order each gives comes from a table: 16 bytes from the first byte
// of the steps, where each comes from, counted from there, with the bytes
// after them in place.
constexpr std::size_t kHeadSteps = 3;
constexpr std::size_t kTailOffset = 3 * kHeadSteps;
using PartOrder = std::array<std::uint8_t, kLongestShortWord>;

struct PartTable {
  std::size_t start = 0;      // of its orders in the table
  std::uint64_t product = 1;  // of the bounds of its steps
};

// The orders of the steps [first, last) of a plan, for each number below
// the product of their bounds, counted from the byte at `base`.
template <std::size_t N>
constexpr void AddPartOrders(std::array<PartOrder, N>& orders, std::size_t start,
                             const PiecePlan& plan, std::size_t first, std::size_t last,
                             std::size_t base) {
  std::uint64_t product = 1;
  for (std::size_t i = first; i < last; ++i) product *= plan.steps[i].bound;
  for (std::uint64_t value = 0; value < product; ++value) {
    PartOrder& order = orders[start + value];
    for (std::uint8_t i = 0; i < order.size(); ++i) order[i] = i;
    std::uint64_t rest = product;
    for (std::size_t i = first; i < last; ++i) {
      const WindowStep& step = plan.steps[i];
      rest /= step.bound;
      // A step that keeps its window may stand before `base`.
      if (step.bound == 1 && step.first_order == kKeepOrder) continue;
      const WindowOrder& window = kWindowOrders[step.first_order + value / rest % step.bound];
      const std::size_t at = step.offset - base;
      for (std::size_t j = 0; j < window.size(); ++j) {
        order[at + j] = static_cast<std::uint8_t>(at + window[j]);
      }
    }
  }
}

struct PieceTables {
  std::array<PartTable, kPiecePlans.size()> head{};
  std::array<PartTable, kPiecePlans.size()> tail{};
  std::size_t head_orders = 0;
  std::size_t tail_orders = 0;
};

// By the piece's length: where its two parts' orders are, and how many.
// The pieces longer than nine bytes share the head of nine, which their
// first three steps take as it does.
constexpr PieceTables kPieceTables = [] {
  PieceTables tables;
  for (std::size_t length = 0; length < kPiecePlans.size(); ++length) {
    const PiecePlan& plan = kPiecePlans[length];
    PartTable& head = tables.head[length];
    PartTable& tail = tables.tail[length];
    for (std::size_t i = 0; i < kStepsPerPiece; ++i) {
      (i < kHeadSteps ? head : tail).product *= plan.steps[i].bound;
    }
    if (length <= kTailOffset) {
      head.start = tables.head_orders;
      tables.head_orders += head.product;
    } else {
      head.start = tables.head[kTailOffset].start;
    }
    tail.start = tables.tail_orders;
    tables.tail_orders += tail.product;
  }
  return tables;
}();

constexpr auto kHeadOrders = [] {
  std::array<PartOrder, kPieceTables.head_orders> orders{};
  for (std::size_t length = 0; length <= kTailOffset; ++length) {
    AddPartOrders(orders, kPieceTables.head[length].start, kPiecePlans[length], 0, kHeadSteps, 0);
  }
  return orders;
}();

constexpr auto kTailOrders = [] {
  std::array<PartOrder, kPieceTables.tail_orders> orders{};
  for (std::size_t length = 0; length < kPiecePlans.size(); ++length) {
    AddPartOrders(orders, kPieceTables.tail[length].start, kPiecePlans[length], kHeadSteps,
                  kStepsPerPiece, kTailOffset);
  }
  return orders;
}();

#if defined(ZARNOVEL_SHUFFLE_BYTES)
// The kLongestShortWord bytes at `word` put into the order `from` with one
// byte shuffle (SSSE3, which most x86-64 processors have, though the
// build's baseline does not); returns whether a byte changed.
[[gnu::target("ssse3")]] bool ShuffleBytes(char* word, const std::uint8_t* from) {
  const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(word));
  const __m128i order = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
  const __m128i after = _mm_shuffle_epi8(before, order);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(word), after);
  return _mm_movemask_epi8(_mm_cmpeq_epi8(before, after)) != 0xFFFF;
}

const bool kHasByteShuffle = __builtin_cpu_supports("ssse3");
#endif

// Writes `order` over the 16 bytes of `from` from `offset` on, counted
// from there.
[[gnu::always_inline]] inline void PutOrder(ByteOrder& from, std::size_t offset,
                                            const PartOrder& order) {
  std::uint64_t halves[2];
  std::memcpy(halves, order.data(), sizeof halves);
  const std::uint64_t add = static_cast<std::uint64_t>(offset) * 0x0101010101010101u;
  halves[0] += add;
  halves[1] += add;
  std::memcpy(from.data() + offset, halves, sizeof halves);
}

// Orders the piece of `length` bytes from `offset` on, on a `from` that is
// the identity there: two multiplications and two loads, whatever its
// length.
[[gnu::always_inline]] inline void OrderPiece(ByteOrder& from, std::size_t offset,
                                              std::size_t length, RandomSource& random) {
  const PiecePlan& plan = kPiecePlans[length];
  const PartTable& head = kPieceTables.head[length];
  const PartTable& tail = kPieceTables.tail[length];
  std::uint64_t batch = plan.product > 1 ? random.StartBatch(plan.product) : 0;
  const std::uint64_t head_value = RandomSource::NextDigit(batch, head.product);
  const std::uint64_t tail_value = RandomSource::NextDigit(batch, tail.product);
  PutOrder(from, offset, kHeadOrders[head.start + head_value]);
  PutOrder(from, offset + kTailOffset, kTailOrders[tail.start + tail_value]);
}

}  // namespace

bool ShuffleShortWord(char* word, std::size_t n, std::size_t split, Mode mode,
                      RandomSource& random) {
  static constexpr ByteOrder kIdentity = [] {
    ByteOrder identity{};
    for (std::uint8_t i = 0; i < identity.size(); ++i) identity[i] = i;
    return identity;
  }();
  ByteOrder from = kIdentity;
  const std::size_t inner = n - 2;
  // One branch on the split, where a draw for each piece would branch on
  // whether that piece draws at all.
  if (split > 0) {
    OrderPiece(from, 1, split - 1, random);
    OrderPiece(from, split, inner - (split - 1), random);
  } else {
    OrderPiece(from, 1, inner, random);
  }
  if (mode == Mode::kWithoutExceptions && inner >= 4) {
    // RandomPermutation, on the order so far.
    std::uint64_t batch = random.StartBatch(kFactorials[inner]);
    for (std::size_t i = inner; i > 1; --i) {
      std::swap(from[i], from[1 + RandomSource::NextDigit(batch, i)]);
    }
  }
#if defined(ZARNOVEL_SHUFFLE_BYTES)
  if (kHasByteShuffle) return ShuffleBytes(word, from.data());
#endif
  char before[kLongestShortWord];
  std::memcpy(before, word, sizeof before);
  unsigned difference = 0;
#pragma GCC unroll 16
  for (std::size_t i = 0; i < kLongestShortWord; ++i) {
    const char c = before[from[i]];
    difference |= static_cast<unsigned char>(c ^ before[i]);
    word[i] = c;
  }
  return difference != 0;
}

void ShuffleInner(std::span<char32_t> s, Mode mode, RandomSource& random) {
  Shuffles<char32_t, RandomSource>::ShuffleInner(s, mode, random);
}

void ShuffleInner(std::span<char> s, Mode mode, RandomSource& random) {
  Shuffles<char, RandomSource>::ShuffleInner(s, mode, random);
}

void ShuffleInner(std::span<std::size_t> units, Mode mode, RandomSource& random) {
  Shuffles<std::size_t, RandomSource>::ShuffleInner(units, mode, random);
}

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

void ShuffleInner(std::span<char32_t> s, Mode mode, ShuffleState& state) {
  CharacterShuffles::ShuffleInner(s, mode, state);
}

void ShuffleInner(std::span<char> s, Mode mode, ShuffleState& state) {
  Shuffles<char, ShuffleState>::ShuffleInner(s, mode, state);
}

void ShuffleInner(std::span<std::size_t> units, Mode mode, ShuffleState& state) {
  Shuffles<std::size_t, ShuffleState>::ShuffleInner(units, mode, state);
}

}  // namespace zarnovel
