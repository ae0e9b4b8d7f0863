#include "engine/kept_words.h"

#include <algorithm>

namespace zarnovel {

namespace {

constexpr std::uint64_t LengthBit(std::size_t length) {
  return std::uint64_t{1} << std::min<std::size_t>(length, 63);
}

}  // namespace

KeptWords::KeptWords(std::span<const std::u32string> words) {
  for (const std::u32string& word : words) {
    if (word.empty()) continue;
    lengths_by_first_[Slot(word.front())] |= LengthBit(word.size());
    words_.push_back(word);
    if (std::ranges::all_of(word, [](char32_t c) { return c < kOtherSlot; })) {
      latin1_words_.emplace_back(word.begin(), word.end());
    }
  }
  std::ranges::sort(words_);
  std::ranges::sort(latin1_words_);
}

template <typename Char>
bool KeptWords::MayContain(std::basic_string_view<Char> word) const {
  return !word.empty() && (lengths_by_first_[Slot(word.front())] & LengthBit(word.size())) != 0;
}

bool KeptWords::Contains(std::u32string_view word) const {
  return MayContain(word) && std::ranges::binary_search(words_, word, std::less<>());
}

bool KeptWords::Contains(std::string_view word) const {
  return MayContain(word) && std::ranges::binary_search(latin1_words_, word, std::less<>());
}

}  // namespace zarnovel
