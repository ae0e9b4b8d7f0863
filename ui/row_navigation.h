#ifndef ZARNOVEL_UI_ROW_NAVIGATION_H_
#define ZARNOVEL_UI_ROW_NAVIGATION_H_

// Moving through a text area's rows as they are shown: over paragraphs of
// Qt's own layout and paragraphs in pieces (PieceLayout) alike, where Qt's
// view would read a paragraph's own layout, which one in pieces lacks, or
// rebuild it whole for a key. Positions are the document's.

#include <QPointF>
#include <QTextBlock>
#include <optional>
#include <utility>

class QKeyEvent;
class QTextCursor;
class QTextDocument;

namespace zarnovel {

class PieceLayout;

// A row of the text: the paragraph and the row within it, from 0.
struct DisplayRow {
  QTextBlock paragraph;
  int row;
};

// What a key does to the cursor.
struct KeyMove {
  enum Kind {
    kMove,    // the cursor goes to `position`
    kSelect,  // the cursor goes to `position`, the anchor stays
    kDelete,  // the selection, or the text from the cursor to `position`, goes
  } kind;
  int position;
  int scrolled_rows;  // how far a page key scrolls the view with the cursor
};

class RowNavigation {
 public:
  // REQUIRES: `layout` lays out `document`; both outlive this.
  RowNavigation(QTextDocument& document, const PieceLayout& layout);

  // How many rows `paragraph` is shown in, laid out if it was not yet.
  int RowsIn(const QTextBlock& paragraph) const;
  DisplayRow RowOf(int position) const;
  // The row `rows` rows below `from` (above if negative), as far as the text goes.
  DisplayRow RowsAway(DisplayRow from, int rows) const;
  // The position in `row` nearest to `x`, in the paragraph's coordinates.
  int PositionInRow(const DisplayRow& row, qreal x) const;
  qreal CursorX(int position) const;
  // The position under `point`, where `first` is the first paragraph shown
  // and has its top left at `origin` (both in the viewport).
  int PositionAt(QTextBlock first, QPointF origin, QPointF point) const;
  // The start and end of the word that a double click at `position` selects.
  std::pair<int, int> WordAround(int position) const;

  // What `event` does with `cursor` if it is a move by rows (Up, Down, the
  // page keys, which keep the cursor's x from one such move to the next) or,
  // within a paragraph in pieces, a move or a deletion by characters, words
  // or to the row's ends; nullopt if Qt's view serves. `rows_on_page` is what
  // a page key moves; `editable` whether words may be deleted.
  std::optional<KeyMove> MoveFor(QKeyEvent* event, const QTextCursor& cursor, int rows_on_page,
                                 bool editable);
  // After an edit Up and Down start from the cursor's own x again.
  void ForgetColumn() { column_position_ = -1; }

 private:
  QTextDocument& document_;
  const PieceLayout& layout_;
  qreal column_x_ = -1;       // where Up and Down keep the cursor
  int column_position_ = -1;  // the position after the last such move
};

}  // namespace zarnovel

#endif  // ZARNOVEL_UI_ROW_NAVIGATION_H_
