#ifndef ZARNOVEL_UI_FORM1_H_
#define ZARNOVEL_UI_FORM1_H_

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "ui/text_file.h"
#include "ui/window_settings.h"
#include "ui/worksheet.h"

class QAction;
class QApplication;
class QFrame;
class QLabel;
class QPrinter;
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

// The program's one window: input area above, Konvert and the mode in the
// middle, the scrambled text below, a bar of commands across the top. Every
// control carries its role as its objectName. It opens at its designed size,
// or at the screen's available size where that is smaller, and grows.
class TForm1 : public QWidget {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;  // keeps the text size, the window's place and the settings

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
  void SetTabOrder();
  void TrackFocusFrame();
  void ApplySettings();
  void ShowInstructions();

  void Konvert();
  void Quit();
  void PasteInput();
  void CopyOutput();
  void ClearInput();
  void ForgetOpenedFile();
  void ClearOutput();
  void ChooseFileToOpen();
  void ChooseFileToSave();
  void SaveOutput(const QString& path);
  void ChooseWorksheetToPrint();
  void ChooseWorksheetPdf();
  void PrintWorksheet(const WorksheetSettings& settings);
  void SaveWorksheetPdf(const WorksheetSettings& settings, const QString& path);
  void ZoomBy(int steps);
  void ResetZoom();

  void ShowMessage(const QString& title, const QString& text);
  bool SaysOutputIsEmpty(const QString& title, const QString& nothing_to);
  void AskWorksheetSettings(const QString& title,
                            const std::function<void(const WorksheetSettings&)>& accepted);
  WorksheetText CurrentWorksheetText() const;
  const QString& OutputFile() const;
  LineEnding OutputEnding() const;
  void SetInputCue();
  void SetOutputCue();
  bool HasFocusFrame(const QWidget* control) const;

  CommandBar* commandBar;
  QLabel* inputLabel;
  QFrame* inputFrame;
  TextArea* inputArea;
  QPushButton* konvertButton;
  QLabel* outputLabel;
  QFrame* outputFrame;
  TextArea* outputArea;
  // The modes and the settings beside them, at any window size.
  SettingsPanel* settingsPanel;
  QLabel* statusLine;
  QStatusBar* statusBar;
  QLabel* fileStatus;  // the status bar's last panel
  QList<QAction*> menuActions;

  int textSize;
  WindowSettings keptSettings;  // as loaded at the start
  QString openedFile;           // empty while the input comes from no file
  LineEnding openedEnding = LineEnding::kLf;
  // What the output was converted from, so that the worksheet's solution,
  // its title and the file saved belong to the output even when another
  // text was opened or typed since; none while the output comes from no
  // Konvert (cleared, or typed in by hand).
  struct OutputSource {
    QString input;  // the input's text as converted
    QString file;   // the file it was opened from, or empty
    LineEnding ending;
  };
  std::optional<OutputSource> outputSource;
  // Made at the first print, and kept so that the next one starts with the
  // printer and paper the user chose.
  std::unique_ptr<QPrinter> printer;
  bool firstShow = true;
  bool iconSet = false;  // the window's icon waits for the first paint
};

}  // namespace zarnovel

#endif  // ZARNOVEL_UI_FORM1_H_
