#include "engine/morpheme_split.h"

#include <algorithm>
#include <array>
#include <span>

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

constexpr std::size_t LongestEntry(std::span<const std::u32string_view> list) {
  std::size_t longest = 0;
  for (auto entry : list) longest = std::max(longest, entry.size());
  return longest;
}

constexpr std::size_t kLongestAffix =
    std::max(LongestEntry(SplitPrefixes), LongestEntry(SplitSuffixes));

constexpr char32_t LowerAscii(char32_t c) { return (c >= U'A' && c <= U'Z') ? c + 0x20 : c; }

// The length of the longest entry that matches `edge`, or 0.
std::size_t LongestMatch(std::span<const std::u32string_view> list, std::u32string_view edge,
                         bool at_end) {
  std::size_t best = 0;
  for (auto entry : list) {
    if (entry.size() <= best || entry.size() > edge.size()) continue;
    const auto part =
        at_end ? edge.substr(edge.size() - entry.size()) : edge.substr(0, entry.size());
    if (part == entry) best = entry.size();
  }
  return best;
}

}  // namespace

std::size_t FindMorphemeSplit(std::u32string_view word) {
  // Only the edges can match, so lowercasing them is enough.
  const std::size_t edge_size = std::min(word.size(), kLongestAffix);
  std::array<char32_t, kLongestAffix> head{};
  std::array<char32_t, kLongestAffix> tail{};
  std::ranges::transform(word.substr(0, edge_size), head.begin(), LowerAscii);
  std::ranges::transform(word.substr(word.size() - edge_size), tail.begin(), LowerAscii);

  if (const auto k = LongestMatch(SplitSuffixes, {tail.data(), edge_size}, true); k > 0) {
    return word.size() - k;
  }
  if (const auto k = LongestMatch(SplitPrefixes, {head.data(), edge_size}, false); k > 0) {
    return k + 1;
  }
  return 0;
}

}  // namespace zarnovel
