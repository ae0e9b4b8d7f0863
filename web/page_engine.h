#ifndef ZARNOVEL_WEB_PAGE_ENGINE_H_
#define ZARNOVEL_WEB_PAGE_ENGINE_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/conversion.h"

namespace zarnovel {

// What the page asks of one Konvert.
struct PageOptions {
  ConversionOptions conversion;
  std::optional<std::uint64_t> seed;  // for tests; otherwise from the clock
};

struct PageResult {
  std::string text;    // the converted lines, joined as the source's were
  std::string status;  // the window's status line, or empty without words
  std::uint64_t word_count = 0;
  std::uint64_t unchanged_count = 0;
};

// Converts `text`, lines separated by LF, as one run: the same bytes as
// zarnovel-cli with the same seed and mode gives for it. Each line is
// checked and put into NFC as the filter does; the last line keeps its
// missing or present LF.
// REQUIRES: `text` is valid UTF-8 (the page encodes its text itself).
PageResult ConvertPageText(std::string_view text, const PageOptions& options);

}  // namespace zarnovel

#endif  // ZARNOVEL_WEB_PAGE_ENGINE_H_
