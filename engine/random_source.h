#ifndef ZARNOVEL_ENGINE_RANDOM_SOURCE_H_
#define ZARNOVEL_ENGINE_RANDOM_SOURCE_H_

#include <cstdint>
#include <random>

namespace zarnovel {

// A seedable pseudo-random source. It is a uniform random bit generator, so it
// can drive the standard algorithms (std::shuffle) directly.
//
// The same seed yields the same sequence of draws on the same build; there is
// no promise across standard libraries.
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
  std::uint64_t Below(std::uint64_t n);

  static constexpr result_type min() { return std::mt19937_64::min(); }
  static constexpr result_type max() { return std::mt19937_64::max(); }
  result_type operator()() { return engine_(); }

 private:
  explicit RandomSource(std::seed_seq& seeds) : engine_(seeds) {}

  std::mt19937_64 engine_;
};

}  // namespace zarnovel

#endif  // ZARNOVEL_ENGINE_RANDOM_SOURCE_H_
