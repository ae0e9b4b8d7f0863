#include "text/utf8_nfc.h"

#include <unicode/utf16.h>
#include <unicode/utf8.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <bitset>
#include <cstdint>
#include <cstring>

#include "engine/nfc.h"

namespace zarnovel {

namespace {

// U+2000 to U+20FF: the quotes, dashes, ellipsis and currency signs of
// German text, looked up in a table of their own rather than asked of ICU
// each time.
constexpr char32_t kFirstPunctuation = 0x2000;
constexpr std::size_t kPunctuationCount = 0x100;

// Which of them NFC leaves alone whatever their neighbours, as ICU says.
const std::bitset<kPunctuationCount>& InertPunctuation() {
  static const std::bitset<kPunctuationCount> inert = [] {
    std::bitset<kPunctuationCount> bits;
    for (std::size_t i = 0; i < kPunctuationCount; ++i) {
      bits[i] = !MayNeedNfc(kFirstPunctuation + static_cast<char32_t>(i));
    }
    return bits;
  }();
  return inert;
}

// The first byte from `at` on that is not ASCII, or `length`: 32 bytes at a
// time, then 8, then one by one.
std::size_t SkipAscii(const std::uint8_t* s, std::size_t at, std::size_t length) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080;
  const auto load = [s](std::size_t i) {
    std::uint64_t eight;
    std::memcpy(&eight, s + i, 8);
    return eight;
  };
  while (at + 32 <= length &&
         ((load(at) | load(at + 8) | load(at + 16) | load(at + 24)) & kHighBits) == 0) {
    at += 32;
  }
  for (; at + 8 <= length; at += 8) {
    const std::uint64_t high = load(at) & kHighBits;
    if (high != 0) {
      return at + static_cast<std::size_t>(std::endian::native == std::endian::little
                                               ? std::countr_zero(high)
                                               : std::countl_zero(high)) /
                      8;
    }
  }
  while (at < length && s[at] < 0x80) ++at;
  return at;
}

// The lead bytes of U+0080 to U+02FF (umlauts and ß among them), which
// NFC never changes, and of U+0300 on.
constexpr std::uint8_t kFirstTwoByteLead = 0xC2;
constexpr std::uint8_t kFirstCombiningLead = 0xCC;
// U+2000 to U+20FF are E2, then 80 to 83, then a continuation byte.
constexpr std::uint8_t kPunctuationLead = 0xE2;
constexpr bool IsPunctuationSecond(std::uint8_t byte) { return (byte & 0xFC) == 0x80; }
constexpr std::size_t PunctuationIndex(std::uint8_t second, std::uint8_t third) {
  return ((second & 0x03U) << 6) | (third & 0x3FU);
}

// Text is checked in blocks of this many bytes, one bit a byte in a mask.
constexpr std::size_t kBlock = 64;

#if defined(__SSE2__)

// What SkipBlocks needs to know of a block's bytes, one bit a byte.
struct BlockMasks {
  std::uint64_t continuation = 0;      // 80 to BF
  std::uint64_t lead = 0;              // before one continuation byte at least
  std::uint64_t punctuation_lead = 0;  // E2, before two
  bool other = false;                  // another byte from 80 on
};

BlockMasks Masks(const __m128i (&v)[4]) {
  const auto set = [](std::uint8_t b) { return _mm_set1_epi8(static_cast<char>(b)); };
  const auto bits = [](__m128i top_bits) {
    return static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(top_bits)));
  };
  BlockMasks masks;
  __m128i other = _mm_setzero_si128();
  const auto part = [&](int i) {
    // As signed bytes, 80 to BF are below C0; C2 to CB, moved to 80 to 89,
    // are below 8A.
    const __m128i continuation = _mm_cmplt_epi8(v[i], set(0xC0));
    const __m128i punctuation_lead = _mm_cmpeq_epi8(v[i], set(kPunctuationLead));
    const __m128i lead =
        _mm_or_si128(_mm_cmplt_epi8(_mm_add_epi8(v[i], set(0x80 - kFirstTwoByteLead)),
                                    set(0x80 + kFirstCombiningLead - kFirstTwoByteLead)),
                     punctuation_lead);
    other = _mm_or_si128(other, _mm_andnot_si128(_mm_or_si128(continuation, lead), v[i]));
    masks.continuation |= bits(continuation) << (16 * i);
    masks.lead |= bits(lead) << (16 * i);
    masks.punctuation_lead |= bits(punctuation_lead) << (16 * i);
  };
  part(0);
  part(1);
  part(2);
  part(3);
  masks.other = _mm_movemask_epi8(other) != 0;
  return masks;
}

