#ifndef ZARNOVEL_UI_TEXT_AREA_H_
#define ZARNOVEL_UI_TEXT_AREA_H_

// The window's two text areas: serif text on cream in a size the user
// chooses, wrapped at words unless a run is too long for that, plain text on
// the clipboard, and files dropped on them handed to the window. A paragraph
// too long to lay out again on every key is laid out in pieces (PieceLayout);
// while the text holds one, the area paints it, hit-tests and moves the
// cursor by its rows (RowNavigation) and types into it (PieceTyping), where
// Qt's view would read the paragraph's own layout.

#include <QList>
#include <QPlainTextEdit>
#include <QString>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>

#include "ui/row_navigation.h"

class QAction;
class QMimeData;

namespace zarnovel {

class PieceLayout;
class PieceTyping;

// A text of this many characters takes about a quarter of a second to show.
inline constexpr qsizetype kLongTextToShow = 6 * 1024 * 1024;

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
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void UsePieceLayout();
  // The top left of the first visible paragraph in the viewport.
  QPointF Origin() const;
  // The position under `point` of the viewport.
  int PositionAt(QPointF point) const;
  // Moves the cursor as the key asks if it is a move by rows or within a
  // paragraph in pieces, and moves `top`, the scroll bar's value to show,
  // with a page; false if Qt's own handling serves.
  bool MoveByRows(QKeyEvent* event, int& top);
  void MoveCursor(int position, bool select);
  // Types the key within a paragraph in pieces (PieceTyping); false if Qt's
  // own handling serves.
  bool EditInPieces(QKeyEvent* event);
  // Takes a drag of a file, refuses one of text while a paragraph is in
  // pieces; true if Qt's own handling serves.
  bool LeavesDragToQt(QDragMoveEvent* event) const;
  // Scrolls back to `top`, the scroll bar's value before an event that Qt's
  // view may have scrolled without seeing the rows of a paragraph in pieces,
  // and then as little as shows the cursor.
  void ShowCursorFrom(int top);
  // The rows that fit in the viewport.
  int RowsOnPage() const;
  // Qt's view sizes its scroll bar by the rows of the last paragraphs' own
  // layouts, which a paragraph in pieces lacks: a page of none, which the
  // wheel cannot scroll, and a range past the end.
  void SuitScrollBarToRows();

  void WrapAnywhereWhileRunsAreLong();
  // Wraps anywhere if `edit_holds_long_run` or another paragraph still holds
  // a long run, otherwise at words.
  void SuitWrapModeToRuns(bool edit_holds_long_run);

  PieceLayout* layout_;  // owned by the document
  RowNavigation navigation_;
  PieceTyping* typing_ = nullptr;
  QList<QAction*> menu_actions_;
  QList<QTextCursor> edited_;  // in the paragraphs typed into but not scanned
  QTimer rescan_;
  bool selecting_ = false;      // the left button is down on the text
  bool pages_by_step_ = false;  // Qt's view no longer pages the scroll bar
  int wheel_angle_ = 0;         // left over from wheels that turn in fractions of a notch
};

}  // namespace zarnovel

#endif  // ZARNOVEL_UI_TEXT_AREA_H_
