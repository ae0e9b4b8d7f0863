#include "engine/conversion.h"

#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <numeric>
#include <type_traits>

#include "engine/char_kind.h"
#include "engine/char_slot.h"
#include "engine/kept_words.h"
#include "engine/line_masks.h"
#include "engine/morpheme_split.h"
#include "engine/proper_names.h"
#include "engine/random_source.h"
#include "engine/roman_numeral.h"
#include "engine/shuffle.h"

namespace zarnovel {

namespace {

using Mode = ConversionOptions::Mode;

// What a character is to the scrambler, by its Unicode general category:
// ICU's, from the table made from it at build time.
using Kind = CharKind;

Kind KindFromIcu(char32_t c) { return CharKindOf(c); }

// Most characters of German text lie below U+0100, where no character is a
// combining mark: which of them are letters, in each mode, comes from a table
// made from ICU once.
constexpr std::size_t kLatin1 = 0x100;
using Latin1Letters = std::array<bool, kLatin1>;

bool IsLetterKind(Kind kind, Mode mode) {
  return kind == Kind::kLetter || (kind == Kind::kNumber && mode == Mode::kWithoutExceptions);
}

Latin1Letters MakeLatin1Letters(Mode mode) {
  Latin1Letters letters{};
  for (char32_t c = 0; c < kLatin1; ++c) letters[c] = IsLetterKind(KindFromIcu(c), mode);
  return letters;
}

const Latin1Letters kLatin1LettersWithExceptions = MakeLatin1Letters(Mode::kWithExceptions);
const Latin1Letters kLatin1LettersWithoutExceptions = MakeLatin1Letters(Mode::kWithoutExceptions);

// What a byte of UTF-8 is, one bit each, so that one pass over a word tells
// whether it is ASCII, made of letters alone, or has characters from U+0100
// on.
enum ByteKind : std::uint8_t {
  kLetterByte = 1,
  kOtherAsciiByte = 2,
  kNonAsciiByte = 4,
  kWideLeadByte = 8,  // begins a character from U+0100 on
};
using ByteKinds = std::array<std::uint8_t, 0x100>;

ByteKinds MakeByteKinds(const Latin1Letters& letters) {
  ByteKinds kinds{};
  for (std::size_t b = 0; b < kinds.size(); ++b) {
    kinds[b] = b >= 0xC4    ? kNonAsciiByte | kWideLeadByte
               : b >= 0x80  ? kNonAsciiByte
               : letters[b] ? kLetterByte
                            : kOtherAsciiByte;
  }
  return kinds;
}

const ByteKinds kByteKindsWithExceptions = MakeByteKinds(kLatin1LettersWithExceptions);
const ByteKinds kByteKindsWithoutExceptions = MakeByteKinds(kLatin1LettersWithoutExceptions);

bool IsCombining(char32_t c) { return c >= kLatin1 && KindFromIcu(c) == Kind::kCombining; }
constexpr bool IsCombining(char) { return false; }  // no mark lies below U+0100

// Stands for a letter with combining marks where a part is compared with
// names and affixes: a noncharacter, so it equals no letter of either list.
constexpr char32_t kUnitWithMarks = U'\uFFFF';

template <typename Char>
bool IsBlank(Char c) {
  return CodePoint(c) <= U' ';
}

// Drops the characters U+0000 to U+0020 (controls and space) at both ends.
template <typename Char>
std::basic_string_view<Char> TrimBlanks(std::basic_string_view<Char> text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Calls `convert` with each token of `line`, in order: the line is trimmed,
// cut at spaces, runs of spaces count as one, and each token is trimmed.
// The first and the last token are never empty.
template <typename Char, typename Convert>
void ForEachToken(std::basic_string_view<Char> line, Convert convert) {
  const std::basic_string_view<Char> text = TrimBlanks(line);
  for (auto at = text.begin(); at != text.end();) {
    if (*at == Char{' '}) {
      ++at;
      continue;
    }
    // std::find, unlike char_traits<char32_t>::find, is unrolled.
    const auto end = std::find(at, text.end(), Char{' '});
    convert(TrimBlanks(std::basic_string_view<Char>(&*at, static_cast<std::size_t>(end - at))));
    at = end;
  }
}

template <typename Word>
Word Load(const char* at) {
  Word word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

// Whether two texts of the same length differ: 4 or 8 bytes at a time, the
// last load overlapping the one before, without a call. REQUIRES: a.size()
// >= 4, as for every part that can be shuffled.
static_assert(ConversionOptions::kShortestMinLength >= 4);
bool Differ(std::span<const char> a, std::string_view b) {
  const std::size_t n = a.size();
  if (n < 8) {
    return ((Load<std::uint32_t>(a.data()) ^ Load<std::uint32_t>(b.data())) |
            (Load<std::uint32_t>(a.data() + n - 4) ^ Load<std::uint32_t>(b.data() + n - 4))) != 0;
  }
  std::uint64_t difference =
      Load<std::uint64_t>(a.data() + n - 8) ^ Load<std::uint64_t>(b.data() + n - 8);
  for (std::size_t i = 0; i + 8 < n; i += 8) {
    difference |= Load<std::uint64_t>(a.data() + i) ^ Load<std::uint64_t>(b.data() + i);
  }
  return difference != 0;
}

bool Differ(std::span<const char32_t> a, std::u32string_view b) {
  char32_t difference = 0;
  for (std::size_t i = 0; i < a.size(); ++i) difference |= a[i] ^ b[i];
  return difference != 0;
}

// Decodes `bytes` into both `out` and `copy`, each at least bytes.size()
// long, one Char per character: code points, or, when every character lies
// below U+0100, bytes that are their code points. Returns the number of
// characters. REQUIRES: valid UTF-8.
template <typename Char>
std::size_t DecodeValidUtf8(std::string_view bytes, Char* out, Char* copy) {
  std::size_t length = 0;
  for (std::size_t at = 0; at < bytes.size(); ++length) {
    UChar32 c;
    U8_NEXT_UNSAFE(bytes, at, c);
    out[length] = copy[length] = static_cast<Char>(c);
  }
  return length;
}

// Writes the UTF-8 form of `text` over `out`. REQUIRES: it takes exactly
// out.size() bytes.
template <typename Char>
void EncodeValidUtf8(std::basic_string_view<Char> text, std::span<char> out) {
  std::size_t at = 0;
  for (const Char c : text) U8_APPEND_UNSAFE(out, at, CodePoint(c));
}

std::u32string AsciiToU32(std::string_view text) { return {text.begin(), text.end()}; }

// The options of a run as the scrambler reads them, made once a run.
struct Rules {
  explicit Rules(const ConversionOptions& options)
      : mode(options.mode),
        share_percent(static_cast<std::uint64_t>(options.share)),
        min_length(static_cast<std::size_t>(options.min_length)),
        numerals_stay(options.mode == Mode::kWithExceptions),
        language(options.language),
        shortest_divided_part(ShortestDividedPart(options.language)),
        kept(options.kept_words),
        kept_lengths(ProperNameLengths()) {
    kept_lengths |= kept.lengths();
  }

  // Whether `word` may be a name or a kept word: false, by one lookup, for
  // nearly every word that is neither.
  template <typename Char>
  bool MayBeKept(std::basic_string_view<Char> word) const {
    return kept_lengths.MayHold(word);
  }

  Mode mode;
  std::uint64_t share_percent;
  std::size_t min_length;
  // Roman numerals stay as numbers do: with exceptions.
  bool numerals_stay;
  ConversionOptions::Language language;
  std::size_t shortest_divided_part;
  KeptWords kept;               // shared with every run of the same options
  LengthsByFirst kept_lengths;  // of the names and the kept words
};

constexpr std::uint64_t kAllPercent = 100;

// The letters of one mode, and what is done with the runs of them. Tokens
// come as code points or, when all their characters lie below U+0100, as
// one byte per character.
class Scrambler {
 public:
  Scrambler(const Rules& rules, RandomSource& random)
      : rules_(rules),
        latin1_letters_(rules.mode == Mode::kWithExceptions ? kLatin1LettersWithExceptions
                                                            : kLatin1LettersWithoutExceptions),
        byte_kinds_(rules.mode == Mode::kWithExceptions ? kByteKindsWithExceptions
                                                        : kByteKindsWithoutExceptions),
        random_(random) {}

  bool IsLetter(char c) const { return latin1_letters_[CodePoint(c)]; }
  bool IsLetter(char32_t c) const {
    return c < kLatin1 ? latin1_letters_[c] : IsLetterKind(KindFromIcu(c), rules_.mode);
  }

  // The piece of a token of UTF-8 that holds its word and the characters
  // between its letters: what lies before the first letter, and what lies
  // after the last letter but is no combining mark, cannot change the
  // token's conversion. Quotes, dashes and other marks at the edges thus
  // leave a word of ASCII or Latin-1 on the paths that need no code points.
  // REQUIRES: valid UTF-8.
  std::string_view WordOf(std::string_view token) const {
    std::size_t begin = 0;
    while (begin < token.size()) {
      std::size_t next = begin;
      UChar32 c;
      U8_NEXT_UNSAFE(token, next, c);
      if (IsLetter(static_cast<char32_t>(c))) break;
      begin = next;
    }
    std::size_t end = token.size();
    while (end > begin) {
      std::size_t previous = end;
      UChar32 c;
      U8_PREV_UNSAFE(token, previous, c);
      if (IsLetter(static_cast<char32_t>(c)) || IsCombining(static_cast<char32_t>(c))) break;
      end = previous;
    }
    return token.substr(begin, end - begin);
  }

  // Whether every character of `text`, one byte each, is a letter.
  bool AllLetters(std::string_view text) const {
    bool all = true;
    for (const char c : text) all &= IsLetter(c);
    return all;
  }

  // The kinds of the bytes of `text`, joined.
  std::uint8_t KindsOf(std::string_view text) const {
    std::uint8_t kinds = 0;
    for (const char c : text) kinds |= byte_kinds_[CodePoint(c)];
    return kinds;
  }

  // Rearranges the letters of `token`, whose copy is `text`: the other
  // characters stay in place and cut the word into parts, each shuffled by
  // itself; a proper name or a kept word, whole or as a part, stays as it
  // is. With a share below all, a word that would be scrambled is scrambled
  // only when drawn. Returns whether `text` now differs from `token`.
  template <typename Char>
  bool Token(std::basic_string_view<Char> token, std::span<Char> text) {
    std::size_t begin = 0;
    while (begin < token.size() && !IsLetter(token[begin])) ++begin;
    if (begin == token.size()) return false;
    std::size_t end = token.size();
    while (!IsLetter(token[end - 1])) --end;
    while (end < token.size() && IsCombining(token[end])) ++end;
    const std::basic_string_view<Char> word = token.substr(begin, end - begin);
    // A word of fewer characters has no part long enough to move.
    if (word.size() < rules_.min_length || IsKept(word)) return false;
    choice_ = Choice::kUndecided;

    bool changed = false;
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
      const std::basic_string_view<Char> part = token.substr(part_begin, at - part_begin);
      const auto part_text = text.subspan(part_begin, part.size());
      const bool shuffled = marks ? PartWithMarks(part, part_text, units)
                                  : Part(part, part_text, part.size() != word.size());
      changed = changed || (shuffled && Differ(part_text, part));
    }
    return changed;
  }

  // The same for a token of letters alone: one part, the whole word.
  template <typename Char>
  [[gnu::always_inline]] bool Letters(std::basic_string_view<Char> token, std::span<Char> text) {
    choice_ = Choice::kUndecided;
    return Part(token, text, true) && Differ(text, token);
  }

  // The same for a token of letters alone, one byte per character (ASCII
  // or below U+0100), whose word of up to kLongestShortWord letters is
  // ordered by tables.
  // REQUIRES: the kLongestShortWord bytes from text.data() on may be read
  // and written.
  [[gnu::always_inline]] bool ByteLetters(std::string_view token, std::span<char> text) {
    const std::size_t n = token.size();
    if (n > kLongestShortWord) return Letters(token, text);
    choice_ = Choice::kUndecided;
    if (n < rules_.min_length || IsKept(token) || !Chosen()) return false;
    std::size_t split = 0;
    if (rules_.mode == Mode::kWithExceptions && n >= rules_.shortest_divided_part) {
      split = FindMorphemeSplit(token, rules_.language);
      if (split >= n) split = 0;
    }
    return ShuffleShortWord(text.data(), n, split, rules_.mode, random_);
  }

 private:
  // Shuffles the inner units of a part. `key` has one character per unit, to
  // be compared with the names and affixes; `units` are what moves. Returns
  // whether they went through a shuffle (which may leave them as they were).
  // Always inlined into its callers: a call for every part would cost
  // several percent of a run.
  template <typename Char, typename Unit>
  [[gnu::always_inline]] bool Part(std::basic_string_view<Char> key, std::span<Unit> units,
                                   bool may_be_kept) {
    const std::size_t n = key.size();
    if (n < rules_.min_length || (may_be_kept && IsKept(key)) || !Chosen()) return false;
    const auto inner = units.subspan(1, n - 2);
    if (rules_.mode == Mode::kWithExceptions && n >= rules_.shortest_divided_part) {
      const std::size_t split = FindMorphemeSplit(key, rules_.language);
      if (split > 0 && split < n) {
        ShuffleInner(inner.first(split - 1), rules_.mode, random_);
        ShuffleInner(inner.subspan(split - 1), rules_.mode, random_);
        return true;
      }
    }
    ShuffleInner(inner, rules_.mode, random_);
    return true;
  }

  // Whether a word or part stays as it is: a name, a kept word, or with
  // exceptions a Roman numeral.
  template <typename Char>
  bool IsKept(std::basic_string_view<Char> word) const {
    return (rules_.MayBeKept(word) && (IsProperName(word) || rules_.kept.Contains(word))) ||
           (rules_.numerals_stay && IsRomanNumeral(word));
  }

  // Whether the token being converted is among the share to be scrambled:
  // drawn at its first part that would be shuffled, once a token, and only
  // when the share is less than all.
  bool Chosen() {
    if (rules_.share_percent == kAllPercent) return true;
    if (choice_ == Choice::kUndecided) Draw();
    return choice_ == Choice::kChosen;
  }

  // Out of line, so that the shuffles of a share of all stay inlined.
  [[gnu::noinline]] void Draw() {
    choice_ =
        random_.Below(kAllPercent) < rules_.share_percent ? Choice::kChosen : Choice::kLeftAlone;
  }

  // A part in which some letter carries combining marks: its units are
  // shuffled by position and then laid out again, so that a letter and its
  // marks stay together.
  template <typename Char>
  bool PartWithMarks(std::basic_string_view<Char> part, std::span<Char> text, std::size_t units) {
    if (units < rules_.min_length || IsKept(part)) return false;
    starts_.clear();
    key_.clear();
    for (std::size_t at = 0; at < part.size();) {
      starts_.push_back(at);
      const std::size_t unit_begin = at++;
      while (at < part.size() && IsCombining(part[at])) ++at;
      key_ += at - unit_begin == 1 ? CodePoint(part[unit_begin]) : kUnitWithMarks;
    }
    starts_.push_back(part.size());
    order_.resize(units);
    std::iota(order_.begin(), order_.end(), std::size_t{0});
    if (!Part(std::u32string_view(key_), std::span(order_), false)) return false;
    auto put = text.begin();
    for (const std::size_t unit : order_) {
      put = std::copy(part.begin() + static_cast<std::ptrdiff_t>(starts_[unit]),
                      part.begin() + static_cast<std::ptrdiff_t>(starts_[unit + 1]), put);
    }
    return true;
  }

  enum class Choice : std::uint8_t { kUndecided, kChosen, kLeftAlone };

  const Rules& rules_;
  const Latin1Letters& latin1_letters_;
  const ByteKinds& byte_kinds_;
  RandomSource& random_;
  Choice choice_ = Choice::kUndecided;
  std::vector<std::size_t> starts_;  // of each unit of a part with marks
  std::u32string key_;
  std::vector<std::size_t> order_;
};

// Converts a token of UTF-8 that is not ASCII on one Char per character
// (code points, or bytes for a token below U+0100), decoded into `decoded`
// and `shuffled` (buffers kept by the caller), and encodes it over `out`
// where it changed: a permutation of characters takes the same number of
// bytes. Returns whether it changed. REQUIRES: valid UTF-8.
template <typename Char>
bool ConvertDecoded(Scrambler& scrambler, std::string_view token, std::span<char> out,
                    std::basic_string<Char>& decoded, std::basic_string<Char>& shuffled) {
  // Room after the characters for ByteLetters.
  if (decoded.size() < token.size()) {
    decoded.resize(token.size());
    shuffled.resize(token.size() + kLongestShortWord);
  }
  const std::size_t length = DecodeValidUtf8(token, decoded.data(), shuffled.data());
  const std::basic_string_view<Char> before(decoded.data(), length);
  const std::basic_string_view<Char> after(shuffled.data(), length);
  const std::span<Char> text(shuffled.data(), length);
  bool changed;
  if constexpr (std::is_same_v<Char, char>) {
    // Umlauts and ß among letters alone, as the ASCII words are.
    changed = scrambler.AllLetters(before) ? scrambler.ByteLetters(before, text)
                                           : scrambler.Token(before, text);
  } else {
    changed = scrambler.Token(before, text);
  }
  if (!changed) return false;
  EncodeValidUtf8(after, out);
  return true;
}

}  // namespace

struct ConversionRun::State {
  State(const ConversionOptions& options, std::uint64_t seed, std::uint64_t first_line)
      : rules(options),
        seed(seed),
        line(first_line),
        random(RandomSource::ForBlock(seed, first_line / kLinesPerSeed)) {}

