/*
 * Leads from a converted text to a printed or saved worksheet through two dialogs in a row, each
 * opened without blocking. Print and SavePdf first turn away an empty output, then copy the texts
 * and options into a WorksheetText and hand a callback to AskWorksheetSettings. That callback
 * opens the second dialog, whose own callback does the painting or writing. Since the callers have
 * long returned by then, the callbacks carry their data by value; only the flow itself is reached
 * through `this` and must still exist when they run.
 */
#include "ui/worksheet_flow.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QScopeGuard>
#include <functional>

#include "ui/save_flow.h"
#include "ui/window_message.h"
#include "ui/worksheet_dialog.h"

namespace zarnovel {
namespace {

// A text's worksheet paragraphs: the empty one after a final line break is
// no line (as for Konvert), and no empty line of its own on the sheet.
QString WorksheetParagraphs(QString text) {
  // Just one break goes: "a\n\n" becomes "a\n", which still ends in an empty paragraph.
  if (text.endsWith(u'\n')) text.chop(1);
  return text;
}

void AskWorksheetSettings(QWidget& window, const QString& source_file, const QString& title,
                          const std::function<void(const WorksheetSettings&)>& accepted) {
  auto* dialog = new WorksheetDialog(source_file, &window);
  dialog->setObjectName(QStringLiteral("worksheetDialog"));
  dialog->setWindowTitle(title);
  // The dialog deletes itself once closed, but only through the event loop, so the handler of
  // accepted below can still read its settings.
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  QObject::connect(dialog, &QDialog::accepted, &window,
                   [dialog, accepted] { accepted(dialog->settings()); });
  dialog->open();
}

}  // namespace

WorksheetFlow::WorksheetFlow(QWidget& window) : window_(window) {}

// Defined here because destroying the unique_ptr needs the complete QPrinter, which the header
// only declares.
WorksheetFlow::~WorksheetFlow() = default;

void WorksheetFlow::Print(const QString& source_file, const QString& output,
                          const QString& solution, const ConversionOptions& options) {
  const QString title = QStringLiteral("Arbeitsblatt drucken");
  if (SaysOutputIsEmpty(window_, output, title, QStringLiteral("drucken"))) return;
  const WorksheetText text{WorksheetParagraphs(output), WorksheetParagraphs(solution), options};
  AskWorksheetSettings(
      window_, source_file, title, [this, title, text](const WorksheetSettings& settings) {
        // The print dialog changes this printer in place, so the painting below finds the chosen
        // printer and paper in it.
        if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        auto* dialog = new QPrintDialog(printer_.get(), &window_);
        dialog->setObjectName(QStringLiteral("printDialog"));
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        // `settings` refers to a value that ends with the outer callback, so it is captured as a
        // copy.
        QObject::connect(dialog, &QDialog::accepted, &window_, [this, title, text, settings] {
          // Override cursors stack, so each one set needs its restore; the guard sees to that
          // however the callback is left.
          QApplication::setOverrideCursor(Qt::WaitCursor);
          const auto restore_cursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
          printer_->setDocName(settings.title.isEmpty() ? QStringLiteral("Arbeitsblatt")
                                                        : settings.title);
          if (auto failure = PaintWorksheet(*printer_, settings, text)) {
            ShowMessage(window_, title, *failure);
          }
        });
        dialog->open();
      });
}

void WorksheetFlow::SavePdf(const QString& source_file, const QString& output,
                            const QString& solution, const ConversionOptions& options) {
  const QString title = QStringLiteral("Arbeitsblatt als PDF");
  if (SaysOutputIsEmpty(window_, output, title, QStringLiteral("drucken"))) return;
  const WorksheetText text{WorksheetParagraphs(output), WorksheetParagraphs(solution), options};
  AskWorksheetSettings(
      window_, source_file, title,
      [this, source_file, title, text](const WorksheetSettings& settings) {
        // Nothing is written until a path has been chosen; cancelling either dialog ends the flow
        // without a file.
        AskWhereToSave(
            window_, "pdfDialog", title,
            ProposedPath(source_file, QStringLiteral(".pdf"), QStringLiteral("Arbeitsblatt.pdf")),
            QStringLiteral("PDF-Dateien (*.pdf);;Alle Dateien (*)"), QStringLiteral("pdf"),
            [this, title, text, settings](const QString& path) {
              QApplication::setOverrideCursor(Qt::WaitCursor);
              const auto restore_cursor =
                  qScopeGuard([] { QApplication::restoreOverrideCursor(); });
              if (auto failure = WriteWorksheetPdf(path, settings, text)) {
                ShowMessage(window_, title, *failure);
              }
            });
      });
}

}  // namespace zarnovel
