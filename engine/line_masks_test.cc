/*
 * Checks the classification of each byte value against CharKindOf, the vector masks against the
 * scalar ones on random blocks, and the searches against fixed positions. Lines given to LineMasks
 * end in kBlockBytes spaces, because a search stops only at a set bit.
 */
#include "engine/line_masks.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>

#include "engine/char_kind.h"

namespace zarnovel {
namespace {

// Whether bit `i` of the line's masks says space or ASCII letter, read back
// through the searches.
bool IsSpaceAt(LineMasks& masks, std::size_t i) { return masks.NextSpace(i) == i; }
bool IsLetterAt(LineMasks& masks, std::size_t i) { return masks.NextNonLetter(i) != i; }

TEST(LineMasksTest, AsciiLettersAreTheLettersOfEachModeBelowU0080) {
  std::string every_byte;
  for (int b = 0; b < 0x100; ++b) every_byte += static_cast<char>(b);
  for (const bool digits : {false, true}) {
    const std::string padded = every_byte + std::string(kBlockBytes, ' ');
    LineMasks masks(padded.data(), digits);
    for (char32_t c = 0; c < 0x100; ++c) {
      const CharKind kind = CharKindOf(c);
      // U+00E4 is a letter in Unicode, but the masks must report byte 0xE4 as a non-letter, hence
      // the bound.
      const bool letter =
          c < 0x80 && (kind == CharKind::kLetter || (digits && kind == CharKind::kNumber));
      EXPECT_EQ(IsLetterAt(masks, c), letter)
          << "byte " << static_cast<int>(c) << ", digits " << digits;
      // From 33 on this search runs to the padding at 256, so the next one must load an earlier
      // block again.
      EXPECT_EQ(IsSpaceAt(masks, c), c == U' ') << "byte " << static_cast<int>(c);
    }
  }
}

TEST(LineMasksTest, VectorAndScalarPathsAgreeOnEveryBlock) {
  // The fixed seed makes a failing round repeatable.
  std::mt19937 random(1);
  std::array<char, kBlockBytes> block;
  for (int round = 0; round < 10000; ++round) {
    for (char& c : block) c = static_cast<char>(random());
    for (const bool digits : {false, true}) {
      const BlockMasks vector = ClassifyBlock(block.data(), digits);
      const BlockMasks scalar = ClassifyBlockScalar(block.data(), digits);
      ASSERT_EQ(vector.spaces, scalar.spaces) << "round " << round;
      ASSERT_EQ(vector.non_letters, scalar.non_letters) << "round " << round;
    }
  }
}

TEST(LineMasksTest, SearchesCrossBlocksAndEndAfterTheLine) {
  // In the rows with 200 letters, the search from 5 passes blocks 0 to 2 and finds the dot in
  // block 3 at bit 8 (3 * 64 + 8 = 200); the space at 301 is in block 4.
  const struct {
    std::string line;
    std::size_t from, next_space, next_non_letter;
  } cases[] = {
      {"", 0, 0, 0},
      {"Haus", 0, 4, 4},
      {"Haus Baum", 2, 4, 4},
      {"Haus,Baum x", 0, 9, 4},
      {std::string(64, 'a'), 0, 64, 64},
      {std::string(64, 'a'), 63, 64, 64},
      {std::string(63, 'a') + " b", 10, 63, 63},
      {std::string(200, 'a') + "." + std::string(100, 'b') + " ", 5, 301, 200},
      {std::string(200, 'a') + "." + std::string(100, 'b') + " ", 201, 301, 301},
  };
  for (const auto& test : cases) {
    const std::string padded = test.line + std::string(kBlockBytes, ' ');
    LineMasks masks(padded.data(), false);
    EXPECT_EQ(masks.NextSpace(test.from), test.next_space) << test.line << " from " << test.from;
    EXPECT_EQ(masks.NextNonLetter(test.from), test.next_non_letter)
        << test.line << " from " << test.from;
  }
}

}  // namespace
}  // namespace zarnovel
