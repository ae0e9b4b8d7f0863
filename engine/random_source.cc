#include "engine/random_source.h"

#include <chrono>

namespace zarnovel {

RandomSource::RandomSource(std::uint64_t seed) : engine_(seed) {}

std::uint64_t RandomSource::ClockSeed() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

RandomSource RandomSource::ForBlock(std::uint64_t seed, std::uint64_t block) {
  if (block == 0) return RandomSource(seed);
  std::seed_seq seeds{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32),
                      static_cast<std::uint32_t>(block), static_cast<std::uint32_t>(block >> 32)};
  return RandomSource(seeds);
}

std::uint64_t RandomSource::Below(std::uint64_t n) {
  return std::uniform_int_distribution<std::uint64_t>(0, n - 1)(engine_);
}

}  // namespace zarnovel
