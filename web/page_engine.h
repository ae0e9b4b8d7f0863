#ifndef ZARNOVEL_WEB_PAGE_ENGINE_H_
#define ZARNOVEL_WEB_PAGE_ENGINE_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/conversion.h"
#include "sheet/sheet.h"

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

// What the page asks of a worksheet.
struct PageSheetRequest {
  std::string original;  // the text of the last Konvert, lines separated by LF
  // That Konvert's output, printed as it is when the sheet has one level and
  // one variant; otherwise, or without it, the original is converted anew.
  std::optional<std::string> scrambled;
  ConversionOptions conversion;       // as the page's controls have them
  std::optional<std::uint64_t> seed;  // for tests; otherwise from the clock
  SheetSettings settings;
};

// The worksheet's content, as the window makes it of the same request.
// REQUIRES: the texts are valid UTF-8; the settings as SheetSettings requires.
Sheet PageSheet(const PageSheetRequest& request);

}  // namespace zarnovel

#endif  // ZARNOVEL_WEB_PAGE_ENGINE_H_
