#ifndef ZARNOVEL_ENGINE_CHAR_SLOT_H_
#define ZARNOVEL_ENGINE_CHAR_SLOT_H_

#include <cstddef>

namespace zarnovel {

// The engine works on code points (char32_t) and, where every character of
// a word lies below U+0100, on one byte per character (char), the byte being
// the code point (ASCII and Latin-1): both name a character by its code
// point.
constexpr char32_t CodePoint(char32_t c) { return c; }
constexpr char32_t CodePoint(char c) { return static_cast<unsigned char>(c); }

// For the engine's lookup tables indexed by a character: every character of
// the built-in lists lies below U+0100 and has a slot of its own; all other
// characters share the one slot kOtherSlot.
inline constexpr std::size_t kOtherSlot = 0x100;
inline constexpr std::size_t kSlots = kOtherSlot + 1;

template <typename Char>
constexpr std::size_t Slot(Char c) {
  return CodePoint(c) < kOtherSlot ? CodePoint(c) : kOtherSlot;
}

}  // namespace zarnovel

#endif  // ZARNOVEL_ENGINE_CHAR_SLOT_H_
