#ifndef ZARNOVEL_UI_WORKSHEET_H_
#define ZARNOVEL_UI_WORKSHEET_H_

#include <QString>
#include <QStringList>
#include <optional>

#include "engine/conversion.h"
#include "sheet/sheet.h"

class QPagedPaintDevice;

namespace zarnovel {

// The worksheet: the content of sheet/sheet.h laid out in pages for a
// printer or a PDF file.

// Everything the worksheet dialog asks: what the sheet holds and how it
// looks. The defaults are those the dialog proposes at first.
struct WorksheetSettings {
  QString title;                // shown on every section's first page; none when empty
  std::optional<QString> task;  // nullopt: ProposedTask of the exercise; empty: none
  NameLine name_line = NameLine::kShown;
  Exercise exercise = Exercise::kReadingText;
  int levels = 1;    // REQUIRES: 1..kMaxLevels
  int variants = 1;  // REQUIRES: 1..kMaxVariants
  Solution solution = Solution::kUnderlined;
  SheetFont font = SheetFont::kSerif;
  int text_size_pt = 14;  // REQUIRES: kMinSheetTextSizePt..kMaxSheetTextSizePt
  LineSpacing line_spacing = LineSpacing::kOneAndAHalf;
  LetterSpacing letter_spacing = LetterSpacing::kNormal;

  bool operator==(const WorksheetSettings&) const = default;
};

SheetSettings ContentSettings(const WorksheetSettings& settings);
SheetLook Look(const WorksheetSettings& settings);

// What a worksheet shows; paragraphs are separated by '\n', as in
// QPlainTextEdit::toPlainText(). An empty paragraph is an empty line.
struct WorksheetText {
  QString scrambled;  // the exercise, as converted before
  QString original;   // the text it was converted from: the solution
  // The conversion's settings, for levels and variants, which convert the
  // original anew.
  ConversionOptions options;
};

// The sheet of `text`: with one level and one variant the scrambled text as
// it is (SheetOfConvertedText), otherwise the original converted for each
// level and variant from a seed taken from the clock (BuildSheet).
Sheet WorksheetContent(const WorksheetSettings& settings, const WorksheetText& text);

// The families of `font`, first choice first; the serif's are those of the
// text areas.
QStringList SheetFontFamilies(SheetFont font);
// The font's name as the dialog and the messages give it ("Andika").
QString SheetFontName(SheetFont font);
// Whether one of the font's families is installed; the serif always is (as
// a fallback of fontconfig's). REQUIRES: a QGuiApplication exists.
bool SheetFontInstalled(SheetFont font);
// The Debian package that brings the font.
QString SheetFontPackage(SheetFont font);

// Paints `sheet` onto `device` (a QPrinter set up by Qt's print dialog, a
// QPdfWriter, ...) in `look`: each section from a new page, its name line,
// heading, title and task on top, then its text paragraph by paragraph,
// with a gap between two paragraphs, a writing line under each line where
// the section asks for it, a box for the reading time after a timed part,
// and the changed words of a solution marked. A paragraph is split between
// pages only with sheet.flow.min_lines_at_split lines on each side; a short
// paragraph before text (a heading) stands on the page of that text's first
// lines; a blank line where a page begins is left out. A word is broken only
// where it is wider than the line on its own. Each page's footer says "Seite
// n von m", or "Lösung, Seite n von m", counted within its section, and the
// section's seed, if it has one, in small print. The page keeps the
// device's paper size and orientation; the margins become 2 cm where the
// device allows it.
// Returns nullopt, or a German message when the device refuses to be painted
// on (a printer that went away). REQUIRES: a QGuiApplication exists and
// nothing paints on `device`.
std::optional<QString> PaintSheet(QPagedPaintDevice& device, const SheetLook& look,
                                  const Sheet& sheet);

// Writes `sheet` as a PDF file of A4 portrait pages at `path`, titled
// `title`, with its fonts embedded, so that its text can be searched and
// copied. The file is written through QSaveFile: it appears whole or not at
// all, and a file that was there before stays as it was when writing fails
// (no permission, a full disk). Returns nullopt, or a German message that
// names the file and says what failed. REQUIRES: as PaintSheet.
std::optional<QString> WriteSheetPdf(const QString& path, const QString& title,
                                     const SheetLook& look, const Sheet& sheet);

// PaintSheet and WriteSheetPdf of WorksheetContent(settings, text).
std::optional<QString> PaintWorksheet(QPagedPaintDevice& device, const WorksheetSettings& settings,
                                      const WorksheetText& text);
std::optional<QString> WriteWorksheetPdf(const QString& path, const WorksheetSettings& settings,
                                         const WorksheetText& text);

}  // namespace zarnovel

#endif  // ZARNOVEL_UI_WORKSHEET_H_
