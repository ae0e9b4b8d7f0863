#ifndef ZARNOVEL_UI_MAIN_WINDOW_H_
#define ZARNOVEL_UI_MAIN_WINDOW_H_

#include <QList>
#include <QString>
#include <QWidget>
#include <optional>

#include "ui/text_file.h"
#include "ui/window_settings.h"
#include "ui/worksheet_flow.h"

class QAction;
class QApplication;
class QFrame;
class QLabel;
class QMenuBar;
class QPushButton;
class QStatusBar;

namespace zarnovel {

class CommandBar;
class SettingsPanel;
class TextArea;

// Loads Qt's own German texts (context menus of the text areas, the file
// dialogs and the like), so that the toolkit speaks the same language as the
// window.
void InstallGermanToolkitTexts(QApplication& application);

// The program's one window: a menu bar, and below it the window as it is
// designed: input area above, Konvert and the mode in the middle, the
// scrambled text below, a bar of commands across the top. Every control
// carries its role as its objectName. It opens at its designed size (grown
// by the menu bar's height), or at the screen's available size where that
// is smaller, and grows.
class MainWindow : public QWidget {
  Q_OBJECT

 public:
  explicit MainWindow(QWidget* parent = nullptr);
  ~MainWindow() override;  // keeps the text size, the window's place and the settings

  // Replaces the input by the text of `path`, as one edit that Ctrl+Z
  // undoes; on failure says why and leaves the input as it was.
  void OpenFile(const QString& path);

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void CreateControls();
  void CreateActions();
  void ApplyLayout();
  int MenuBarHeight() const;
  void SetTabOrder();
  void TrackFocusFrame();
  void ApplySettings();
  void ShowInstructions();
  void ShowAbout();

  void Konvert();
  void Quit();
  void PasteInput();
  void CopyOutput();
  void ClearInput();
  void ForgetOpenedFile();
  void ClearOutput();
  void ChooseFileToOpen();
  void ChooseFileToSave();
  void ChooseWorksheetToPrint();
  void ChooseWorksheetPdf();
  void ZoomBy(int steps);
  void ResetZoom();

  // The text the output was converted from, or the input while the output
  // comes from no Konvert.
  QString OutputSourceText() const;
  // The conversion's settings as the controls show them.
  ConversionOptions CurrentOptions() const;
  const QString& OutputFile() const;
  LineEnding OutputEnding() const;
  void SetInputCue();
  void SetOutputCue();
  bool HasFocusFrame(const QWidget* control) const;

  QMenuBar* menu_bar_;
  CommandBar* command_bar_;
  QLabel* input_label_;
  QFrame* input_frame_;
  TextArea* input_area_;
  QPushButton* konvert_button_;
  QLabel* output_label_;
  QFrame* output_frame_;
  TextArea* output_area_;
  // The modes and the settings beside them, at any window size.
  SettingsPanel* settings_panel_;
  QLabel* status_line_;
  QStatusBar* status_bar_;
  QLabel* file_status_;  // the status bar's last panel
  QList<QAction*> area_menu_actions_;

  int text_size_;
  WindowSettings kept_settings_;  // as loaded at the start
  QString opened_file_;           // empty while the input comes from no file
  LineEnding opened_ending_ = LineEnding::kLf;
  // What the output was converted from, so that the worksheet's solution,
  // its title and the file saved belong to the output even when another
  // text was opened or typed since; none while the output comes from no
  // Konvert (cleared, or typed in by hand).
  struct OutputSource {
    QString input;  // the input's text as converted
    QString file;   // the file it was opened from, or empty
    LineEnding ending;
  };
  std::optional<OutputSource> output_source_;
  WorksheetFlow worksheet_flow_;
  bool first_show_ = true;
  bool icon_set_ = false;  // the window's icon waits for the first paint
};

}  // namespace zarnovel

#endif  // ZARNOVEL_UI_MAIN_WINDOW_H_
