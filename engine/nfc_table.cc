#include "engine/nfc_table.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>

#include "engine/canonical_order.h"
#include "engine/nfc_tables.h"  // made from ICU by make_unicode_tables

namespace zarnovel {

namespace {

namespace tables = unicode_tables;

constexpr char32_t kCodePoints = 0x110000;
// Below U+0300 every character is its own NFC and composes with nothing
// before it; nothing below U+00C0 has a decomposition.
constexpr char32_t kFirstComposingCandidate = 0x300;
constexpr char32_t kFirstDecomposable = 0xC0;

// Hangul syllables are made of a leading consonant, a vowel and an optional
// trailing consonant, by arithmetic.
constexpr char32_t kSyllableBase = 0xAC00;
constexpr char32_t kLeadBase = 0x1100;
constexpr char32_t kVowelBase = 0x1161;
constexpr char32_t kTrailBase = 0x11A7;  // one before the first trailing consonant
constexpr char32_t kLeadCount = 19;
constexpr char32_t kVowelCount = 21;
constexpr char32_t kTrailCount = 28;
constexpr char32_t kSyllablesPerLead = kVowelCount * kTrailCount;
constexpr char32_t kSyllableCount = kLeadCount * kSyllablesPerLead;

std::uint8_t Lookup(const std::uint16_t* blocks, const std::uint8_t* values, char32_t c) {
  return values[blocks[c / tables::kBlock] * tables::kBlock + c % tables::kBlock];
}

std::uint8_t CombiningClass(char32_t c) {
  if (c < kFirstComposingCandidate || c >= kCodePoints) return 0;
  return Lookup(tables::kCombiningClassBlocks, tables::kCombiningClassValues, c);
}

void AppendDecomposition(char32_t c, std::u32string& out) {
  if (c - kSyllableBase < kSyllableCount) {
    const char32_t index = c - kSyllableBase;
    out.push_back(kLeadBase + index / kSyllablesPerLead);
    out.push_back(kVowelBase + index % kSyllablesPerLead / kTrailCount);
    if (index % kTrailCount != 0) out.push_back(kTrailBase + index % kTrailCount);
    return;
  }
  if (c >= kFirstDecomposable) {
    const auto* end = std::end(tables::kDecompositions);
    const auto* found = std::lower_bound(std::begin(tables::kDecompositions), end, c,
                                         [](const auto& d, char32_t key) { return d.c < key; });
    if (found != end && found->c == c) {
      out.append(tables::kDecomposed + found->begin, found->length);
      return;
    }
  }
  out.push_back(c);
}

// The primary composite of `first` and `second`, or 0.
char32_t Compose(char32_t first, char32_t second) {
  if (first - kLeadBase < kLeadCount && second - kVowelBase < kVowelCount) {
    return kSyllableBase +
           ((first - kLeadBase) * kVowelCount + (second - kVowelBase)) * kTrailCount;
  }
  if (first - kSyllableBase < kSyllableCount && (first - kSyllableBase) % kTrailCount == 0 &&
      second - kTrailBase - 1 < kTrailCount - 1) {
    return first + (second - kTrailBase);
  }
  const auto* end = std::end(tables::kCompositions);
  const auto* found =
      std::lower_bound(std::begin(tables::kCompositions), end, std::pair(first, second),
                       [](const auto& p, auto key) { return std::pair(p.first, p.second) < key; });
  return found != end && found->first == first && found->second == second ? found->composite : 0;
}

// Canonical composition of decomposed text in canonical order, in place: a
// character joins the last starter unless a character between them has a
// class of zero or at least its own.
void ComposeInPlace(std::u32string& text) {
  std::size_t kept = 0;
  std::size_t starter = 0;
  bool has_starter = false;
  std::uint8_t last_class = 0;
  for (const char32_t c : text) {
    const std::uint8_t c_class = CombiningClass(c);
    if (has_starter) {
      const bool adjacent = kept == starter + 1;
      if (adjacent || (last_class != 0 && last_class < c_class)) {
        if (const char32_t composite = Compose(text[starter], c); composite != 0) {
          text[starter] = composite;
          continue;
        }
      }
    }
    if (c_class == 0) {
      starter = kept;
      has_starter = true;
    }
    last_class = c_class;
    text[kept++] = c;
  }
  text.resize(kept);
}

bool MayNeedNfcByTable(char32_t c) {
  return c >= kFirstComposingCandidate && !IsNfcInertByTable(c);
}

}  // namespace

bool IsNfcInertByTable(char32_t c) {
  return c >= kCodePoints || Lookup(tables::kInertBlocks, tables::kInertValues, c) != 0;
}

void NormalizeNfcByTable(std::u32string& text) {
  if (std::none_of(text.begin(), text.end(), MayNeedNfcByTable)) return;
  std::u32string decomposed;
  decomposed.reserve(text.size());
  for (const char32_t c : text) AppendDecomposition(c, decomposed);
  std::u32string scratch;
  PutInCanonicalOrder(decomposed, 0, CombiningClass, scratch);
  ComposeInPlace(decomposed);
  text = std::move(decomposed);
}

}  // namespace zarnovel