// Whether every E2 of a block (`leads`) begins one of U+2002 to U+203F or
// U+2080 to U+20BF: the quotes, dashes, ellipsis and currency signs of
// German text and the like, all of which NFC leaves alone (U+2000 and U+2001
// it changes, and U+20D0 on are combining marks). They are checked all at
// once, since a branch a character is often mispredicted; the rarer others
// go code point by code point, through InertPunctuation(). A third byte
// that is no continuation byte is caught by the block's masks.
// REQUIRES: two bytes follow the block.
bool CommonPunctuation(const std::uint8_t* block, std::uint64_t leads) {
  const auto set = [](std::uint8_t b) { return _mm_set1_epi8(static_cast<char>(b)); };
  std::uint64_t common = 0;
  for (std::size_t i = 0; i < kBlock; i += 16) {
    const auto load = [&](std::size_t skip) {
      return _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + i + skip));
    };
    // E2 80 82 to E2 80 BF, or E2 82 then anything; as signed bytes, 82
    // and on are above 81.
    const __m128i second = load(1);
    const __m128i from_2002 =
        _mm_and_si128(_mm_cmpeq_epi8(second, set(0x80)), _mm_cmpgt_epi8(load(2), set(0x81)));
    const __m128i from_2080 = _mm_cmpeq_epi8(second, set(0x82));
    common |= static_cast<std::uint64_t>(
                  static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_or_si128(from_2002, from_2080))))
              << i;
  }
  return (leads & ~common) == 0;
}

// Skips from `at`, where a code point begins, the whole blocks that hold
// only ASCII, U+0080 to U+02FF and the common punctuation of U+2000 to
// U+20FF, and returns where the code point begins in which the first other
// block, or the last bytes short of a block, begin: from there on the text
// is checked code point by code point. A block is checked by its masks:
// each of its continuation bytes must follow a lead byte as closely as the
// lead wants.
std::size_t SkipBlocks(const std::uint8_t* s, std::size_t at, std::size_t length) {
  std::uint64_t carry = 0;  // continuation bytes due at the start of the block
  std::size_t pending = 0;  // bytes of a code point begun before the block
  // Two bytes more than a block, for the bytes after an E2 at its end.
  for (; at + kBlock + 2 <= length; at += kBlock) {
    __m128i v[4];
    for (int i = 0; i < 4; ++i) {
      v[i] = _mm_loadu_si128(
          reinterpret_cast<const __m128i*>(s + at + 16 * static_cast<std::size_t>(i)));
    }
    const __m128i any = _mm_or_si128(_mm_or_si128(v[0], v[1]), _mm_or_si128(v[2], v[3]));
    if (carry == 0 && _mm_movemask_epi8(any) == 0) continue;
    const BlockMasks masks = Masks(v);
    const std::uint64_t due = (masks.lead << 1) | (masks.punctuation_lead << 2) | carry;
    if (masks.other || due != masks.continuation) break;
    if (masks.punctuation_lead != 0 && !CommonPunctuation(s + at, masks.punctuation_lead)) break;
    carry = (masks.lead >> 63) | (masks.punctuation_lead >> 62);
    pending = (masks.punctuation_lead >> 62) & 1 ? 2 : carry & 1;
  }
  return at - pending;
}

#else

// Without vector instructions, the text is checked code point by code point.
std::size_t SkipBlocks(const std::uint8_t*, std::size_t at, std::size_t) { return at; }

#endif

// Checks that `bytes` are well-formed UTF-8 and finds whether any code point
// may need normalising.
std::optional<std::size_t> Validate(std::string_view bytes, bool& may_need_nfc) {
  may_need_nfc = false;
  const auto* s = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const auto length = static_cast<std::ptrdiff_t>(bytes.size());
  for (std::ptrdiff_t i = 0;;) {
    i += static_cast<std::ptrdiff_t>(Utf8NfcPrefix(bytes.substr(static_cast<std::size_t>(i))));
    if (i == length) return std::nullopt;
    // An ill-formed sequence, or a code point that may need normalising.
    const std::ptrdiff_t start = i;
    UChar32 c;
    U8_NEXT(s, i, length, c);
    if (c < 0) return static_cast<std::size_t>(start);
    may_need_nfc = true;
  }
}

