#include "engine/random_source.h"

#include <chrono>

namespace zarnovel {

RandomSource::RandomSource(std::uint64_t seed) : engine_(seed) {}

std::uint64_t RandomSource::ClockSeed() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

namespace {

// SplitMix64's finaliser: spreads the bits of a seed, so that nearby seeds
// and blocks start far apart.
std::uint64_t Mix(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EB;
  return x ^ (x >> 31);
}

}  // namespace

RandomSource RandomSource::ForBlock(std::uint64_t seed, std::uint64_t block) {
  if (block == 0) return RandomSource(seed);
  return RandomSource(Mix(seed ^ Mix(block)), block);
}

}  // namespace zarnovel
