// Feeds arbitrary text to RunConversion with any options and checks, on
// every output, what the rules promise whatever the input:
// - one output line per input line, and the same output for the same seed;
// - every character that is not a letter at its position, every part's first
//   and last unit in place, every piece a permutation of its units, no unit
//   (a letter with its combining marks) split, names and kept words
//   unchanged, parts below the minimum length unchanged;
// - word_count is the number of tokens, unchanged_count the number of tokens
//   that came out exactly as they went in.
//
// The first input byte is the seed, the second the options (DrawOptions;
// the kept words come from the first line). The others stand for
// code points: ASCII for itself, 0x80 to 0xBF for characters with a role in
// the rules (letters of several scripts, combining marks, quotes, dashes,
// emoji and their joiners, white space, format characters), 0xC0 and up,
// with the next two bytes, for any code point of any plane. The text then
// passes the filter's UTF-8 and NFC boundary, as every input does, and its
// NFC must be ICU's, also when normalised in small pieces.

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/conversion.h"
#include "engine/conversion_oracle.h"
#include "fuzz/fuzz_options.h"
#include "text/utf8_nfc.h"

namespace zarnovel {
namespace {

constexpr std::array<char32_t, 64> kWithARole = {
    U'ä',         U'ö',      U'ü',      U'ß',      U'Ä',          U'Ü',          U'é',
    U'ł',         U'λ',      U'Ω',      U'я',      U'ǅ',          U'ʰ',          U'א',
    U'ب',         U'中',     U'ก',      U'क',      U'\u094D',     U'\u093F',     U'\u1100',
    U'\u1161',    U'\u11A8', U'가',     U'\u0301', U'\u0316',     U'\u0307',     U'\u0303',
    U'\u0323',    U'\u0308', U'\u20E3', U'\u064E', U'„',          U'“',          U'‚',
    U'‘',         U'»',      U'«',      U'’',      U'…',          U'–',          U'—',
    U'€',         U'§',      U'°',      U'²',      U'½',          U'٣',          U'\u00A0',
    U'\u2009',    U'\u202F', U'\u2028', U'\u0085', U'\u00AD',     U'\u200D',     U'\u200C',
    U'\uFE0F',    U'\uFEFF', U'😀',      U'👍',      U'\U0001F3FD', U'\U0001F1E9', U'\U0001F1EA',
    U'\U00010400'};

void Check(bool condition, const char* what, const std::string& detail = {}) {
  if (!condition) {
    std::fprintf(stderr, "invariant broken: %s %s\n", what, detail.c_str());
    std::abort();
  }
}

// The input as UTF-8 lines, each as the filter would read it.
std::vector<std::string> Utf8Lines(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> lines(1);
  for (std::size_t i = 0; i < size; ++i) {
    const std::uint8_t b = data[i];
    char32_t c = b;
    if (b >= 0xC0) {
      const std::uint32_t low = i + 2 < size ? (data[i + 1] << 8 | data[i + 2]) : 0;
      i += 2;
      c = (static_cast<std::uint32_t>(b & 0x3F) << 16 | low) % 0x110000;
      if (c >= 0xD800 && c <= 0xDFFF) c += 0x800;  // a surrogate is no character
    } else if (b >= 0x80) {
      c = kWithARole[b - 0x80];
    }
    if (c == U'\n') {
      lines.emplace_back();
    } else {
      AppendUtf8(std::u32string_view(&c, 1), lines.back());
    }
  }
  return lines;
}

// ICU's own NFC of a whole line, the reference (quadratic on long runs of
// marks, but the fuzzer's lines are short).
std::u32string IcuNfc(const std::string& bytes) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
  const icu::UnicodeString normalized = nfc->normalize(icu::UnicodeString::fromUTF8(bytes), status);
  Check(U_SUCCESS(status), "ICU normalises the line");
  std::u32string out(static_cast<std::size_t>(normalized.countChar32()), U'\0');
  normalized.toUTF32(reinterpret_cast<UChar32*>(out.data()), static_cast<std::int32_t>(out.size()),
                     status);
  return out;
}

}  // namespace
}  // namespace zarnovel

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zarnovel;
  if (size < 2) return 0;
  const std::uint64_t seed = data[0];
  std::vector<std::u32string> lines;
  const std::size_t small_piece = 1 + data[0] % 7;
  for (const std::string& bytes : Utf8Lines(data + 2, size - 2)) {
    Check(!DecodeUtf8Nfc(bytes, lines.emplace_back()), "valid UTF-8 decoded");
    Check(lines.back() == IcuNfc(bytes), "NFC as ICU gives it for the whole line", bytes);
    std::u32string in_pieces;
    Check(!DecodeUtf8Nfc(bytes, in_pieces, small_piece), "valid UTF-8 decoded in pieces");
    Check(in_pieces == lines.back(), "NFC in small pieces as for the whole line", bytes);
  }

  const ConversionOptions options = DrawOptions(data[1], lines.empty() ? U"" : lines.front());
  const ConversionResult result = RunConversion(lines, options, seed);
  Check(result.lines.size() == lines.size(), "one output line per input line");
  Check(RunConversion(lines, options, seed).lines == result.lines, "same seed, same output");
  std::uint64_t tokens = 0;
  std::uint64_t unchanged = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto verdict = testing::CheckConvertedLine(lines[i], result.lines[i], options);
    Check(verdict.failure.empty(), verdict.failure.c_str());
    tokens += verdict.tokens;
    unchanged += verdict.unchanged;
  }
  Check(result.word_count == tokens, "word_count counts the tokens");
  Check(result.unchanged_count == unchanged, "unchanged_count counts the tokens left as they were");
  return 0;
}