// The code points of `bytes`. REQUIRES: valid UTF-8.
void DecodeValid(std::string_view bytes, std::u32string& out) {
  out.resize(bytes.size());  // never more code points than bytes
  std::size_t length = 0;
  for (std::size_t at = 0; at < bytes.size();) {
    UChar32 c;
    U8_NEXT_UNSAFE(bytes, at, c);
    out[length++] = static_cast<char32_t>(c);
  }
  out.resize(length);
}

}  // namespace

std::size_t Utf8NfcPrefix(std::string_view bytes) {
  const auto* s = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const std::size_t length = bytes.size();
  const auto continues = [s](std::size_t i) { return (s[i] & 0xC0) == 0x80; };
  for (std::size_t at = 0;;) {
    at = SkipBlocks(s, at, length);
    // Code point by code point through the block that stopped SkipBlocks.
    const std::size_t until = std::min(length, at + kBlock);
    while (at < until) {
      at = SkipAscii(s, at, until);
      if (at == until) break;
      const std::uint8_t lead = s[at];
      if (lead >= kFirstTwoByteLead && lead < kFirstCombiningLead) {
        if (at + 1 == length || !continues(at + 1)) return at;
        at += 2;
        continue;
      }
      if (lead == kPunctuationLead && at + 2 < length && IsPunctuationSecond(s[at + 1]) &&
          continues(at + 2)) {
        if (!InertPunctuation()[PunctuationIndex(s[at + 1], s[at + 2])]) return at;
        at += 3;
        continue;
      }
      auto i = static_cast<std::ptrdiff_t>(at);
      UChar32 c;
      U8_NEXT(s, i, static_cast<std::ptrdiff_t>(length), c);
      if (c < 0 || MayNeedNfc(static_cast<char32_t>(c))) return at;
      at = static_cast<std::size_t>(i);
    }
    if (at >= length) return length;
  }
}

std::optional<std::size_t> Utf8NfcLine::Take(std::string_view bytes) {
  bool may_need_nfc = false;
  if (const auto error = Validate(bytes, may_need_nfc)) return error;
  text_ = bytes;
  if (!may_need_nfc) return std::nullopt;
  DecodeValid(bytes, code_points_);
  NormalizeNfc(code_points_);
  normalized_.clear();
  AppendUtf8(code_points_, normalized_);
  text_ = normalized_;
  return std::nullopt;
}

std::size_t Utf8NfcLines::CheckAndTake(std::string_view bytes, std::uint64_t offset,
                                       std::string_view ahead) {
  // From the line's start, or from where the last check stopped within it.
  const std::uint64_t end = offset + bytes.size();
  const std::uint64_t from = std::max(checked_until_, offset);
  const auto skip = static_cast<std::size_t>(from - offset);
  const auto wanted = static_cast<std::size_t>(end - from) + kCheckAhead;
  checked_until_ = from + Utf8NfcPrefix(ahead.substr(skip, wanted));
  if (end <= checked_until_) {
    text_ = bytes;
    return kWellFormed;
  }
  const auto error = line_.Take(bytes);
  text_ = line_.text();
  return error.value_or(kWellFormed);
}

std::optional<std::size_t> DecodeUtf8Nfc(std::string_view bytes, std::u32string& out,
                                         std::size_t piece) {
  bool may_need_nfc = false;
  if (const auto error = Validate(bytes, may_need_nfc)) return error;
  DecodeValid(bytes, out);
  if (may_need_nfc) NormalizeNfc(out, piece);
  return std::nullopt;
}

void DecodeUtf16Nfc(std::u16string_view text, std::u32string& out) {
  out.resize(text.size());  // never more code points than units
  std::size_t length = 0;
  bool may_need_nfc = false;
  for (std::size_t i = 0; i < text.size();) {
    UChar32 c;
    U16_NEXT(text.data(), i, text.size(), c);
    if (U_IS_SURROGATE(c)) c = 0xFFFD;
    may_need_nfc = may_need_nfc || MayNeedNfc(static_cast<char32_t>(c));
    out[length++] = static_cast<char32_t>(c);
  }
  out.resize(length);
  if (may_need_nfc) NormalizeNfc(out);
}

}  // namespace zarnovel
