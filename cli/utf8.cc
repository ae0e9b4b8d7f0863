#include "cli/utf8.h"

#include <unicode/normalizer2.h>
#include <unicode/utf8.h>

#include <cstdint>
#include <cstring>

#include "engine/nfc.h"

namespace zarnovel {

namespace {

// Below U+0300 every character is its own NFC and composes with nothing
// before it, so text made only of such characters needs no normalising.
constexpr char32_t kFirstComposingCandidate = 0x300;

std::optional<std::size_t> Decode(std::string_view bytes, std::u32string& out, bool& may_need_nfc) {
  may_need_nfc = false;
  out.resize(bytes.size());  // never more code points than bytes
  const auto* s = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const auto length = static_cast<std::ptrdiff_t>(bytes.size());
  char32_t* put = out.data();
  for (std::ptrdiff_t i = 0; i < length;) {
    if (s[i] < 0x80) {
      *put++ = s[i++];
      continue;
    }
    const std::ptrdiff_t start = i;
    UChar32 c;
    U8_NEXT(s, i, length, c);
    if (c < 0) return static_cast<std::size_t>(start);
    may_need_nfc |= static_cast<char32_t>(c) >= kFirstComposingCandidate;
    *put++ = static_cast<char32_t>(c);
  }
  out.resize(static_cast<std::size_t>(put - out.data()));
  return std::nullopt;
}

// Whether NFC leaves `c` as it is and never joins it with a neighbour, as
// it does with the typographic quotes, dashes and the euro sign of German
// text: a line of such characters needs no normalising.
bool IsInert(UChar32 c) {
  static const icu::Normalizer2* const nfc = [] {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* instance = icu::Normalizer2::getNFCInstance(status);
    return U_SUCCESS(status) ? instance : nullptr;
  }();
  return nfc != nullptr && nfc->isInert(c);
}

// Checks that `bytes` are well-formed UTF-8, the ASCII runs eight bytes at a
// time, and finds whether any code point may need normalising.
std::optional<std::size_t> Validate(std::string_view bytes, bool& may_need_nfc) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080;
  may_need_nfc = false;
  const auto* s = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const auto length = static_cast<std::ptrdiff_t>(bytes.size());
  for (std::ptrdiff_t i = 0; i < length;) {
    std::uint64_t eight = 0;
    if (i + 8 <= length && (std::memcpy(&eight, s + i, 8), (eight & kHighBits) == 0)) {
      i += 8;
      continue;
    }
    if (s[i] < 0x80) {
      ++i;
      continue;
    }
    const std::ptrdiff_t start = i;
    UChar32 c;
    U8_NEXT(s, i, length, c);
    if (c < 0) return static_cast<std::size_t>(start);
    may_need_nfc |= static_cast<char32_t>(c) >= kFirstComposingCandidate && !IsInert(c);
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::size_t> Utf8NfcLine::Take(std::string_view bytes) {
  bool may_need_nfc = false;
  if (const auto error = Validate(bytes, may_need_nfc)) return error;
  text_ = bytes;
  if (!may_need_nfc) return std::nullopt;
  DecodeUtf8Nfc(bytes, code_points_);
  normalized_.clear();
  AppendUtf8(code_points_, normalized_);
  text_ = normalized_;
  return std::nullopt;
}

std::optional<std::size_t> DecodeUtf8Nfc(std::string_view bytes, std::u32string& out,
                                         std::size_t piece) {
  bool may_need_nfc = false;
  if (const auto error = Decode(bytes, out, may_need_nfc)) return error;
  if (may_need_nfc) NormalizeNfc(out, piece);
  return std::nullopt;
}

void AppendUtf8(std::u32string_view text, std::string& out) {
  std::size_t at = out.size();
  out.resize(at + text.size() * U8_MAX_LENGTH);
  auto* s = reinterpret_cast<std::uint8_t*>(out.data());
  for (char32_t c : text) {
    if (c < 0x80) {
      s[at++] = static_cast<std::uint8_t>(c);
    } else {
      U8_APPEND_UNSAFE(s, at, c);
    }
  }
  out.resize(at);
}

}  // namespace zarnovel
