#include "engine/random_source.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <vector>

namespace zarnovel {
namespace {

std::vector<std::uint64_t> Draws(RandomSource source, int n) {
  std::vector<std::uint64_t> draws;
  for (int i = 0; i < n; ++i) draws.push_back(source());
  return draws;
}

// Every bound, small or so large that a third of the raw draws must be
// drawn again (where a plain modulo would make the lower half of the values
// twice as likely), gives values below it in equal shares, within a
// generous margin for 60,000 draws.
TEST(RandomSourceTest, BelowIsUniformForEveryBound) {
  constexpr std::uint64_t kTwoThirds = UINT64_MAX / 3 * 2 + 1;
  for (std::uint64_t n : {std::uint64_t{1}, std::uint64_t{2}, std::uint64_t{3}, std::uint64_t{7},
                          kTwoThirds, UINT64_MAX}) {
    RandomSource source(42);
    constexpr int kDraws = 60'000;
    // For small n each value is a bin of its own; for large n thirds.
    const std::size_t used = n <= 7 ? n : 3;
    const std::uint64_t width = n <= 7 ? 1 : (n - 1) / 3 + 1;
    std::array<int, 7> bins{};
    for (int i = 0; i < kDraws; ++i) {
      const std::uint64_t value = source.Below(n);
      ASSERT_LT(value, n);
      ++bins[value / width];
    }
    for (std::size_t b = 0; b < used; ++b) {
      EXPECT_NEAR(bins[b], kDraws / static_cast<double>(used), kDraws * 0.02) << "n " << n;
    }
  }
}

// A batch of draws gives every combination of digits in equal shares, also
// where the product of the bounds, three quarters of 2^64, leaves a quarter
// of the raw draws to be drawn again (kept, they would make one last digit
// in three twice as likely).
TEST(RandomSourceTest, BatchedDrawsAreUniformOverEveryCombination) {
  constexpr std::uint64_t kQuarter = std::uint64_t{1} << 62;
  const std::vector<std::vector<std::uint64_t>> cases = {{2, 3, 4}, {kQuarter, 3}, {5, 1, 2}};
  for (const auto& bounds : cases) {
    RandomSource source(9);
    std::uint64_t product = 1;
    std::size_t combinations = 1;  // of the digits of small bounds, which are tallied
    for (const std::uint64_t bound : bounds) {
      product *= bound;
      combinations *= bound <= 5 ? bound : 1;
    }
    std::map<std::vector<std::uint64_t>, int> tally;
    constexpr int kDraws = 60'000;
    for (int i = 0; i < kDraws; ++i) {
      std::uint64_t batch = source.StartBatch(product);
      std::vector<std::uint64_t> small;
      for (const std::uint64_t bound : bounds) {
        const std::uint64_t digit = RandomSource::NextDigit(batch, bound);
        ASSERT_LT(digit, bound);
        if (bound <= 5) small.push_back(digit);
      }
      ++tally[small];
    }
    EXPECT_EQ(tally.size(), combinations);
    for (const auto& [small, count] : tally) {
      EXPECT_NEAR(count, kDraws / static_cast<double>(combinations), kDraws * 0.02)
          << "bounds starting " << bounds[0];
    }
  }
}

// A block's draws depend on the seed and the block only, and no two blocks
// (nor two nearby seeds) share their draws.
TEST(RandomSourceTest, BlocksAreRepeatableAndDistinct) {
  EXPECT_EQ(Draws(RandomSource::ForBlock(7, 0), 8), Draws(RandomSource(7), 8));
  EXPECT_EQ(Draws(RandomSource::ForBlock(7, 3), 8), Draws(RandomSource::ForBlock(7, 3), 8));
  const std::vector<std::vector<std::uint64_t>> streams = {
      Draws(RandomSource::ForBlock(7, 0), 8), Draws(RandomSource::ForBlock(7, 1), 8),
      Draws(RandomSource::ForBlock(7, 2), 8), Draws(RandomSource::ForBlock(8, 1), 8),
      Draws(RandomSource(8), 8)};
  for (std::size_t a = 0; a < streams.size(); ++a) {
    for (std::size_t b = a + 1; b < streams.size(); ++b)
      EXPECT_NE(streams[a], streams[b]) << a << b;
  }
}

}  // namespace
}  // namespace zarnovel
