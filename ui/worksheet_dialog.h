#ifndef ZARNOVEL_UI_WORKSHEET_DIALOG_H_
#define ZARNOVEL_UI_WORKSHEET_DIALOG_H_

#include <QDialog>

#include "ui/worksheet.h"

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace zarnovel {

// The worksheet's settings as the dialog last had them when it was
// accepted, kept in the window's settings file; the title and the task are
// not kept, and a value out of range or none gives the default.
WorksheetSettings LoadWorksheetSettings();
void SaveWorksheetSettings(const WorksheetSettings& settings);

// Asks for a worksheet's settings before it is printed or written as a PDF:
// title, task, the name line, font, text size, line spacing, wider spacing,
// the exercise, levels, variants and how the solution marks the scrambled
// words or that there is none. Each starts as LoadWorksheetSettings has it;
// the title at the name of the opened file without its extension ("Brief"
// for ".../Brief.txt"), or empty when `opened_file` is; the task at the one
// proposed for the exercise, following the exercise until it is edited. A
// font that is not installed is marked so in the list; chosen, the dialog
// names the package that brings it and cannot be accepted until another is
// chosen. Accepting keeps the settings for the next time.
class WorksheetDialog : public QDialog {
  Q_OBJECT

 public:
  explicit WorksheetDialog(const QString& opened_file, QWidget* parent = nullptr);

  // The settings as the dialog shows them.
  WorksheetSettings settings() const;

  void accept() override;

 private:
  void ExerciseChosen();
  void FontChosen();

  QLineEdit* title_;
  QLineEdit* task_;
  QCheckBox* name_line_;
  QComboBox* font_;
  QLabel* font_missing_;
  QSpinBox* text_size_;
  QComboBox* line_spacing_;
  QCheckBox* wide_spacing_;
  QComboBox* exercise_;
  QSpinBox* levels_;
  QSpinBox* variants_;
  QComboBox* solution_;
  QDialogButtonBox* buttons_;
  QString proposed_task_;  // the task as last proposed
};

}  // namespace zarnovel

#endif  // ZARNOVEL_UI_WORKSHEET_DIALOG_H_
