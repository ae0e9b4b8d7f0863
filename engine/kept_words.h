#ifndef ZARNOVEL_ENGINE_KEPT_WORDS_H_
#define ZARNOVEL_ENGINE_KEPT_WORDS_H_

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/char_slot.h"

namespace zarnovel {

// The user's words to keep, looked up as the built-in names are: a word is
// kept when it equals one of them exactly (same code points, case-sensitive).
// The words are built once into one read-only set, which every copy shares:
// the runs of all workers look up the same set, and copying the options
// copies no word. Most words, and every word when there are none, are
// answered by one lookup of their first character and length; the others
// by a lookup in a hash table.
class KeptWords {
 public:
  KeptWords() = default;  // none

  // REQUIRES: each word in NFC, fewer than 2^31 of them. Empty words are
  // dropped, and each word is kept once.
  explicit KeptWords(std::vector<std::u32string> words);

  bool Contains(std::u32string_view word) const {
    return set_ != nullptr && set_->lengths.MayHold(word) && Find(word);
  }
  // The same for a word of characters below U+0100, one byte each, the byte
  // being the code point.
  bool Contains(std::string_view word) const {
    return set_ != nullptr && set_->lengths.MayHold(word) && Find(word);
  }

  // The words, in the order given, each once.
  std::span<const std::u32string> words() const;
  // The first characters and lengths of the words.
  const LengthsByFirst& lengths() const;

 private:
  static constexpr std::uint32_t kNoWord = UINT32_MAX;

  struct Set {
    LengthsByFirst lengths;
    std::vector<std::u32string> words;
    // Open addressing, probed one slot after another from a word's hash:
    // the index of a word in `words`, or kNoWord.
    std::vector<std::uint32_t> table;
    std::size_t mask = 0;  // table.size() - 1, a power of two less one
  };

  template <typename Char>
  bool Find(std::basic_string_view<Char> word) const;

  std::shared_ptr<const Set> set_;  // null for none
};

}  // namespace zarnovel

#endif  // ZARNOVEL_ENGINE_KEPT_WORDS_H_
