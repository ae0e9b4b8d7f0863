#ifndef ZARNOVEL_ENGINE_CANONICAL_ORDER_H_
#define ZARNOVEL_ENGINE_CANONICAL_ORDER_H_

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

namespace zarnovel {

// Puts text[from, end of text) into canonical order: every run of
// non-starters (characters whose combining class is not 0) is sorted by
// class, marks of the same class keeping their order. A short run is sorted
// by insertion; a long one by counting its classes, so that the time stays
// linear in the length of the run, however its classes are mixed.
// `class_of(c)` gives the canonical combining class of `c`; `scratch` is
// room that the caller may keep between calls.
template <typename ClassOf>
void PutInCanonicalOrder(std::u32string& text, std::size_t from, ClassOf class_of,
                         std::u32string& scratch) {
  constexpr std::size_t kShortRun = 16;
  constexpr std::size_t kCombiningClasses = 256;
  const auto by_class = [&](char32_t a, char32_t b) { return class_of(a) < class_of(b); };
  for (std::size_t begin = from; begin < text.size();) {
    if (class_of(text[begin]) == 0) {
      ++begin;
      continue;
    }
    std::size_t end = begin + 1;
    while (end < text.size() && class_of(text[end]) != 0) ++end;
    const auto first = text.begin() + static_cast<std::ptrdiff_t>(begin);
    const auto last = text.begin() + static_cast<std::ptrdiff_t>(end);
    if (end - begin <= kShortRun) {
      std::stable_sort(first, last, by_class);
    } else {
      std::array<std::size_t, kCombiningClasses> start{};
      for (auto at = first; at != last; ++at) ++start[class_of(*at)];
      std::size_t sum = 0;
      for (std::size_t& s : start) sum += std::exchange(s, sum);
      scratch.resize(end - begin);
      for (auto at = first; at != last; ++at) scratch[start[class_of(*at)]++] = *at;
      std::copy(scratch.begin(), scratch.end(), first);
    }
    begin = end;
  }
}

}  // namespace zarnovel

#endif  // ZARNOVEL_ENGINE_CANONICAL_ORDER_H_
