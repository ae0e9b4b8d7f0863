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
    // Lemire's method: the high half of a 128-bit product, with a division
    // only in the rare case that the low half falls into the biased range.
    pcg_extras::pcg128_t product = static_cast<pcg_extras::pcg128_t>(engine_()) * n;
    auto low = static_cast<std::uint64_t>(product);
    if (low < n) {
      const std::uint64_t threshold = (0 - n) % n;
      while (low < threshold) {
        product = static_cast<pcg_extras::pcg128_t>(engine_()) * n;
        low = static_cast<std::uint64_t>(product);
      }
    }
    return static_cast<std::uint64_t>(product >> 64);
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
