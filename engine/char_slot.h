#ifndef ZARNOVEL_ENGINE_CHAR_SLOT_H_
#define ZARNOVEL_ENGINE_CHAR_SLOT_H_

#include <cstddef>

namespace zarnovel {

// For the engine's lookup tables indexed by a character: every character of
// the built-in lists lies below U+0100 and has a slot of its own; all other
// characters share the one slot kOtherSlot.
inline constexpr std::size_t kOtherSlot = 0x100;
inline constexpr std::size_t kSlots = kOtherSlot + 1;

constexpr std::size_t Slot(char32_t c) { return c < kOtherSlot ? c : kOtherSlot; }

}  // namespace zarnovel

#endif  // ZARNOVEL_ENGINE_CHAR_SLOT_H_
