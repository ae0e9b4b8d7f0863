// make_unicode_tables: writes, from the ICU it is built with, the Unicode
// data that the engine reads without ICU: the character kinds the scrambler
// tells apart, and the data of NFC (combining classes, canonical
// decompositions, primary compositions, inert characters).
//
// Usage: make_unicode_tables CHAR_KIND_TABLE.h NFC_TABLES.h

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr char32_t kCodePoints = 0x110000;
constexpr char32_t kBlock = 128;  // code points per block of a two-stage table
// Hangul syllables decompose and compose by arithmetic, not by table.
constexpr char32_t kHangulFirst = 0xAC00;
constexpr char32_t kHangulLast = 0xD7A3;

bool IsHangulSyllable(char32_t c) { return c >= kHangulFirst && c <= kHangulLast; }

// The engine's character kinds, in the order of CharKind in
// engine/char_kind.h.
std::uint8_t KindOf(char32_t c) {
  const auto category = U_MASK(u_charType(static_cast<UChar32>(c)));
  if ((category & U_GC_L_MASK) != 0) return 1;
  if ((category & U_GC_N_MASK) != 0) return 2;
  if ((category & U_GC_M_MASK) != 0) return 3;
  return 0;
}

std::u32string ToUtf32(const icu::UnicodeString& text) {
  std::u32string out;
  for (std::int32_t i = 0; i < text.length();) {
    const UChar32 c = text.char32At(i);
    out.push_back(static_cast<char32_t>(c));
    i += U16_LENGTH(c);
  }
  return out;
}

// A table of one byte per code point as two stages: blocks of kBlock values,
// each distinct block stored once, and for every block of code points the
// index of its values.
void WriteTwoStage(std::ostream& out, const std::string& name,
                   const std::vector<std::uint8_t>& values) {
  std::map<std::string, std::size_t> index_of;  // a block's values as bytes
  std::vector<std::size_t> stage1;
  std::string stage2;
  for (char32_t begin = 0; begin < kCodePoints; begin += kBlock) {
    const std::string block(values.begin() + begin, values.begin() + begin + kBlock);
    const auto [at, added] = index_of.emplace(block, index_of.size());
    if (added) stage2 += block;
    stage1.push_back(at->second);
  }
  out << "inline constexpr std::uint16_t " << name << "Blocks[] = {";
  for (std::size_t i = 0; i < stage1.size(); ++i)
    out << (i % 16 == 0 ? "\n" : " ") << stage1[i] << ',';
  out << "\n};\ninline constexpr std::uint8_t " << name << "Values[] = {";
  for (std::size_t i = 0; i < stage2.size(); ++i) {
    out << (i % 32 == 0 ? "\n" : " ") << static_cast<unsigned>(static_cast<std::uint8_t>(stage2[i]))
        << ',';
  }
  out << "\n};\n";
}

void StartTables(std::ostream& out) {
  out << "// Made by make_unicode_tables from ICU " U_ICU_VERSION
         "; do not edit.\n#include <cstddef>\n#include <cstdint>\n\n"
         "namespace zarnovel::unicode_tables {\n\n"
         "inline constexpr std::uint32_t kBlock = "
      << static_cast<std::uint32_t>(kBlock) << ";\n";
}

void EndTables(std::ostream& out) { out << "\n}  // namespace zarnovel::unicode_tables\n"; }

bool Write(const char* path, const std::string& text) {
  std::ofstream file(path, std::ios::binary);
  file << text;
  file.close();
  if (!file) std::fprintf(stderr, "make_unicode_tables: %s kann nicht geschrieben werden\n", path);
  return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "Aufruf: make_unicode_tables ZEICHENARTEN.h NFC.h\n");
    return 2;
  }
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
  const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
  if (U_FAILURE(status)) {
    std::fprintf(stderr, "make_unicode_tables: ICU hat keine NFC-Daten\n");
    return 1;
  }

  std::vector<std::uint8_t> kinds(kCodePoints), classes(kCodePoints), inert(kCodePoints);
  std::ostringstream decompositions;
  std::u32string decomposed;
  std::size_t decomposition_count = 0;
  std::vector<std::array<char32_t, 3>> compositions;  // first, second, composite
  for (char32_t c = 0; c < kCodePoints; ++c) {
    const auto u = static_cast<UChar32>(c);
    kinds[c] = KindOf(c);
    classes[c] = u_getCombiningClass(u);
    inert[c] = nfc->isInert(u) ? 1 : 0;
    if (IsHangulSyllable(c)) continue;
    icu::UnicodeString mapping;
    if (nfd->getDecomposition(u, mapping)) {
      const std::u32string full = ToUtf32(mapping);
      decompositions << "{0x" << std::hex << static_cast<std::uint32_t>(c) << std::dec << ", "
                     << decomposed.size() << ", " << full.size() << "},\n";
      decomposed += full;
      ++decomposition_count;
    }
    icu::UnicodeString raw;
    if (nfc->getRawDecomposition(u, raw)) {
      const std::u32string pair = ToUtf32(raw);
      if (pair.size() == 2 &&
          nfc->composePair(static_cast<UChar32>(pair[0]), static_cast<UChar32>(pair[1])) == u) {
        compositions.push_back({pair[0], pair[1], c});
      }
    }
  }

  if (decomposed.size() > UINT16_MAX) {
    std::fprintf(stderr, "make_unicode_tables: die Zerlegungen passen nicht in 16 Bit\n");
    return 1;
  }

  std::ostringstream kind_table;
  StartTables(kind_table);
  WriteTwoStage(kind_table, "kKind", kinds);
  EndTables(kind_table);

  std::ostringstream out;
  StartTables(out);
  WriteTwoStage(out, "kCombiningClass", classes);
  WriteTwoStage(out, "kInert", inert);
  // Decompositions sorted by code point: the code point, where its full
  // canonical decomposition begins in kDecomposed, and its length.
  out << "struct Decomposition { char32_t c; std::uint16_t begin; std::uint8_t length; };\n"
         "inline constexpr Decomposition kDecompositions["
      << decomposition_count << "] = {\n"
      << decompositions.str() << "};\ninline constexpr char32_t kDecomposed[] = {";
  for (std::size_t i = 0; i < decomposed.size(); ++i) {
    out << (i % 12 == 0 ? "\n" : " ") << "0x" << std::hex
        << static_cast<std::uint32_t>(decomposed[i]) << std::dec << ',';
  }
  // Primary compositions sorted by their first and second character.
  out << "\n};\nstruct Composition { char32_t first; char32_t second; char32_t composite; };\n"
         "inline constexpr Composition kCompositions["
      << compositions.size() << "] = {\n"
      << std::hex;
  std::sort(compositions.begin(), compositions.end());
  for (const auto& [first, second, composite] : compositions) {
    out << "{0x" << static_cast<std::uint32_t>(first) << ", 0x"
        << static_cast<std::uint32_t>(second) << ", 0x" << static_cast<std::uint32_t>(composite)
        << "},\n";
  }
  out << std::dec << "};\n";
  EndTables(out);
  return Write(argv[1], kind_table.str()) && Write(argv[2], out.str()) ? 0 : 1;
}
