#ifndef ZARNOVEL_UI_WORKSHEET_FLOW_H_
#define ZARNOVEL_UI_WORKSHEET_FLOW_H_

// Arbeitsblatt drucken and Arbeitsblatt als PDF: the worksheet's settings
// asked for, then Qt's print dialog or where to save the PDF, then the sheet
// painted.

#include <QString>
#include <memory>

#include "ui/worksheet.h"

class QPrinter;
class QWidget;

namespace zarnovel {

class WorksheetFlow {
 public:
  // REQUIRES: `window` outlives this.
  explicit WorksheetFlow(QWidget& window);
  ~WorksheetFlow();

  // The worksheet of `output` with `solution`, the text it was converted
  // from (each "\n" between paragraphs, a final one no paragraph of its
  // own), and `options`, with which levels and variants convert it anew. Each says so when `output`
  // is empty; otherwise asks for the settings (WorksheetDialog, objectName "worksheetDialog", its
  // title proposed from `source_file`, the file the output was converted from, or empty), then
  // prints through Qt's print dialog ("printDialog"), or saves where the user chooses
  // ("pdfDialog"), proposing "<name>.pdf" beside `source_file`. A failure is told in a message of
  // the window. Neither blocks the caller.
  void Print(const QString& source_file, const QString& output, const QString& solution,
             const ConversionOptions& options);
  void SavePdf(const QString& source_file, const QString& output, const QString& solution,
               const ConversionOptions& options);

 private:
  QWidget& window_;
  // Made at the first print, and kept so that the next one starts with the
  // printer and paper the user chose.
  std::unique_ptr<QPrinter> printer_;
};

}  // namespace zarnovel

#endif  // ZARNOVEL_UI_WORKSHEET_FLOW_H_
