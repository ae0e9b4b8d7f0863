#include "engine/random_source.h"

#include <chrono>

namespace zarnovel {

RandomSource::RandomSource(std::uint64_t seed) : engine_(seed) {}

RandomSource RandomSource::FromClock() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return RandomSource(static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
}

std::uint64_t RandomSource::Below(std::uint64_t n) {
  return std::uniform_int_distribution<std::uint64_t>(0, n - 1)(engine_);
}

}  // namespace zarnovel
