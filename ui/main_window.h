#ifndef ZARNOVEL_UI_MAIN_WINDOW_H_
#define ZARNOVEL_UI_MAIN_WINDOW_H_

#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>

#include "ui/text_file.h"
#include "ui/window_settings.h"
#include "ui/worksheet_flow.h"

class QApplication;
class QFrame;
class QLabel;
class QMenuBar;
class QPushButton;
class QStatusBar;

namespace zarnovel {

class BackgroundTask;
class CommandBar;
class SettingsPanel;
class TextArea;

// Loads Qt's own German texts (context menus of the text areas, the file
// dialogs, the names of keys and the like), so that the toolkit speaks the
// same language as the window, and names keys as German keyboards label
// them ("Strg+Eingabe").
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
  // undoes, once it is read (on a thread of its own where that takes long,
  // "openTask"); on failure says why and leaves the input as it was.
  void OpenFile(const QString& path);

 protected:
  // Asks first where the input holds a text that was typed or pasted and
  // is in no file; the instructions and a file as opened close at once.
  void closeEvent(QCloseEvent* event) override;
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
  bool HoldsTextOfNoFile() const;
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
    LineEnding ending = LineEnding::kLf;
  };
  std::optional<OutputSource> output_source_;

  // Converts the text of `source` with the controls' settings on the
  // conversion task ("conversionTask"); the output shows it once it is done.
  void ConvertIntoOutput(const OutputSource& source);
  // After a setting changed: the output, where it comes from Konvert, is
  // converted again from its text, or the conversion under way starts anew.
  void FollowSettings();
  // Gives `command` the output: at once where it matches the controls;
  // after saying so, nothing while it is still being converted; where its
  // conversion with the controls' settings was cancelled, after asking
  // whether to convert it anew (then nothing) or to take it as it is.
  void WithOutputReady(const QString& title, const std::function<void()>& command);
  // The output comes from Konvert with settings the controls no longer show.
  bool OutputIsBehind() const;

  BackgroundTask* conversion_;
  BackgroundTask* opening_;
  OutputSource converting_;        // the text of the conversion under way
  QTimer follow_settings_;         // while the words to keep are typed
  unsigned settings_changes_ = 0;  // changes of a setting so far
  unsigned output_changes_ = 0;    // as many when the output's conversion started
  WorksheetFlow worksheet_flow_;
  bool first_show_ = true;
  bool icon_set_ = false;  // the window's icon waits for the first paint
};

}  // namespace zarnovel

#endif  // ZARNOVEL_UI_MAIN_WINDOW_H_
