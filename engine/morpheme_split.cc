#include "engine/morpheme_split.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "engine/char_slot.h"

namespace zarnovel {

namespace {

constexpr std::array<std::u32string_view, 26> SplitPrefixes = {
    U"ab",  U"an",  U"ex",   U"un",   U"um",   U"aus",  U"auf",   U"bei",   U"des",
    U"ent", U"ein", U"her",  U"hin",  U"kon",  U"pro",  U"uni",   U"weg",   U"ver",
    U"zer", U"vor", U"über", U"ober", U"viel", U"hier", U"durch", U"unter",
};

constexpr std::array<std::u32string_view, 49> SplitSuffixes = {
    U"es",     U"en",     U"em",     U"ne",     U"er",     U"et",     U"ig",
    U"nen",    U"nem",    U"ige",    U"bar",    U"los",    U"nis",    U"ten",
    U"ung",    U"iger",   U"igen",   U"igem",   U"iges",   U"chen",   U"ches",
    U"chem",   U"lich",   U"isch",   U"iert",   U"keit",   U"lose",   U"teln",
    U"liche",  U"ische",  U"bares",  U"baren",  U"barem",  U"barer",  U"loser",
    U"losen",  U"losem",  U"nisse",  U"ungen",  U"ungem",  U"unges",  U"licher",
    U"liches", U"lichen", U"ischer", U"isches", U"ischem", U"ischen", U"keiten",
};

// Each list with its longest entries first, so that the first match decides
// (two entries of one length never both match a word).
constexpr auto LongestFirst(const auto& list) {
  auto sorted = list;
  std::ranges::sort(sorted, std::ranges::greater{}, &std::u32string_view::size);
  return sorted;
}

constexpr auto kPrefixesLongestFirst = LongestFirst(SplitPrefixes);
constexpr auto kSuffixesLongestFirst = LongestFirst(SplitSuffixes);
static_assert(SplitPrefixes.size() <= 64 && SplitSuffixes.size() <= 64);

constexpr char32_t LowerAscii(char32_t c) { return (c >= U'A' && c <= U'Z') ? c + 0x20 : c; }

constexpr bool AllInOwnSlots(const auto& list) {
  return std::ranges::all_of(list, [](std::u32string_view affix) {
    return std::ranges::all_of(affix, [](char32_t c) { return c < kOtherSlot; });
  });
}
static_assert(AllInOwnSlots(SplitPrefixes) && AllInOwnSlots(SplitSuffixes));

// A quick filter over the first few characters at the matching edge: for
// each of these positions and each character, the set (one bit per entry, in
// the order of the list) of entries that allow that character there, because
// they have it or are too short to reach that far. Only entries that pass
// every position are compared in full.
constexpr std::size_t kFilterDepth = 3;
using AffixFilter = std::array<std::array<std::uint64_t, kSlots>, kFilterDepth>;

template <std::size_t N>
constexpr AffixFilter BuildFilter(const std::array<std::u32string_view, N>& list, bool at_end) {
  AffixFilter filter{};
  for (std::size_t entry = 0; entry < N; ++entry) {
    const std::u32string_view affix = list[entry];
    const std::uint64_t bit = std::uint64_t{1} << entry;
    for (std::size_t position = 0; position < kFilterDepth; ++position) {
      if (position >= affix.size()) {
        for (auto& slot : filter[position]) slot |= bit;
      } else {
        filter[position][Slot(at_end ? affix[affix.size() - 1 - position] : affix[position])] |=
            bit;
      }
    }
  }
  return filter;
}

constexpr AffixFilter kPrefixFilter = BuildFilter(kPrefixesLongestFirst, false);
constexpr AffixFilter kSuffixFilter = BuildFilter(kSuffixesLongestFirst, true);

// The length of the longest entry at that edge of `word` (A to Z lowercased),
// or 0 when none matches.
template <typename Char, std::size_t N>
std::size_t LongestMatch(std::basic_string_view<Char> word,
                         const std::array<std::u32string_view, N>& list, const AffixFilter& filter,
                         bool at_end) {
  const std::size_t n = word.size();
  const auto at = [&](std::size_t position) {
    return LowerAscii(CodePoint(at_end ? word[n - 1 - position] : word[position]));
  };
  std::uint64_t candidates = N == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << N) - 1;
  for (std::size_t position = 0; position < std::min(n, kFilterDepth); ++position) {
    candidates &= filter[position][Slot(at(position))];
  }
  for (; candidates != 0; candidates &= candidates - 1) {
    const std::u32string_view affix = list[static_cast<std::size_t>(std::countr_zero(candidates))];
    if (affix.size() > n) continue;
    bool matches = true;
    for (std::size_t position = kFilterDepth; position < affix.size() && matches; ++position) {
      matches = at(position) == (at_end ? affix[affix.size() - 1 - position] : affix[position]);
    }
    if (matches) return affix.size();
  }
  return 0;
}

template <typename Char>
std::size_t Split(std::basic_string_view<Char> word) {
  if (const std::size_t suffix = LongestMatch(word, kSuffixesLongestFirst, kSuffixFilter, true)) {
    return word.size() - suffix;
  }
  if (const std::size_t prefix = LongestMatch(word, kPrefixesLongestFirst, kPrefixFilter, false)) {
    return prefix + 1;
  }
  return 0;
}

}  // namespace

std::size_t FindMorphemeSplit(std::u32string_view word) { return Split(word); }

std::size_t FindMorphemeSplit(std::string_view word) { return Split(word); }

}  // namespace zarnovel
