#include "cli/utf8.h"

#include <unicode/bytestream.h>
#include <unicode/normalizer2.h>
#include <unicode/utf8.h>

#include <cstdint>

namespace zarnovel {

namespace {

// Below U+0300 every character is its own NFC and composes with nothing
// before it, so text made only of such characters needs no normalising.
constexpr char32_t kFirstComposingCandidate = 0x300;

std::optional<std::size_t> Decode(std::string_view bytes, std::u32string& out, bool& may_need_nfc) {
  out.clear();
  may_need_nfc = false;
  const auto* s = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const auto length = static_cast<std::int32_t>(bytes.size());
  for (std::int32_t i = 0; i < length;) {
    const std::int32_t start = i;
    UChar32 c;
    U8_NEXT(s, i, length, c);
    if (c < 0) return static_cast<std::size_t>(start);
    may_need_nfc |= static_cast<char32_t>(c) >= kFirstComposingCandidate;
    out += static_cast<char32_t>(c);
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::size_t> DecodeUtf8Nfc(std::string_view bytes, std::u32string& out) {
  bool may_need_nfc = false;
  if (const auto error = Decode(bytes, out, may_need_nfc)) return error;
  if (!may_need_nfc) return std::nullopt;

  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
  const icu::StringPiece piece(bytes.data(), static_cast<std::int32_t>(bytes.size()));
  if (U_FAILURE(status) || nfc->isNormalizedUTF8(piece, status) || U_FAILURE(status)) {
    return std::nullopt;
  }
  std::string normalized;
  icu::StringByteSink<std::string> sink(&normalized);
  nfc->normalizeUTF8(0, piece, sink, nullptr, status);
  if (U_FAILURE(status)) return std::nullopt;  // keep the text as it came
  return Decode(normalized, out, may_need_nfc);
}

void AppendUtf8(std::u32string_view text, std::string& out) {
  std::size_t at = out.size();
  out.resize(at + text.size() * U8_MAX_LENGTH);
  auto* s = reinterpret_cast<std::uint8_t*>(out.data());
  for (char32_t c : text) U8_APPEND_UNSAFE(s, at, c);
  out.resize(at);
}

}  // namespace zarnovel