  // Reseeds where the run says so.
  void StartLine() {
    if (line % kLinesPerSeed == 0 && line > 0) {
      random = RandomSource::ForBlock(seed, line / kLinesPerSeed);
    }
    ++line;
  }

  void Count(bool changed) {
    ++word_count;
    unchanged_count += changed ? 0 : 1;
  }

  const Rules rules;
  const std::uint64_t seed;
  std::uint64_t line;  // the position of the next line in the run
  RandomSource random;
  std::uint64_t word_count = 0;
  std::uint64_t unchanged_count = 0;
  // A token of ConvertLineUtf8 that is not ASCII, one byte or one code
  // point per character, kept between lines so that its room is reused.
  std::string latin1_token;
  std::string converted_latin1_token;
  std::u32string token;
  std::u32string converted_token;
};

ConversionRun::ConversionRun(const ConversionOptions& options, std::optional<std::uint64_t> seed)
    : ConversionRun(options, seed ? *seed : ClockSeed(), 0) {}

ConversionRun::ConversionRun(const ConversionOptions& options, std::uint64_t seed,
                             std::uint64_t first_line)
    : state_(std::make_unique<State>(options, seed, first_line)) {}

ConversionRun::~ConversionRun() = default;
ConversionRun::ConversionRun(ConversionRun&&) noexcept = default;
ConversionRun& ConversionRun::operator=(ConversionRun&&) noexcept = default;

std::uint64_t ConversionRun::ClockSeed() { return RandomSource::ClockSeed(); }

std::uint64_t ConversionRun::seed() const { return state_->seed; }
std::uint64_t ConversionRun::WordCount() const { return state_->word_count; }
std::uint64_t ConversionRun::UnchangedCount() const { return state_->unchanged_count; }

void ConversionRun::ConvertLine(std::u32string_view line, std::u32string& output) {
  State& state = *state_;
  state.StartLine();
  output.clear();
  output.reserve(line.size());
  Scrambler scrambler(state.rules, state.random);
  ForEachToken(line, [&](std::u32string_view token) {
    if (!output.empty()) output += U' ';
    const std::size_t start = output.size();
    output += token;
    state.Count(scrambler.Token(token, std::span(output).subspan(start)));
  });
}

void ConversionRun::ConvertLineUtf8(std::string_view line, std::string& output) {
  State& state = *state_;
  state.StartLine();
  const std::string_view text = TrimBlanks(line);
  // The tokens joined by single spaces never take more room than the
  // trimmed line, and in most lines each stands where it stood: the line is
  // copied at once, and a token is moved only when blanks before it go.
  // Tokens are found in the masks of the copy, which is rewritten only
  // behind the token being read; spaces after the copy let the masks be
  // made of whole blocks.
  output.reserve(text.size() + kBlockBytes);
  output.assign(text);
  output.append(kBlockBytes, ' ');
  LineMasks masks(output.data(), state.rules.mode == Mode::kWithoutExceptions);
  Scrambler scrambler(state.rules, state.random);
  std::size_t put = 0;
  for (std::size_t at = 0; at < text.size();) {
    if (output[at] == ' ') {
      ++at;
      continue;
    }
    const std::size_t begin = at;
    at = masks.NextNonLetter(begin);
    const bool letters = at == text.size() || output[at] == ' ';
    // ASCII letters and one ASCII mark after them ("Haus," "Ende."): the
    // masks have found the word, which is the token without its mark.
    const bool letters_and_mark = !letters && at > begin &&
                                  static_cast<unsigned char>(output[at] - '!') <= 0x7F - '!' &&
                                  (at + 1 == text.size() || output[at + 1] == ' ');
    if (letters_and_mark) {
      ++at;
    } else if (!letters) {
      at = masks.NextSpace(at);
    }
    std::string_view token = text.substr(begin, at - begin);
    if (!letters && !letters_and_mark && (IsBlank(token.front()) || IsBlank(token.back()))) {
      token = TrimBlanks(token);
    }

    if (put > 0) output[put++] = ' ';
    if (token.data() != text.data() + put) std::ranges::copy(token, output.begin() + put);
    const std::span<char> converted(output.data() + put, token.size());
    put += token.size();
    if (letters) {
      state.Count(scrambler.ByteLetters(token, converted));
      continue;
    }
    if (letters_and_mark) {
      state.Count(scrambler.ByteLetters(token.substr(0, token.size() - 1),
                                        converted.first(token.size() - 1)));
      continue;
    }
    const std::string_view word = scrambler.WordOf(token);
    const auto word_converted = converted.subspan(word.data() - token.data(), word.size());
    const std::uint8_t kinds = scrambler.KindsOf(word);
    if (kinds == kLetterByte) {
      state.Count(scrambler.ByteLetters(word, word_converted));
    } else if ((kinds & kNonAsciiByte) == 0) {
      state.Count(scrambler.Token(word, word_converted));
    } else if ((kinds & kWideLeadByte) == 0) {
      state.Count(ConvertDecoded(scrambler, word, word_converted, state.latin1_token,
                                 state.converted_latin1_token));
    } else {
      state.Count(
          ConvertDecoded(scrambler, word, word_converted, state.token, state.converted_token));
    }
  }
  output.resize(put);
}

ConversionResult RunConversion(std::span<const std::u32string> source_lines,
                               const ConversionOptions& options,
                               std::optional<std::uint64_t> seed) {
  ConversionRun run(options, seed);
  ConversionResult result;
  result.lines.resize(source_lines.size());
  for (std::size_t i = 0; i < source_lines.size(); ++i) {
    run.ConvertLine(source_lines[i], result.lines[i]);
  }
  result.word_count = run.WordCount();
  result.unchanged_count = run.UnchangedCount();
  return result;
}

std::u32string SharedStatusLine(std::uint64_t word_count, std::uint64_t unchanged_count) {
  const auto words = [](std::uint64_t count) {
    return AsciiToU32(std::to_string(count)) + (count == 1 ? U" Wort" : U" Wörter");
  };
  return words(word_count) + U"   -  " + words(unchanged_count) + U" ohne Vertauschungen";
}

}  // namespace zarnovel
