#include "text/utf8_nfc.h"

#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <bit>
#include <cstdint>
#include <cstring>

#include "engine/nfc.h"

namespace zarnovel {

namespace {

// Checks that `bytes` are well-formed UTF-8, the ASCII runs 32 and 8 bytes
// at a time, and finds whether any code point may need normalising.
std::optional<std::size_t> Validate(std::string_view bytes, bool& may_need_nfc) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080;
  const auto load = [](const std::uint8_t* at) {
    std::uint64_t eight;
    std::memcpy(&eight, at, 8);
    return eight;
  };
  may_need_nfc = false;
  const auto* s = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const auto length = static_cast<std::ptrdiff_t>(bytes.size());
  for (std::ptrdiff_t i = 0; i < length;) {
    if (i + 32 <= length &&
        ((load(s + i) | load(s + i + 8) | load(s + i + 16) | load(s + i + 24)) & kHighBits) == 0) {
      i += 32;
      continue;
    }
    if (i + 8 <= length) {
      const std::uint64_t high = load(s + i) & kHighBits;
      if (high == 0) {
        i += 8;
        continue;
      }
      // On to the first byte of the eight that is not ASCII.
      i += (std::endian::native == std::endian::little ? std::countr_zero(high)
                                                       : std::countl_zero(high)) /
           8;
    } else if (s[i] < 0x80) {
      ++i;
      continue;
    }
    // Two bytes for U+0080 to U+07FF, umlauts and ß among them, at once.
    if (s[i] >= 0xC2 && s[i] <= 0xDF && i + 1 < length && (s[i + 1] & 0xC0) == 0x80) {
      const auto c = static_cast<char32_t>(((s[i] & 0x1F) << 6) | (s[i + 1] & 0x3F));
      may_need_nfc = may_need_nfc || MayNeedNfc(c);
      i += 2;
      continue;
    }
    const std::ptrdiff_t start = i;
    UChar32 c;
    U8_NEXT(s, i, length, c);
    if (c < 0) return static_cast<std::size_t>(start);
    may_need_nfc = may_need_nfc || MayNeedNfc(static_cast<char32_t>(c));
  }
  return std::nullopt;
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
