#ifndef ZARNOVEL_WEB_RANGES_COMPAT_H_
#define ZARNOVEL_WEB_RANGES_COMPAT_H_

// The libc++ of Debian's emscripten (3.1.6, libc++ 13) has the ranges'
// concepts and access but not their algorithms. These are the few that the
// engine calls, with the standard's meaning, for that build only; the build
// of the page includes this header before every source.

#include <__config>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 15000

#include <algorithm>
#include <functional>
#include <iterator>
#include <ranges>
#include <utility>

namespace std::ranges {

template <typename Range, typename Out>
constexpr void copy(Range&& range, Out out) {
  std::copy(ranges::begin(range), ranges::end(range), out);
}

template <typename Range, typename T>
constexpr void fill(Range&& range, const T& value) {
  for (auto at = ranges::begin(range); at != ranges::end(range); ++at) *at = value;
}

template <typename Range, typename Pred>
constexpr bool all_of(Range&& range, Pred pred) {
  for (auto&& element : range) {
    if (!std::invoke(pred, element)) return false;
  }
  return true;
}

template <typename Range, typename T, typename Comp = ranges::less>
constexpr bool binary_search(Range&& range, const T& value, Comp comp = {}) {
  return std::binary_search(ranges::begin(range), ranges::end(range), value, comp);
}

// At compile time (short constant tables) an insertion sort, which libc++
// 13's std::sort is not constexpr enough for; at run time (the words to
// keep, of any number) std::sort.
template <typename Range, typename Comp = ranges::less, typename Proj = std::identity>
constexpr void sort(Range&& range, Comp comp = {}, Proj proj = {}) {
  const auto first = ranges::begin(range);
  const auto last = ranges::end(range);
  if (!std::is_constant_evaluated()) {
    std::sort(first, last, [&](const auto& a, const auto& b) {
      return std::invoke(comp, std::invoke(proj, a), std::invoke(proj, b));
    });
    return;
  }
  for (auto at = first; at != last; ++at) {
    for (auto back = at; back != first;) {
      const auto before = std::prev(back);
      if (!std::invoke(comp, std::invoke(proj, *back), std::invoke(proj, *before))) break;
      std::iter_swap(back, before);
      back = before;
    }
  }
}

template <typename Range, typename Comp = ranges::less, typename Proj = std::identity>
constexpr auto min(Range&& range, Comp comp = {}, Proj proj = {}) {
  auto at = ranges::begin(range);
  auto smallest = *at;
  for (++at; at != ranges::end(range); ++at) {
    if (std::invoke(comp, std::invoke(proj, *at), std::invoke(proj, smallest))) smallest = *at;
  }
  return smallest;
}

template <typename A, typename B, typename Pred = ranges::equal_to, typename ProjA = std::identity,
          typename ProjB = std::identity>
constexpr bool equal(A&& a, B&& b, Pred pred = {}, ProjA proj_a = {}, ProjB proj_b = {}) {
  auto at_a = ranges::begin(a);
  auto at_b = ranges::begin(b);
  for (; at_a != ranges::end(a) && at_b != ranges::end(b); ++at_a, ++at_b) {
    if (!std::invoke(pred, std::invoke(proj_a, *at_a), std::invoke(proj_b, *at_b))) return false;
  }
  return at_a == ranges::end(a) && at_b == ranges::end(b);
}

}  // namespace std::ranges

#endif  // _LIBCPP_VERSION < 15000

#endif  // ZARNOVEL_WEB_RANGES_COMPAT_H_
