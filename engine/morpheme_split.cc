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
static_assert(SplitPrefixes.size() < 64 && SplitSuffixes.size() < 64);  // and one bit for none

constexpr char32_t LowerAscii(char32_t c) { return (c >= U'A' && c <= U'Z') ? c + 0x20 : c; }

constexpr bool AllInOwnSlots(const auto& list) {
  return std::ranges::all_of(list, [](std::u32string_view affix) {
    return std::ranges::all_of(affix, [](char32_t c) { return c < kOtherSlot; });
  });
}
static_assert(AllInOwnSlots(SplitPrefixes) && AllInOwnSlots(SplitSuffixes));

constexpr std::size_t LongestEntry(const auto& list) {
  std::size_t longest = 0;
  for (const std::u32string_view affix : list) longest = std::max(longest, affix.size());
  return longest;
}

// For each position from the matching edge, up to the longest entry, and
// each character (A to Z as their lowercase), the set (one bit per entry,
// in the order of the list) of entries that allow that character there,
// because they have it or are too short to reach that far; and for each
// length of word the entries that fit into it. An entry matches exactly
// when it fits and passes every position: the lowest bit left is the
// longest match, found without comparing any entry.
template <std::size_t N, std::size_t Depth>
struct AffixFilter {
  static constexpr std::uint64_t kNone = std::uint64_t{1} << N;
  std::array<std::array<std::uint64_t, kSlots>, Depth> allowed{};
  std::array<std::uint64_t, Depth + 1> fitting{};  // by length, the last for all longer words
  std::array<std::uint8_t, N + 1> lengths{};       // of each entry, and 0 for kNone
};

template <std::size_t Depth, std::size_t N>
constexpr AffixFilter<N, Depth> BuildFilter(const std::array<std::u32string_view, N>& list,
                                            bool at_end) {
  AffixFilter<N, Depth> filter{};
  for (std::size_t entry = 0; entry < N; ++entry) {
    const std::u32string_view affix = list[entry];
    const std::uint64_t bit = std::uint64_t{1} << entry;
    filter.lengths[entry] = static_cast<std::uint8_t>(affix.size());
    for (std::size_t position = 0; position < Depth; ++position) {
      if (position >= affix.size()) {
        for (auto& slot : filter.allowed[position]) slot |= bit;
        continue;
      }
      const char32_t c = at_end ? affix[affix.size() - 1 - position] : affix[position];
      for (std::size_t slot = 0; slot < kOtherSlot; ++slot) {
        if (LowerAscii(static_cast<char32_t>(slot)) == c) filter.allowed[position][slot] |= bit;
      }
    }
    for (std::size_t length = affix.size(); length <= Depth; ++length) {
      filter.fitting[length] |= bit;
    }
  }
  return filter;
}

constexpr auto kPrefixFilter =
    BuildFilter<LongestEntry(SplitPrefixes)>(kPrefixesLongestFirst, false);
constexpr auto kSuffixFilter =
    BuildFilter<LongestEntry(SplitSuffixes)>(kSuffixesLongestFirst, true);

// The length of the longest entry at that edge of `word` (A to Z lowercased),
// or 0 when none matches.
template <bool kAtEnd, typename Char, std::size_t N, std::size_t Depth>
std::size_t LongestMatch(std::basic_string_view<Char> word, const AffixFilter<N, Depth>& filter) {
  const std::size_t n = word.size();
  const auto allowed = [&](std::size_t position) {
    return filter.allowed[position][Slot(kAtEnd ? word[n - 1 - position] : word[position])];
  };
  std::uint64_t candidates = filter.fitting[std::min(n, Depth)];
  if (n >= Depth) {
    // The words that are split at all: a loop of fixed length, unrolled.
    for (std::size_t position = 0; position < Depth; ++position) candidates &= allowed(position);
  } else {
    for (std::size_t position = 0; position < n; ++position) candidates &= allowed(position);
  }
  // Without a branch, which no predictor could guess: the bit past the
  // entries stands for a match of length 0.
  return filter.lengths[static_cast<std::size_t>(std::countr_zero(candidates | filter.kNone))];
}

template <typename Char>
std::size_t Split(std::basic_string_view<Char> word) {
  const std::size_t suffix = LongestMatch<true>(word, kSuffixFilter);
  const std::size_t prefix = LongestMatch<false>(word, kPrefixFilter);
  return suffix > 0 ? word.size() - suffix : prefix > 0 ? prefix + 1 : 0;
}

}  // namespace

std::size_t FindMorphemeSplit(std::u32string_view word) { return Split(word); }

std::size_t FindMorphemeSplit(std::string_view word) { return Split(word); }

}  // namespace zarnovel
