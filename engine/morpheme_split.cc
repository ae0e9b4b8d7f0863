#include "engine/morpheme_split.h"

#include <algorithm>
#include <array>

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
constexpr std::size_t kLongestAffix =
    std::max(kPrefixesLongestFirst.front().size(), kSuffixesLongestFirst.front().size());

constexpr char32_t LowerAscii(char32_t c) { return (c >= U'A' && c <= U'Z') ? c + 0x20 : c; }

}  // namespace

std::size_t FindMorphemeSplit(std::u32string_view word) {
  // Only the edges can match, so lowercasing them is enough.
  const std::size_t edge_size = std::min(word.size(), kLongestAffix);
  std::array<char32_t, kLongestAffix> head{};
  std::array<char32_t, kLongestAffix> tail{};
  std::ranges::transform(word.substr(0, edge_size), head.begin(), LowerAscii);
  std::ranges::transform(word.substr(word.size() - edge_size), tail.begin(), LowerAscii);

  const std::u32string_view lower_head(head.data(), edge_size);
  const std::u32string_view lower_tail(tail.data(), edge_size);
  for (auto suffix : kSuffixesLongestFirst) {
    if (lower_tail.ends_with(suffix)) return word.size() - suffix.size();
  }
  for (auto prefix : kPrefixesLongestFirst) {
    if (lower_head.starts_with(prefix)) return prefix.size() + 1;
  }
  return 0;
}

}  // namespace zarnovel
