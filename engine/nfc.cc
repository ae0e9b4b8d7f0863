#include "engine/nfc.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <utility>

#include "engine/canonical_order.h"

namespace zarnovel {

namespace {

// Nothing below U+00C0 has a decomposition.
constexpr char32_t kFirstDecomposable = 0xC0;
// A segment (from one place where NFC starts afresh to the next) up to this
// long is left to ICU as it is: insertion into a run this short is cheap.
constexpr std::size_t kShortSegment = 32;
// ICU counts in 32 bits, and UTF-16 may take two units a character.
constexpr std::size_t kLongestForIcu = INT32_MAX / 2;

struct Normalizers {
  const icu::Normalizer2* nfc = nullptr;
  const icu::Normalizer2* nfd = nullptr;
};

const Normalizers& Instances() {
  static const Normalizers instances = [] {
    UErrorCode status = U_ZERO_ERROR;
    Normalizers n;
    n.nfc = icu::Normalizer2::getNFCInstance(status);
    n.nfd = icu::Normalizer2::getNFDInstance(status);
    if (U_FAILURE(status)) n = {};
    return n;
  }();
  return instances;
}

std::uint8_t CombiningClass(char32_t c) {
  return c < kFirstComposingCandidate ? 0 : u_getCombiningClass(static_cast<UChar32>(c));
}

// Appends `segment` in canonical decomposition and canonical order: each
// character decomposed on its own, then every run of non-starters sorted.
void AppendOrdered(std::u32string_view segment, const icu::Normalizer2& nfd, std::u32string& out,
                   std::u32string& scratch) {
  const std::size_t first = out.size();
  icu::UnicodeString decomposition;
  for (char32_t c : segment) {
    if (c < kFirstDecomposable || !nfd.getDecomposition(static_cast<UChar32>(c), decomposition)) {
      out.push_back(c);
      continue;
    }
    for (std::int32_t i = 0; i < decomposition.length();) {
      const UChar32 d = decomposition.char32At(i);
      out.push_back(static_cast<char32_t>(d));
      i += U16_LENGTH(d);
    }
  }
  PutInCanonicalOrder(out, first, CombiningClass, scratch);
}

bool StartsAfresh(char32_t c, const icu::Normalizer2& nfc) {
  return c < kFirstComposingCandidate || nfc.hasBoundaryBefore(static_cast<UChar32>(c));
}

}  // namespace

bool IsNfcInert(char32_t c) {
  const icu::Normalizer2* nfc = Instances().nfc;
  return nfc != nullptr && nfc->isInert(static_cast<UChar32>(c));
}

void NormalizeNfc(std::u32string& text, std::size_t piece) {
  const auto candidate = std::find_if(text.begin(), text.end(), MayNeedNfc);
  if (candidate == text.end()) return;
  const Normalizers& icu = Instances();
  if (icu.nfc == nullptr) return;  // without ICU's data the text stays as it came

  const std::u32string_view source = text;
  std::u32string result;
  bool changed = false;
  std::u32string prepared;
  std::u32string scratch;
  // The character before the first candidate is below U+0300 or inert, so
  // NFC starts afresh there.
  std::size_t begin = static_cast<std::size_t>(candidate - text.begin());
  if (begin > 0) --begin;
  while (begin < source.size()) {
    std::size_t end = std::min(begin + piece, source.size());
    while (end < source.size() && !StartsAfresh(source[end], *icu.nfc)) ++end;
    const std::u32string_view part = source.substr(begin, end - begin);
    if (std::none_of(part.begin(), part.end(), MayNeedNfc)) {
      if (changed) result += part;
      begin = end;
      continue;
    }

    // Long segments are ordered first, so that ICU's reordering stays cheap.
    prepared.clear();
    for (std::size_t s = 0; s < part.size();) {
      std::size_t e = s + 1;
      while (e < part.size() && !StartsAfresh(part[e], *icu.nfc)) ++e;
      if (e - s > kShortSegment) {
        AppendOrdered(part.substr(s, e - s), *icu.nfd, prepared, scratch);
      } else {
        prepared.append(part.substr(s, e - s));
      }
      s = e;
    }
    if (prepared.size() > kLongestForIcu) return;  // keep the text as it came
    const icu::UnicodeString utf16 =
        icu::UnicodeString::fromUTF32(reinterpret_cast<const UChar32*>(prepared.data()),
                                      static_cast<std::int32_t>(prepared.size()));
    UErrorCode status = U_ZERO_ERROR;
    std::u32string normalized;
    if (icu.nfc->quickCheck(utf16, status) == UNORM_YES && U_SUCCESS(status)) {
      normalized = prepared;
    } else {
      status = U_ZERO_ERROR;
      const icu::UnicodeString composed = icu.nfc->normalize(utf16, status);
      if (U_FAILURE(status)) return;  // keep the text as it came
      normalized.resize(static_cast<std::size_t>(composed.countChar32()));
      composed.toUTF32(reinterpret_cast<UChar32*>(normalized.data()),
                       static_cast<std::int32_t>(normalized.size()), status);
      if (U_FAILURE(status)) return;
    }
    if (!changed && normalized != part) {
      result.assign(source.substr(0, begin));
      changed = true;
    }
    if (changed) result += normalized;
    begin = end;
  }
  if (changed) text = std::move(result);
}

}  // namespace zarnovel
