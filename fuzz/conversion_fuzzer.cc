// Feeds arbitrary text to RunConversion in both modes and checks, on every
// output, what the rules promise whatever the input:
// - one output line per input line, and the same output for the same seed;
// - each line keeps the multiset of its non-blank characters;
// - every token keeps its length, its marks and its first and last letter in
//   place, and its inner letters as a multiset;
// - proper names, and in the mode with exceptions digit words, are unchanged;
// - WordCount is the number of tokens; UnchangedCount the number of tokens
//   for which no swap is counted: no inner piece of 2 to 5 letters was
//   shuffled (longer pieces are rearranged without counting).
//
// The first input byte picks the mode and the seed. Bytes below 0x80 stand
// for themselves, the others for letters and marks outside ASCII, so that the
// fuzzer explores the engine's alphabet rather than UTF-8.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/conversion.h"
#include "engine/morpheme_split.h"
#include "engine/proper_names.h"

namespace zarnovel {
namespace {

constexpr std::array<char32_t, 16> kNonAscii = {
    U'ä', U'ö',      U'ü',      U'ß',      U'Ä', U'Ö',          U'Ü',      U'§',
    U'´', U'\u00A0', U'\u0308', U'\u2029', U'é', U'\U0001F600', U'\uFFFD', U'ł'};

void Check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
  }
}

std::u32string NonBlank(std::u32string_view text) {
  std::u32string kept;
  std::ranges::copy_if(text, std::back_inserter(kept), [](char32_t c) { return c > U' '; });
  std::ranges::sort(kept);
  return kept;
}

std::u32string Sorted(std::u32string_view text) {
  std::u32string sorted(text);
  std::ranges::sort(sorted);
  return sorted;
}

bool IsDigitWord(std::u32string_view word) {
  return std::ranges::all_of(word, [](char32_t c) { return c >= U'0' && c <= U'9'; });
}

std::vector<std::u32string_view> OutputTokens(std::u32string_view line) {
  std::vector<std::u32string_view> tokens;
  while (!line.empty()) {
    const std::size_t space = line.find(U' ');
    if (space != 0) tokens.push_back(line.substr(0, space));
    if (space == std::u32string_view::npos) break;
    line.remove_prefix(space + 1);
  }
  return tokens;
}

struct Counts {
  std::uint64_t tokens = 0;
  std::uint64_t swapped = 0;  // tokens with a counted swap
};

// Whether the rules shuffle an inner piece of 2 to 5 letters of `word`,
// which always counts at least one swap.
bool CountsASwap(std::u32string_view word, bool with_exceptions) {
  const auto counted = [](std::size_t inner) { return inner >= 2 && inner <= 5; };
  const std::size_t n = word.size();
  if (n < 4 || IsProperName(word) || (with_exceptions && IsDigitWord(word))) return false;
  if (with_exceptions && n > 5) {
    const std::size_t split = FindMorphemeSplit(word);
    if (split > 0 && split < n) return counted(split - 1) || counted(n - 1 - split);
  }
  return counted(n - 2);
}

void CheckLine(std::u32string_view in, std::u32string_view out, bool with_exceptions,
               Counts& counts) {
  Check(NonBlank(in) == NonBlank(out), "non-blank characters of a line kept");
  std::vector<std::u32string_view> in_tokens;
  TokenCutter cutter(TrimBlanks(in));
  for (std::u32string_view token; cutter.Next(token);) {
    ++counts.tokens;
    if (!token.empty()) in_tokens.push_back(token);
  }
  const auto out_tokens = OutputTokens(out);
  Check(in_tokens.size() == out_tokens.size(), "tokens line up");
  for (std::size_t i = 0; i < in_tokens.size(); ++i) {
    std::u32string_view word = in_tokens[i];
    std::u32string_view result = out_tokens[i];
    Check(word.size() == result.size(), "token length kept");
    Check(PeelLeadingMarks(word) == PeelLeadingMarks(result), "leading marks in place");
    Check(PeelTrailingMarks(word) == PeelTrailingMarks(result), "trailing marks in place");
    if (word.empty()) continue;
    Check(word.front() == result.front() && word.back() == result.back(),
          "first and last letter in place");
    Check(Sorted(word) == Sorted(result), "inner letters kept");
    if (IsProperName(word) || (with_exceptions && IsDigitWord(word))) {
      Check(word == result, "proper names and digit words unchanged");
    }
    if (CountsASwap(word, with_exceptions)) ++counts.swapped;
  }
}

std::vector<std::u32string> Lines(const std::uint8_t* data, std::size_t size) {
  std::vector<std::u32string> lines(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == '\n') {
      lines.emplace_back();
    } else {
      lines.back() += data[i] < 0x80 ? char32_t{data[i]} : kNonAscii[data[i] & 0x0F];
    }
  }
  return lines;
}

}  // namespace
}  // namespace zarnovel

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zarnovel;
  if (size == 0) return 0;
  const bool with_exceptions = (data[0] & 1) != 0;
  const std::uint64_t seed = data[0] >> 1;
  const std::vector<std::u32string> lines = Lines(data + 1, size - 1);

  const ConversionResult result = RunConversion(lines, with_exceptions, seed);
  Check(result.lines.size() == lines.size(), "one output line per input line");
  Check(RunConversion(lines, with_exceptions, seed).lines == result.lines,
        "same seed, same output");
  Counts counts;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    CheckLine(lines[i], result.lines[i], with_exceptions, counts);
  }
  Check(result.WordCount == counts.tokens, "WordCount counts the tokens");
  Check(result.UnchangedCount == counts.tokens - counts.swapped, "UnchangedCount by the rules");
  return 0;
}
