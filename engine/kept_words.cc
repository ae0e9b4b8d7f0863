/*
 * Builds a set of distinct words once and answers lookups from it. The constructor fills a hash
 * table with indexes into the word list, and Find walks the same probe sequence, so both must hash
 * and step alike. The set is published to set_ only when complete.
 */
#include "engine/kept_words.h"

#include <algorithm>
#include <bit>

namespace zarnovel {

namespace {

constexpr LengthsByFirst kNoLengths;

// A hash of a word's code points, the same for a word of code points and of
// one byte a character.
template <typename Char>
std::uint64_t HashOf(std::basic_string_view<Char> word) {
  std::uint64_t hash = 0xCBF29CE484222325;  // FNV-1a
  for (const Char c : word) hash = (hash ^ CodePoint(c)) * 0x100000001B3;
  // Folds high bits into the low ones, the only ones the slot mask keeps.
  return hash ^ (hash >> 29);
}

template <typename Char>
bool SameCodePoints(std::u32string_view kept, std::basic_string_view<Char> word) {
  return kept.size() == word.size() &&
         std::equal(kept.begin(), kept.end(), word.begin(),
                    [](char32_t k, Char c) { return k == CodePoint(c); });
}

}  // namespace

KeptWords::KeptWords(std::vector<std::u32string> words) {
  std::erase_if(words, [](const std::u32string& word) { return word.empty(); });
  if (words.empty()) return;
  auto set = std::make_shared<Set>();
  // At most half the slots are taken, so that a lookup probes few.
  set->table.assign(std::bit_ceil(2 * words.size()), kNoWord);
  set->mask = set->table.size() - 1;
  std::size_t kept = 0;
  // Compacts in place: of "ab", "ab", "cd", the third moves to index 1 and the list shrinks to 2.
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::u32string_view word = words[i];
    std::size_t slot = HashOf(word) & set->mask;
    while (set->table[slot] != kNoWord && words[set->table[slot]] != word) {
      slot = (slot + 1) & set->mask;
    }
    if (set->table[slot] != kNoWord) continue;  // given before
    // Must precede the move below, which may empty the string that `word` views.
    set->lengths.Add(word);
    set->table[slot] = static_cast<std::uint32_t>(kept);
    if (kept != i) words[kept] = std::move(words[i]);
    ++kept;
  }
  words.resize(kept);
  set->words = std::move(words);
  set_ = std::move(set);
}

std::span<const std::u32string> KeptWords::words() const {
  if (set_ == nullptr) return {};
  return set_->words;
}

const LengthsByFirst& KeptWords::lengths() const {
  return set_ != nullptr ? set_->lengths : kNoLengths;
}

template <typename Char>
bool KeptWords::Find(std::basic_string_view<Char> word) const {
  // Needs a non-null set_, which Contains checks first. Ends on a miss because empty slots remain:
  // 3 words get 8 slots.
  for (std::size_t slot = HashOf(word) & set_->mask; set_->table[slot] != kNoWord;
       slot = (slot + 1) & set_->mask) {
    if (SameCodePoints(set_->words[set_->table[slot]], word)) return true;
  }
  return false;
}

// The header's inline Contains calls these from other translation units, which see no template
// body.
template bool KeptWords::Find(std::u32string_view word) const;
template bool KeptWords::Find(std::string_view word) const;

}  // namespace zarnovel
