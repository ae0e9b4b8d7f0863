#ifndef ZARNOVEL_ENGINE_CHAR_KIND_H_
#define ZARNOVEL_ENGINE_CHAR_KIND_H_

#include <cstdint>

#include "engine/char_kind_table.h"  // made from ICU by make_unicode_tables

namespace zarnovel {

// What a character is to the scrambler, by its Unicode general category.
enum class CharKind : std::uint8_t {
  kOther,
  kLetter,     // category L
  kNumber,     // category N
  kCombining,  // category M
};

// The kind of `c`, exactly as ICU's u_charType gives its category, read
// from a table made from ICU at build time, so that the engine needs no ICU
// at run time for it. Any value of `c` is allowed; beyond U+10FFFF the kind
// is kOther.
inline CharKind CharKindOf(char32_t c) {
  using namespace unicode_tables;
  if (c >= sizeof kKindBlocks / sizeof kKindBlocks[0] * kBlock) return CharKind::kOther;
  return static_cast<CharKind>(kKindValues[kKindBlocks[c / kBlock] * kBlock + c % kBlock]);
}

}  // namespace zarnovel

#endif  // ZARNOVEL_ENGINE_CHAR_KIND_H_
