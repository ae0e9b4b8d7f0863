#ifndef ZARNOVEL_UI_TEXT_AREA_H_
#define ZARNOVEL_UI_TEXT_AREA_H_

// The window's two text areas: serif text on cream in a size the user
// chooses, wrapped at words unless a run is too long for that, plain text on
// the clipboard, and files dropped on them handed to the window. A paragraph
// too long to lay out again on every key is laid out in pieces (PieceLayout);
// while the text holds one, the area paints, hit-tests and moves the cursor
// by rows itself, where Qt's view would read the paragraph's own layout.

#include <QElapsedTimer>
#include <QList>
#include <QPlainTextEdit>
#include <QString>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <utility>
#include <vector>

class QAction;
class QMimeData;

namespace zarnovel {

class PieceLayout;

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
  // A row of the text: the paragraph and the row within it.
  struct Row {
    QTextBlock paragraph;
    int row;
  };

  void UsePieceLayout();
  // The top left of the first visible paragraph in the viewport.
  QPointF Origin() const;
  // How many rows `paragraph` is shown in, laid out if it was not yet.
  int RowsIn(const QTextBlock& paragraph) const;
  Row RowOf(int position) const;
  // The row `rows` rows below `from` (above if negative), as far as the text goes.
  Row RowsAway(Row from, int rows) const;
  int PositionInRow(const Row& row, qreal x) const;
  qreal CursorX(int position) const;
  // The position under `point` of the viewport.
  int PositionAt(QPointF point) const;
  // Moves the cursor as the key asks if it is a move by rows or within a
  // paragraph in pieces, and moves `top`, the scroll bar's value to show,
  // with a page; false if Qt's own handling serves.
  bool MoveByRows(QKeyEvent* event, int& top);
  void MoveCursor(int position, bool select);
  // Types the key's text, or deletes a character with Backspace or Delete,
  // within a paragraph in pieces without a selection; false if Qt's own
  // handling serves.
  bool EditInPieces(QKeyEvent* event);
  // Takes a drag of a file, refuses one of text while a paragraph is in
  // pieces; true if Qt's own handling serves.
  bool LeavesDragToQt(QDragMoveEvent* event) const;
  // The start and end of the word that a double click at `position` selects.
  std::pair<int, int> WordAround(int position) const;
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

  // Follows every edit of the document, for the steps of undo.
  void NoteEdit(int from, int removed, int added);
  // Follows an edit in the runs of text that lie in one piece in the
  // document's store, where Qt appends what is inserted: what an edit
  // inserts is one run.
  void KeepRuns(int from, int removed, int added);
  // Whether the characters at `position` and after it lie next to each other
  // in the store, as Qt's undo requires to merge two deletions.
  bool StoredTogether(int position) const;

  void WrapAnywhereWhileRunsAreLong();
  // Wraps anywhere if `edit_holds_long_run` or another paragraph still holds
  // a long run, otherwise at words.
  void SuitWrapModeToRuns(bool edit_holds_long_run);

  // The last edit, for the steps of undo: Qt merges a typed character with an
  // insertion that ends where it is typed, and a deleted one with characters
  // deleted there just before, where they lay next to each other.
  struct Typing {
    enum Kind { kNone, kInserted, kRemoved } kind = kNone;
    int position = -1;  // where the edit left the cursor
    int undo_steps = 0;
    bool joins_left = false;   // a Backspace here would merge with it
    bool joins_right = false;  // a Delete here would
  };

  struct Run {
    int start;
    int end;
  };

  QList<QAction*> menu_actions_;
  Typing typing_;
  QTextCursor backspace_from_;  // where a Backspace after the last edit starts
  std::vector<Run> runs_;       // in order, apart
  int undo_steps_seen_ = 0;     // after the last edit
  bool step_added_ = false;     // since the last edit
  bool editing_ = false;        // EditInPieces is changing the text
  bool extends_run_ = false;    // and types onto the run before the cursor
  QElapsedTimer typed_;         // since EditInPieces made the last edit
  QList<QTextCursor> edited_;   // in the paragraphs typed into but not scanned
  QTimer rescan_;
  PieceLayout* layout_ = nullptr;  // owned by the document
  qreal row_x_ = -1;               // where Up and Down keep the cursor
  int row_x_position_ = -1;        // the position after the last such move
  bool selecting_ = false;         // the left button is down on the text
  bool pages_by_step_ = false;     // Qt's view no longer pages the scroll bar
  int wheel_angle_ = 0;            // left over from wheels that turn in fractions of a notch
};

}  // namespace zarnovel

#endif  // ZARNOVEL_UI_TEXT_AREA_H_
