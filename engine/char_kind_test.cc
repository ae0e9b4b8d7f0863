/*
 * Compares the table lookup of CharKindOf with ICU's live answer over all of Unicode, then probes
 * two values past its end.
 */
#include "engine/char_kind.h"

#include <gtest/gtest.h>
#include <unicode/uchar.h>

namespace zarnovel {
namespace {

CharKind KindByIcu(char32_t c) {
  // U_MASK turns the category number into one bit, so a single AND tests it against a whole group.
  const auto category = U_MASK(u_charType(static_cast<UChar32>(c)));
  if ((category & U_GC_L_MASK) != 0) return CharKind::kLetter;
  if ((category & U_GC_N_MASK) != 0) return CharKind::kNumber;
  if ((category & U_GC_M_MASK) != 0) return CharKind::kCombining;
  return CharKind::kOther;
}

TEST(CharKindTest, AgreesWithIcuForEveryCodePoint) {
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    // ASSERT ends the test at the first mismatch, where EXPECT could print up to 1,114,112
    // failures.
    ASSERT_EQ(CharKindOf(c), KindByIcu(c)) << "U+" << std::hex << static_cast<std::uint32_t>(c);
  }
}

TEST(CharKindTest, BeyondUnicodeIsOther) {
  // The first value past U+10FFFF, and the largest a char32_t can hold.
  for (char32_t c : {char32_t{0x110000}, char32_t{0xFFFFFFFF}}) {
    EXPECT_EQ(CharKindOf(c), CharKind::kOther) << static_cast<std::uint32_t>(c);
  }
}

}  // namespace
}  // namespace zarnovel
