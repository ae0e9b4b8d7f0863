#ifndef ZARNOVEL_ENGINE_CHAR_SLOT_H_
#define ZARNOVEL_ENGINE_CHAR_SLOT_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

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

// For each first character, the lengths of the words of a list that begin
// with it: the one lookup that answers most words that are on no list,
// lowercase ones above all. The proper names and the kept words share it.
class LengthsByFirst {
 public:
  constexpr void Add(std::u32string_view word) {
    if (!word.empty()) bits_[Slot(word.front())] |= LengthBit(word.size());
  }

  // Adds the lengths of `other`'s words.
  constexpr LengthsByFirst& operator|=(const LengthsByFirst& other) {
    for (std::size_t slot = 0; slot < kSlots; ++slot) bits_[slot] |= other.bits_[slot];
    return *this;
  }

  // False when no word of the list has `word`'s first character and length;
  // true for every word of the list, and for a few others.
  template <typename Char>
  constexpr bool MayHold(std::basic_string_view<Char> word) const {
    return !word.empty() && (bits_[Slot(word.front())] & LengthBit(word.size())) != 0;
  }

 private:
  // Bit min(length, 63): all long words share a bit.
  static constexpr std::uint64_t LengthBit(std::size_t length) {
    return std::uint64_t{1} << (length < 63 ? length : 63);
  }

  std::array<std::uint64_t, kSlots> bits_{};
};

}  // namespace zarnovel

#endif  // ZARNOVEL_ENGINE_CHAR_SLOT_H_
