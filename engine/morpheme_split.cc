#include "engine/morpheme_split.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "engine/char_slot.h"

namespace zarnovel {

namespace {

using Language = ConversionOptions::Language;

// The affixes of one language and the rules they are read by:
// - the prefixes and the suffixes, lowercase, in any order; each character
//   below U+0100, so that it has a slot of its own in the filters' tables
//   (engine/char_slot.h), and fewer than 64 entries a list, one bit each in
//   a filter's sets with one bit left for none;
// - the characters of a word compared as the character kLowercaseOffset
//   above them, from lowercased_first to lowercased_last; every other
//   character is compared as it is;
// - the shortest part that is divided at all.
template <std::size_t Prefixes, std::size_t Suffixes>
struct AffixTable {
  static constexpr char32_t kLowercaseOffset = 0x20;

  std::array<std::u32string_view, Prefixes> prefixes;
  std::array<std::u32string_view, Suffixes> suffixes;
  char32_t lowercased_first;
  char32_t lowercased_last;
  std::size_t shortest_divided_part;
};

constexpr AffixTable<26, 49> kGerman = {
    .prefixes =
        {
            U"ab",  U"an",  U"ex",   U"un",   U"um",   U"aus",  U"auf",   U"bei",   U"des",
            U"ent", U"ein", U"her",  U"hin",  U"kon",  U"pro",  U"uni",   U"weg",   U"ver",
            U"zer", U"vor", U"über", U"ober", U"viel", U"hier", U"durch", U"unter",
        },
    .suffixes =
        {
            U"es",     U"en",     U"em",     U"ne",     U"er",     U"et",     U"ig",
            U"nen",    U"nem",    U"ige",    U"bar",    U"los",    U"nis",    U"ten",
            U"ung",    U"iger",   U"igen",   U"igem",   U"iges",   U"chen",   U"ches",
            U"chem",   U"lich",   U"isch",   U"iert",   U"keit",   U"lose",   U"teln",
            U"liche",  U"ische",  U"bares",  U"baren",  U"barem",  U"barer",  U"loser",
            U"losen",  U"losem",  U"nisse",  U"ungen",  U"ungem",  U"unges",  U"licher",
            U"liches", U"lichen", U"ischer", U"isches", U"ischem", U"ischen", U"keiten",
        },
    .lowercased_first = U'A',
    .lowercased_last = U'Z',
    .shortest_divided_part = 6,
};

// Each list with its longest entries first, so that the first match decides
// (two entries of one length never both match a word).
constexpr auto LongestFirst(const auto& list) {
  auto sorted = list;
  std::ranges::sort(sorted, std::ranges::greater{}, &std::u32string_view::size);
  return sorted;
}

constexpr bool AllInOwnSlots(const auto& list) {
  return std::ranges::all_of(list, [](std::u32string_view affix) {
    return std::ranges::all_of(affix, [](char32_t c) { return c < kOtherSlot; });
  });
}

constexpr std::size_t LongestEntry(const auto& list) {
  std::size_t longest = 0;
  for (const std::u32string_view affix : list) longest = std::max(longest, affix.size());
  return longest;
}

// For each position from the matching edge, up to the longest entry, and
// each character (as it is compared), the set (one bit per entry,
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
                                            bool at_end, const auto& table) {
  const auto compared_as = [&](char32_t c) {
    return c >= table.lowercased_first && c <= table.lowercased_last ? c + table.kLowercaseOffset
                                                                     : c;
  };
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
        if (compared_as(static_cast<char32_t>(slot)) == c) filter.allowed[position][slot] |= bit;
      }
    }
    for (std::size_t length = affix.size(); length <= Depth; ++length) {
      filter.fitting[length] |= bit;
    }
  }
  return filter;
}

// The filters of one language's table, checked against its rules.
template <const auto& kTable>
struct Affixes {
  static_assert(kTable.prefixes.size() < 64 && kTable.suffixes.size() < 64,
                "a list of 64 entries or more leaves no bit for none");
  static_assert(AllInOwnSlots(kTable.prefixes) && AllInOwnSlots(kTable.suffixes),
                "an affix has a character from U+0100 on");

  static constexpr auto kPrefixFilter =
      BuildFilter<LongestEntry(kTable.prefixes)>(LongestFirst(kTable.prefixes), false, kTable);
  static constexpr auto kSuffixFilter =
      BuildFilter<LongestEntry(kTable.suffixes)>(LongestFirst(kTable.suffixes), true, kTable);
};

// The length of the longest entry at that edge of `word`, or 0 when none
// matches.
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

template <const auto& kTable, typename Char>
std::size_t Split(std::basic_string_view<Char> word) {
  const std::size_t suffix = LongestMatch<true>(word, Affixes<kTable>::kSuffixFilter);
  const std::size_t prefix = LongestMatch<false>(word, Affixes<kTable>::kPrefixFilter);
  // Selects, not branches: which affix decides follows no pattern.
  const std::size_t by_prefix = prefix > 0 ? prefix + 1 : 0;
  const std::size_t by_suffix = word.size() - suffix;
  return suffix > 0 ? by_suffix : by_prefix;
}

// What the functions below read, one row per language in the order of
// ConversionOptions::Language.
struct LanguageAffixes {
  std::size_t shortest_divided_part;
  std::size_t (*split_code_points)(std::u32string_view);
  std::size_t (*split_bytes)(std::string_view);
};

constexpr std::array<LanguageAffixes, 1> kLanguages = {{
    {kGerman.shortest_divided_part, &Split<kGerman, char32_t>, &Split<kGerman, char>},
}};

const LanguageAffixes& AffixesOf(Language language) {
  return kLanguages[static_cast<std::size_t>(language)];
}

}  // namespace

std::size_t ShortestDividedPart(Language language) {
  return AffixesOf(language).shortest_divided_part;
}

std::size_t FindMorphemeSplit(std::u32string_view word, Language language) {
  return AffixesOf(language).split_code_points(word);
}

std::size_t FindMorphemeSplit(std::string_view word, Language language) {
  return AffixesOf(language).split_bytes(word);
}

}  // namespace zarnovel
