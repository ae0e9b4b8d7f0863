#include "engine/conversion.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <array>
#include <numeric>

#include "engine/morpheme_split.h"
#include "engine/proper_names.h"

namespace zarnovel {

namespace {

// What a character is to the scrambler, by its Unicode general category.
enum class Kind : std::uint8_t { kOther, kLetter, kNumber, kCombining };

Kind KindFromIcu(char32_t c) {
  const auto category = U_MASK(u_charType(static_cast<UChar32>(c)));
  if ((category & U_GC_L_MASK) != 0) return Kind::kLetter;
  if ((category & U_GC_N_MASK) != 0) return Kind::kNumber;
  if ((category & U_GC_M_MASK) != 0) return Kind::kCombining;
  return Kind::kOther;
}

// Most characters of German text lie below U+0100: their kinds come from a
// table made from ICU once.
const auto kLatin1Kinds = [] {
  std::array<Kind, 0x100> kinds{};
  for (char32_t c = 0; c < kinds.size(); ++c) kinds[c] = KindFromIcu(c);
  return kinds;
}();

Kind KindOf(char32_t c) { return c < kLatin1Kinds.size() ? kLatin1Kinds[c] : KindFromIcu(c); }

bool IsCombining(char32_t c) { return c >= kLatin1Kinds.size() && KindFromIcu(c) == Kind::kCombining; }

// Stands for a letter with combining marks where a part is compared with
// names and affixes: a noncharacter, so it equals no letter of either list.
constexpr char32_t kUnitWithMarks = U'\uFFFF';

constexpr std::size_t kNone = std::u32string_view::npos;

bool IsBlank(char32_t c) { return c <= U' '; }

// Drops the characters U+0000 to U+0020 (controls and space) at both ends.
std::u32string_view TrimBlanks(std::u32string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::size_t FindSpace(std::u32string_view text, std::size_t from) {
  // std::find, unlike char_traits<char32_t>::find, is unrolled.
  const auto at = std::find(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(), U' ');
  return at == text.end() ? kNone : static_cast<std::size_t>(at - text.begin());
}

std::u32string AsciiToU32(std::string_view text) { return {text.begin(), text.end()}; }

// The letters of one mode, and what is done with the runs of them.
class Scrambler {
 public:
  Scrambler(bool with_exceptions, ShuffleState& state)
      : with_exceptions_(with_exceptions), state_(state) {}

  bool IsLetter(char32_t c) const {
    const Kind kind = KindOf(c);
    return kind == Kind::kLetter || (kind == Kind::kNumber && !with_exceptions_);
  }

  // Rearranges the letters of `token`, whose copy is `text`: the other
  // characters stay in place and cut the word into parts, each shuffled by
  // itself; a proper name, whole or as a part, stays as it is.
  void Token(std::u32string_view token, std::span<char32_t> text) {
    std::size_t begin = 0;
    while (begin < token.size() && !IsLetter(token[begin])) ++begin;
    if (begin == token.size()) return;
    std::size_t end = token.size();
    while (!IsLetter(token[end - 1])) --end;
    while (end < token.size() && IsCombining(token[end])) ++end;
    const std::u32string_view word = token.substr(begin, end - begin);
    if (IsProperName(word)) return;

    for (std::size_t at = begin; at < end;) {
      if (!IsLetter(token[at])) {
        ++at;
        continue;
      }
      const std::size_t part_begin = at;
      std::size_t units = 0;
      bool marks = false;
      while (at < end && IsLetter(token[at])) {
        ++at;
        ++units;
        for (; at < end && IsCombining(token[at]); ++at) marks = true;
      }
      const std::u32string_view part = token.substr(part_begin, at - part_begin);
      const auto part_text = text.subspan(part_begin, part.size());
      if (marks) {
        PartWithMarks(part, part_text, units);
      } else {
        Part(part, part_text, part.size() != word.size());
      }
    }
  }

 private:
  // Shuffles the inner units of a part. `key` has one character per unit, to
  // be compared with the names and affixes; `units` are what moves.
  template <typename Unit>
  void Part(std::u32string_view key, std::span<Unit> units, bool may_be_name) {
    const std::size_t n = key.size();
    if (n < 4 || (may_be_name && IsProperName(key))) return;
    const auto inner = units.subspan(1, n - 2);
    if (with_exceptions_ && n > 5) {
      const std::size_t split = FindMorphemeSplit(key);
      if (split > 0 && split < n) {
        ShuffleInner(inner.first(split - 1), with_exceptions_, state_);
        ShuffleInner(inner.subspan(split - 1), with_exceptions_, state_);
        return;
      }
    }
    ShuffleInner(inner, with_exceptions_, state_);
  }

  // A part in which some letter carries combining marks: its units are
  // shuffled by position and then laid out again, so that a letter and its
  // marks stay together.
  void PartWithMarks(std::u32string_view part, std::span<char32_t> text, std::size_t units) {
    if (units < 4) return;
    starts_.clear();
    key_.clear();
    for (std::size_t at = 0; at < part.size();) {
      starts_.push_back(at);
      const std::size_t unit_begin = at++;
      while (at < part.size() && IsCombining(part[at])) ++at;
      key_ += at - unit_begin == 1 ? part[unit_begin] : kUnitWithMarks;
    }
    starts_.push_back(part.size());
    order_.resize(units);
    std::iota(order_.begin(), order_.end(), std::size_t{0});
    Part(std::u32string_view(key_), std::span(order_), true);
    auto put = text.begin();
    for (const std::size_t unit : order_) {
      put = std::copy(part.begin() + static_cast<std::ptrdiff_t>(starts_[unit]),
                      part.begin() + static_cast<std::ptrdiff_t>(starts_[unit + 1]), put);
    }
  }

  bool with_exceptions_;
  ShuffleState& state_;
  std::vector<std::size_t> starts_;  // of each unit of a part with marks
  std::u32string key_;
  std::vector<std::size_t> order_;
};

}  // namespace

ConversionRun::ConversionRun(bool with_exceptions, std::optional<std::uint64_t> seed)
    : ConversionRun(with_exceptions, seed ? *seed : RandomSource::ClockSeed(), 0) {}

ConversionRun::ConversionRun(bool with_exceptions, std::uint64_t seed, std::uint64_t first_line)
    : with_exceptions_(with_exceptions),
      seed_(seed),
      line_(first_line),
      state_(RandomSource::ForBlock(seed, first_line / kLinesPerSeed)) {}

void ConversionRun::ConvertLine(std::u32string_view line, std::u32string& output) {
  if (line_ % kLinesPerSeed == 0 && line_ > 0) {
    state_.random = RandomSource::ForBlock(seed_, line_ / kLinesPerSeed);
  }
  ++line_;
  output.clear();
  output.reserve(line.size());
  Scrambler scrambler(with_exceptions_, state_);
  const std::u32string_view text = TrimBlanks(line);
  // The line is trimmed, so its first and last token are not empty and the
  // output needs no trimming: a space goes only between two tokens.
  for (std::size_t at = 0; at < text.size();) {
    if (text[at] == U' ') {
      ++at;
      continue;
    }
    const std::size_t space = FindSpace(text, at);
    const std::size_t end = space == kNone ? text.size() : space;
    const std::u32string_view token = TrimBlanks(text.substr(at, end - at));
    at = end;
    if (!output.empty()) output += U' ';
    const std::size_t start = output.size();
    output += token;
    const std::span<char32_t> copy(output.data() + start, token.size());
    scrambler.Token(token, copy);
    ++word_count_;
    if (std::ranges::equal(copy, token)) ++unchanged_count_;
  }
}

ConversionResult RunConversion(std::span<const std::u32string> source_lines, bool with_exceptions,
                               std::optional<std::uint64_t> seed) {
  ConversionRun run(with_exceptions, seed);
  ConversionResult result;
  result.lines.resize(source_lines.size());
  for (std::size_t i = 0; i < source_lines.size(); ++i) {
    run.ConvertLine(source_lines[i], result.lines[i]);
  }
  result.WordCount = run.WordCount();
  result.UnchangedCount = run.UnchangedCount();
  return result;
}

std::u32string SharedStatusLine(std::uint64_t word_count, std::uint64_t unchanged_count) {
  const auto words = [](std::uint64_t count) {
    return AsciiToU32(std::to_string(count)) + (count == 1 ? U" Wort" : U" Wörter");
  };
  return words(word_count) + U"   -  " + words(unchanged_count) + U" ohne Vertauschungen";
}

}  // namespace zarnovel
