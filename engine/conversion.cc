#include "engine/conversion.h"

#include <algorithm>

#include "engine/morpheme_split.h"
#include "engine/proper_names.h"

namespace zarnovel {

namespace {

constexpr std::size_t kNone = std::u32string_view::npos;

// Every mark lies below U+0100, so one table answers for all code points.
constexpr auto kMarks = [] {
  std::array<bool, 0x100> table{};
  for (char32_t c : PunctuationMarks) table[c] = true;
  for (char32_t c : SpecialMarks) table[c] = true;
  return table;
}();

bool IsBlank(char32_t c) { return c <= U' '; }

bool IsDigitWord(std::u32string_view word) {
  return std::ranges::all_of(
      word, [](char32_t c) { return std::ranges::find(Digits, c) != Digits.end(); });
}

std::u32string AsciiToU32(std::string_view text) { return {text.begin(), text.end()}; }

}  // namespace

bool IsPeelable(char32_t c) { return c == U' ' || (c < kMarks.size() && kMarks[c]); }

std::u32string_view TrimBlanks(std::u32string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::size_t TokenCutter::Find(std::size_t delimiter, std::size_t from) {
  // The search start only ever moves forward, so a cached occurrence at or
  // after `from` is still the first one, and each delimiter is scanned once.
  auto& next = next_[delimiter];
  if (!searched_[delimiter] || (next != kNone && next < from)) {
    // std::find, unlike char_traits<char32_t>::find, is unrolled.
    const auto at = std::find(text_.begin() + static_cast<std::ptrdiff_t>(from), text_.end(),
                              TokenDelimiters[delimiter]);
    next = at == text_.end() ? kNone : static_cast<std::size_t>(at - text_.begin());
    searched_[delimiter] = true;
  }
  return next;
}

std::size_t TokenCutter::FirstMark(std::size_t from) {
  for (std::size_t d = 1; d < TokenDelimiters.size(); ++d) {
    if (const auto at = Find(d, from); at != kNone) return at;
  }
  return kNone;
}

bool TokenCutter::Next(std::u32string_view& token) {
  while (start_ < text_.size() && text_[start_] == U' ') ++start_;
  if (start_ >= text_.size()) return false;

  auto cut = Find(0, start_);
  if (cut == kNone) {
    cut = FirstMark(start_);
    // A mark at the very front would make an empty cut: take the next one.
    if (cut == start_) cut = FirstMark(start_ + 1);
  }
  const std::size_t end = cut == kNone ? text_.size() : cut + 1;
  token = TrimBlanks(text_.substr(start_, end - start_));
  start_ = end;
  return true;
}

std::u32string_view PeelLeadingMarks(std::u32string_view& word) {
  const auto it = std::ranges::find_if_not(word, IsPeelable);
  const auto marks = word.substr(0, static_cast<std::size_t>(it - word.begin()));
  word.remove_prefix(marks.size());
  return marks;
}

std::u32string_view PeelTrailingMarks(std::u32string_view& word) {
  std::size_t kept = word.size();
  while (kept > 0 && IsPeelable(word[kept - 1])) --kept;
  const auto marks = word.substr(kept);
  word.remove_suffix(marks.size());
  return marks;
}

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
  // Cuts at marks add a space each; this leaves room for one in five
  // characters, so that even a huge line rarely has to grow its buffer.
  output.reserve(line.size() + line.size() / 4 + 1);
  TokenCutter cutter(TrimBlanks(line));
  std::u32string_view token;
  while (cutter.Next(token)) {
    AppendToken(token, output);
    ++word_count_;
    if (state_.SwapCount == previous_swaps_) ++unchanged_count_;
    previous_swaps_ = state_.SwapCount;
  }
  const auto trimmed = TrimBlanks(output);
  output.erase(0, static_cast<std::size_t>(trimmed.data() - output.data()));
  output.resize(trimmed.size());
}

void ConversionRun::AppendToken(std::u32string_view token, std::u32string& output) {
  std::u32string_view word = token;
  const auto leading = PeelLeadingMarks(word);
  const auto trailing = PeelTrailingMarks(word);
  output += U' ';
  output += leading;
  output += word;
  if (word.size() >= 3) {
    ShuffleWord(word, std::span(output).subspan(output.size() - word.size() + 1, word.size() - 2));
  }
  output += trailing;
}

void ConversionRun::ShuffleWord(std::u32string_view word, std::span<char32_t> inner) {
  if (with_exceptions_ && IsDigitWord(word)) return;
  if (IsProperName(word)) return;
  const std::size_t length = word.size();
  if (with_exceptions_ && length > 5) {
    const std::size_t split = FindMorphemeSplit(word);
    if (split > 0 && split < length) {
      ShuffleInner(inner.first(split - 1), with_exceptions_, state_);
      ShuffleInner(inner.subspan(split - 1), with_exceptions_, state_);
      return;
    }
  }
  ShuffleInner(inner, with_exceptions_, state_);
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

std::u32string StatusLine(std::uint64_t word_count, std::uint64_t unchanged_count) {
  return AsciiToU32(std::to_string(word_count)) + U" Wörter   -  " +
         AsciiToU32(std::to_string(unchanged_count)) + U" Wörter ohne Vertauschungen";
}

}  // namespace zarnovel
