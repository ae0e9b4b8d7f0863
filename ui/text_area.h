#ifndef ZARNOVEL_UI_TEXT_AREA_H_
#define ZARNOVEL_UI_TEXT_AREA_H_

// The window's two text areas: serif text on cream in a size the user
// chooses, wrapped at words unless a run is too long for that, plain text on
// the clipboard, and files dropped on them handed to the window.

#include <QList>
#include <QPlainTextEdit>
#include <QString>
#include <QTextCursor>
#include <QTimer>

class QAction;
class QMimeData;

namespace zarnovel {

// The text size of both areas, in pixels.
inline constexpr int kDefaultTextSize = 15;
inline constexpr int kSmallestTextSize = 10;
inline constexpr int kLargestTextSize = 40;

// The local file that `data` carries, as a file manager drops it; empty when
// it carries none (dropped text is not a file).
QString DroppedFile(const QMimeData& data);

class TextArea : public QPlainTextEdit {
  Q_OBJECT

 public:
  TextArea(QWidget* parent, const QString& name, const QString& accessible_name, QColor color);

  // REQUIRES: kSmallestTextSize <= pixels <= kLargestTextSize.
  void SetTextSize(int pixels);

  // Replaces the whole text as one edit, which Ctrl+Z undoes where the area
  // keeps its edits, and puts the cursor at the start. Unlike setPlainText,
  // which selects the new text before the document announces it, nothing is
  // laid out before the wrap mode suits the new text.
  void ReplaceText(const QString& text);

  // The window's commands, shown below Qt's own in the context menu.
  void SetMenuActions(const QList<QAction*>& actions) { menu_actions_ = actions; }

 signals:
  // Ctrl+wheel: `steps` notches away from the user (positive) or towards.
  void zoomRequested(int steps);
  void fileDropped(const QString& path);

 protected:
  QMimeData* createMimeDataFromSelection() const override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void WrapAnywhereWhileRunsAreLong();
  // Wraps anywhere if `edit_holds_long_run` or another paragraph still holds
  // a long run, otherwise at words.
  void SuitWrapModeToRuns(bool edit_holds_long_run);
  // Lets the paragraph that holds the cursor, if long, keep its layout, and
  // the one it left drop it.
  void KeepLayoutOfCursorParagraph();

  QList<QAction*> menu_actions_;
  QList<QTextCursor> edited_;  // in the paragraphs typed into but not scanned
  QTimer rescan_;
  QTextCursor kept_;     // in the paragraph whose layout may be kept
  int wheel_angle_ = 0;  // left over from wheels that turn in fractions of a notch
};

}  // namespace zarnovel

#endif  // ZARNOVEL_UI_TEXT_AREA_H_
