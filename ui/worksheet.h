#ifndef ZARNOVEL_UI_WORKSHEET_H_
#define ZARNOVEL_UI_WORKSHEET_H_

#include <QString>
#include <optional>

class QPagedPaintDevice;

namespace zarnovel {

// The worksheet: the scrambled text for reading, optionally followed by the
// original as its solution, laid out in pages for a printer or a PDF file.

enum class LineSpacing { kSingle, kOneAndAHalf, kDouble };
enum class Solution { kAppended, kLeftOut };

inline constexpr int kMinWorksheetTextSizePt = 10;
inline constexpr int kMaxWorksheetTextSizePt = 28;

struct WorksheetSettings {
  QString title;          // shown on the first page; none when empty
  int text_size_pt = 14;  // REQUIRES: kMinWorksheetTextSizePt..kMaxWorksheetTextSizePt
  LineSpacing line_spacing = LineSpacing::kOneAndAHalf;
  Solution solution = Solution::kAppended;
};

// What a worksheet shows; paragraphs are separated by '\n', as in
// QPlainTextEdit::toPlainText(). An empty paragraph is an empty line.
struct WorksheetText {
  QString scrambled;  // the exercise
  QString original;   // the solution, on pages of its own after the exercise
};

// Paints the worksheet onto `device` (a QPrinter set up by Qt's print dialog,
// a QPdfWriter, ...), in the serif font of the text areas: the title on the
// first page, then the scrambled text paragraph by paragraph; with the
// solution, a new page headed "Lösung" and the original text. Every page has
// "Seite n von m" at its foot. The page keeps the device's paper size and
// orientation; the margins become 2 cm where the device allows it. A
// paragraph that fits on a page is never split across pages; a longer one
// continues on the next page between two of its lines. A word is broken only
// where it is wider than the line on its own.
// Returns nullopt, or a German message when the device refuses to be painted
// on (a printer that went away). REQUIRES: a QGuiApplication exists and
// nothing paints on `device`.
std::optional<QString> PaintWorksheet(QPagedPaintDevice& device, const WorksheetSettings& settings,
                                      const WorksheetText& text);

// Writes the worksheet as a PDF file of A4 portrait pages at `path`, with its
// fonts embedded, so that its text can be searched and copied. The file is
// written through QSaveFile: it appears whole or not at all, and a file that
// was there before stays as it was when writing fails (no permission, a full
// disk). Returns nullopt, or a German message that names the file and says
// what failed. REQUIRES: as PaintWorksheet.
std::optional<QString> WriteWorksheetPdf(const QString& path, const WorksheetSettings& settings,
                                         const WorksheetText& text);

}  // namespace zarnovel

#endif  // ZARNOVEL_UI_WORKSHEET_H_
