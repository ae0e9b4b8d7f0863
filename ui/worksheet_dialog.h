#ifndef ZARNOVEL_UI_WORKSHEET_DIALOG_H_
#define ZARNOVEL_UI_WORKSHEET_DIALOG_H_

#include <QDialog>

#include "ui/worksheet.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

namespace zarnovel {

// Asks for a worksheet's settings before it is printed or written as a PDF:
// its title, text size, line spacing and whether the solution is appended.
// Each starts at its default; the title at the name of the opened file
// without its extension ("Brief" for ".../Brief.txt"), or empty when
// `opened_file` is.
class WorksheetDialog : public QDialog {
  Q_OBJECT

 public:
  explicit WorksheetDialog(const QString& opened_file, QWidget* parent = nullptr);

  // The settings as the dialog shows them.
  WorksheetSettings settings() const;

 private:
  QLineEdit* title_;
  QSpinBox* text_size_;
  QComboBox* line_spacing_;
  QCheckBox* with_solution_;
};

}  // namespace zarnovel

#endif  // ZARNOVEL_UI_WORKSHEET_DIALOG_H_
