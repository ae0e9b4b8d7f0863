#ifndef ZARNOVEL_UI_FORM1_H_
#define ZARNOVEL_UI_FORM1_H_

#include <QSize>
#include <QWidget>

class QApplication;
class QFrame;
class QHeaderView;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;

namespace zarnovel {

// Loads Qt's own German texts (context menus of the text areas and the like),
// so that the toolkit speaks the same language as the window.
void InstallGermanToolkitTexts(QApplication& application);

// The program's one window: input area above, Konvert and the mode in the
// middle, the scrambled text below, a bar of six commands across the top.
// Every control carries its name as its objectName.
class TForm1 : public QWidget {
  Q_OBJECT

 public:
  // The client area, in pixels at 96 dpi; the window does not resize.
  static constexpr QSize kClientSize{901, 692};

  explicit TForm1(QWidget* parent = nullptr);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private slots:
  void ButtonKonvertClick();
  void HeaderControl1SectionClick(int logical_index);

 private:
  void CreateCommandBar();
  void CreateTextAreas();
  void CreateKonvertButton();
  void CreateModeButtons();
  void CreateStatusBar();
  void SetTabOrder();
  void CreateShortcuts();
  void TrackFocusFrame();
  void PlaceOnScreen();
  bool HasFocusFrame(const QWidget* control) const;

  void FormCreate();
  void FormShow();
  void MemoSourceEnter();
  void MemoDestinationEnter();
  void ShowInstructions();

  void SetInputCue();
  void SetOutputCue();

  QPushButton* ButtonKonvert;
  QLabel* Label1;
  QLabel* Label7;
  QLabel* Label8;
  QRadioButton* RBcontr;
  QRadioButton* RBuncont;
  QHeaderView* HeaderControl1;
  QStatusBar* StatusBar1;
  QFrame* PanelDestination;
  QPlainTextEdit* MemoDestination;
  QFrame* PanelSource;
  QPlainTextEdit* MemoSource;

  bool FirstShow = false;
};

}  // namespace zarnovel

#endif  // ZARNOVEL_UI_FORM1_H_
