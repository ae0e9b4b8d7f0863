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

// ICU counts in 32 bits; a line is normalised at most this much at a time.
constexpr std::size_t kNormalizePiece = std::size_t{1} << 24;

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

// Where the piece of valid UTF-8 that starts at `start` should end: after
// about `piece` bytes, just before a character that NFC never combines with
// anything before it. Without such a character the piece runs to the end.
std::size_t PieceEnd(std::string_view bytes, std::size_t start, std::size_t piece,
                     const icu::Normalizer2& nfc) {
  const auto* s = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const auto length = static_cast<std::ptrdiff_t>(bytes.size());
  for (auto i = static_cast<std::ptrdiff_t>(std::min(start + piece, bytes.size())); i < length;) {
    if (U8_IS_TRAIL(s[i])) {
      ++i;  // inside a character: on to the next one
      continue;
    }
    const std::ptrdiff_t at = i;
    UChar32 c;
    U8_NEXT_UNSAFE(s, i, c);
    if (nfc.hasBoundaryBefore(c)) return static_cast<std::size_t>(at);
  }
  return bytes.size();
}

}  // namespace

std::optional<std::size_t> DecodeUtf8Nfc(std::string_view bytes, std::u32string& out,
                                         std::size_t piece) {
  bool may_need_nfc = false;
  if (const auto error = Decode(bytes, out, may_need_nfc)) return error;
  if (!may_need_nfc) return std::nullopt;

  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
  if (U_FAILURE(status)) return std::nullopt;  // keep the text as it came
  piece = std::min(piece, kNormalizePiece);
  std::string normalized;
  icu::StringByteSink<std::string> sink(&normalized);
  bool changed = false;
  for (std::size_t start = 0; start < bytes.size();) {
    const std::size_t end = PieceEnd(bytes, start, piece, *nfc);
    if (end - start > static_cast<std::size_t>(INT32_MAX)) return std::nullopt;
    const icu::StringPiece part(bytes.data() + start, static_cast<std::int32_t>(end - start));
    if (!changed && nfc->isNormalizedUTF8(part, status) && U_SUCCESS(status)) {
      start = end;
      continue;
    }
    if (!changed) {
      normalized.assign(bytes.data(), start);
      changed = true;
    }
    nfc->normalizeUTF8(0, part, sink, nullptr, status);
    if (U_FAILURE(status)) return std::nullopt;
    start = end;
  }
  if (!changed) return std::nullopt;
  return Decode(normalized, out, may_need_nfc);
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
