/*
 * The constructor builds the length filter and two sorted lists, and each Find overload then
 * binary-searches the list of its own character width.
 */
#include "engine/kept_words.h"

#include <algorithm>

namespace zarnovel {

KeptWords::KeptWords(std::span<const std::u32string> words) {
  for (const std::u32string& word : words) {
    if (word.empty()) continue;
    lengths_by_first_[Slot(word.front())] |= LengthBit(word.size());
    words_.push_back(word);
    if (std::ranges::all_of(word, [](char32_t c) { return c < kOtherSlot; })) {
      latin1_words_.emplace_back(word.begin(), word.end());
    }
  }
  // Find's binary searches need this order; a repeated word is stored twice without changing an
  // answer.
  std::ranges::sort(words_);
  std::ranges::sort(latin1_words_);
}

bool KeptWords::Find(std::u32string_view word) const {
  return std::ranges::binary_search(words_, word, std::less<>());
}

bool KeptWords::Find(std::string_view word) const {
  return std::ranges::binary_search(latin1_words_, word, std::less<>());
}

}  // namespace zarnovel
