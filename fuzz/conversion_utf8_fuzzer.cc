// Feeds arbitrary text to both ways of converting a line and checks that
// they agree: ConvertLineUtf8 on the UTF-8 of the text in NFC gives exactly
// the UTF-8 of ConvertLine on its code points, line by line in runs of the
// same seed, with the same counts after every line.
//
// The first input byte is the seed, the second the options (DrawOptions;
// the kept words come from the first line). The others are the text as UTF-8, cut into lines at LF;
// an ill-formed sequence stands for U+FFFD, so that every input is text. Each line is put into NFC
// by the filter's NFC, which the byte path requires.

#include <unicode/utf8.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/conversion.h"
#include "engine/nfc.h"
#include "fuzz/fuzz_options.h"
#include "text/utf8_nfc.h"

namespace zarnovel {
namespace {

void Check(bool condition, const char* what, const std::string& line) {
  if (!condition) {
    std::fprintf(stderr, "paths disagree: %s on \"%s\"\n", what, line.c_str());
    std::abort();
  }
}

// The code points of UTF-8 bytes, with U+FFFD for every ill-formed sequence.
std::u32string Decode(const std::uint8_t* bytes, std::int32_t size) {
  std::u32string text;
  for (std::int32_t i = 0; i < size;) {
    UChar32 c;
    U8_NEXT_OR_FFFD(bytes, i, size, c);
    text += static_cast<char32_t>(c);
  }
  return text;
}

}  // namespace
}  // namespace zarnovel

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zarnovel;
  if (size < 2) return 0;
  const std::uint64_t seed = data[0];
  std::vector<std::u32string> lines;
  const std::uint8_t* const end = data + size;
  for (const std::uint8_t* line_start = data + 2; line_start <= end;) {
    const std::uint8_t* line_end = line_start;
    while (line_end < end && *line_end != '\n') ++line_end;
    lines.push_back(Decode(line_start, static_cast<std::int32_t>(line_end - line_start)));
    NormalizeNfc(lines.back());
    line_start = line_end + 1;
  }
  const ConversionOptions options = DrawOptions(data[1], lines.front());
  ConversionRun code_points(options, seed);
  ConversionRun bytes(options, seed);
  std::u32string converted;
  std::string expected;
  std::string got;
  for (const std::u32string& line : lines) {
    std::string utf8;
    AppendUtf8(line, utf8);
    code_points.ConvertLine(line, converted);
    expected.clear();
    AppendUtf8(converted, expected);
    bytes.ConvertLineUtf8(utf8, got);
    Check(got == expected, "output", utf8);
    Check(bytes.WordCount() == code_points.WordCount(), "WordCount", utf8);
    Check(bytes.UnchangedCount() == code_points.UnchangedCount(), "UnchangedCount", utf8);
  }
  return 0;
}
