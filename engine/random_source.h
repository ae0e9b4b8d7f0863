#ifndef ZARNOVEL_ENGINE_RANDOM_SOURCE_H_
#define ZARNOVEL_ENGINE_RANDOM_SOURCE_H_

#include <cstdint>
#include <pcg_random.hpp>

namespace zarnovel {

// A seedable pseudo-random source: PCG (64-bit output from 128 bits of state,
// with a stream of its own for every block), small and fast. It is a uniform
// random bit generator, so it can drive the standard algorithms directly.
//
// The same seed yields the same sequence of draws on the same build; the
// draws may change between versions.
class RandomSource {
 public:
  using result_type = std::uint64_t;

  explicit RandomSource(std::uint64_t seed);

  // A seed taken from the system clock, so that every call gives a new one.
  static std::uint64_t ClockSeed();

  // The source for the `block`-th stretch of a long sequence that starts
  // from `seed`: block 0 is RandomSource(seed), every later block its own
  // stream derived from both numbers, so that stretches can be drawn from in
  // any order, or at the same time, and still give the same draws.
  static RandomSource ForBlock(std::uint64_t seed, std::uint64_t block);

  // Returns a uniformly distributed value in [0, n-1]. REQUIRES: n > 0.
  // Defined here, so that the shuffles' loops draw without a call.
  std::uint64_t Below(std::uint64_t n) {
    std::uint64_t batch = StartBatch(n);
    return NextDigit(batch, n);
  }

  // Several draws from one 64-bit output (Brackett-Rozinsky and Lemire's
  // batched draws): for bounds b1, ..., bk whose product p fits into 64
  // bits, StartBatch(p) returns a value from which k calls of NextDigit,
  // with b1 to bk in this order, take k independent values, each uniformly
  // distributed below its bound. It is Lemire's method for p: the high half
  // of output times p, with a division only in the rare case that the low
  // half, which the last digit leaves, falls into the biased range; the
  // product's value then comes out digit by digit in the mixed radix of the
  // bounds, one multiplication each. A shuffle of a few letters thus costs
  // one output instead of one per letter.
  // REQUIRES: product > 0.
  std::uint64_t StartBatch(std::uint64_t product) {
    for (;;) {
      const std::uint64_t value = engine_();
      const std::uint64_t rest = value * product;  // the low half, modulo 2^64
      if (rest >= product || rest >= (0 - product) % product) return value;
    }
  }

  static std::uint64_t NextDigit(std::uint64_t& batch, std::uint64_t bound) {
    const pcg_extras::pcg128_t step = static_cast<pcg_extras::pcg128_t>(batch) * bound;
    batch = static_cast<std::uint64_t>(step);
    return static_cast<std::uint64_t>(step >> 64);
  }

  static constexpr result_type min() { return pcg64::min(); }
  static constexpr result_type max() { return pcg64::max(); }
  result_type operator()() { return engine_(); }

 private:
  RandomSource(std::uint64_t state, std::uint64_t stream) : engine_(state, stream) {}

  pcg64 engine_;
};

}  // namespace zarnovel

#endif  // ZARNOVEL_ENGINE_RANDOM_SOURCE_H_
