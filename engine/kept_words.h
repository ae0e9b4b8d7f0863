#ifndef ZARNOVEL_ENGINE_KEPT_WORDS_H_
#define ZARNOVEL_ENGINE_KEPT_WORDS_H_

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/char_slot.h"

namespace zarnovel {

// The user's words to keep, looked up as the built-in names are: a word is
// kept when it equals one of them exactly (same code points, case-sensitive).
// Most words, and every word when the list is empty, are answered by one
// lookup of their first character and length.
class KeptWords {
 public:
  explicit KeptWords(std::span<const std::u32string> words);

  bool Contains(std::u32string_view word) const { return MayContain(word) && Find(word); }
  // The same for a word of characters below U+0100, one byte each, the byte
  // being the code point.
  bool Contains(std::string_view word) const { return MayContain(word) && Find(word); }

 private:
  static constexpr std::uint64_t LengthBit(std::size_t length) {
    return std::uint64_t{1} << (length < 63 ? length : 63);
  }

  template <typename Char>
  bool MayContain(std::basic_string_view<Char> word) const {
    return !word.empty() && (lengths_by_first_[Slot(word.front())] & LengthBit(word.size())) != 0;
  }

  bool Find(std::u32string_view word) const;
  bool Find(std::string_view word) const;

  // For each first character, bit min(length, 63) of every word's length.
  std::array<std::uint64_t, kSlots> lengths_by_first_{};
  std::vector<std::u32string> words_;      // sorted
  std::vector<std::string> latin1_words_;  // those below U+0100, one byte each, sorted
};

}  // namespace zarnovel

#endif  // ZARNOVEL_ENGINE_KEPT_WORDS_H_
