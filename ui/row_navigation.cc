/*
 * Turns positions, points and key events into rows and positions of the text. For a paragraph in
 * pieces the answers come from PieceLayout, otherwise from the paragraph's QTextLayout, whose
 * lines can be read only once blockBoundingRect has laid it out. A vertical key in MoveFor chains
 * the other methods: RowOf finds the row, RowsAway steps from it, and PositionInRow turns the row
 * reached and the kept x back into a position. Neither text nor cursor is changed here: MoveFor
 * returns a KeyMove for the caller to apply and itself changes only the kept column.
 */
#include "ui/row_navigation.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <functional>

#include "ui/piece_layout.h"

namespace zarnovel {
namespace {

// A double click looks for the word in this many characters on either side.
constexpr int kWordWindow = 1000;

}  // namespace

RowNavigation::RowNavigation(QTextDocument& document, const PieceLayout& layout)
    : document_(document), layout_(layout) {}

// Also called for its side effect of laying the paragraph out before its lines are read. A
// paragraph without lines counts as one row, so a last row of `RowsIn() - 1` is never negative.
int RowNavigation::RowsIn(const QTextBlock& paragraph) const {
  if (layout_.InPieces(paragraph)) return layout_.RowCount(paragraph);
  layout_.blockBoundingRect(paragraph);  // lays it out
  return qMax(1, paragraph.layout()->lineCount());
}

DisplayRow RowNavigation::RowOf(int position) const {
  const QTextBlock paragraph = document_.findBlock(position);
  const int in_paragraph = position - paragraph.position();
  if (layout_.InPieces(paragraph)) return {paragraph, layout_.RowOf(paragraph, in_paragraph)};
  const int rows = RowsIn(paragraph);
  const QTextLine line = paragraph.layout()->lineForTextPosition(in_paragraph);
  // A position that no line holds is taken to be in the last row.
  return {paragraph, line.isValid() ? line.lineNumber() : rows - 1};
}

// Example: 4 rows down from row 1 of a 3-row paragraph. One row lies below, so 2 of the 4 are used
// up by reaching row 0 of the next paragraph, and the remaining 2 lead to its row 2 if it has that
// many.
DisplayRow RowNavigation::RowsAway(DisplayRow from, int rows) const {
  DisplayRow at = from;
  while (rows > 0) {
    const int below = RowsIn(at.paragraph) - 1 - at.row;
    // In the document's last paragraph the move stops at the last row instead of failing.
    if (rows <= below || !at.paragraph.next().isValid()) {
      at.row += qMin(rows, below);
      return at;
    }
    rows -= below + 1;
    at = {at.paragraph.next(), 0};
  }
  while (rows < 0) {
    if (-rows <= at.row || !at.paragraph.previous().isValid()) {
      at.row = qMax(0, at.row + rows);
      return at;
    }
    // Leaving upwards costs the rows above plus the step onto the previous paragraph's last row:
    // -3 from row 1 leaves -1 there, so row 3 of 4 becomes row 2.
    rows += at.row + 1;
    at.paragraph = at.paragraph.previous();
    at.row = RowsIn(at.paragraph) - 1;
  }
  return at;
}

int RowNavigation::PositionInRow(const DisplayRow& row, qreal x) const {
  if (layout_.InPieces(row.paragraph)) {
    return row.paragraph.position() + layout_.PositionInRow(row.paragraph, row.row, x);
  }
  RowsIn(row.paragraph);
  const QTextLine line = row.paragraph.layout()->lineAt(row.row);
  // The one row counted for a paragraph without lines has no QTextLine; its position is the
  // paragraph's start.
  return row.paragraph.position() + (line.isValid() ? line.xToCursor(x) : 0);
}

qreal RowNavigation::CursorX(int position) const {
  const QTextBlock paragraph = document_.findBlock(position);
  const int in_paragraph = position - paragraph.position();
  if (layout_.InPieces(paragraph)) return layout_.CursorRect(paragraph, in_paragraph, 1).x();
  RowsIn(paragraph);
  const QTextLine line = paragraph.layout()->lineForTextPosition(in_paragraph);
  return line.isValid() ? line.cursorToX(in_paragraph) : 0;
}

int RowNavigation::PositionAt(QTextBlock first, QPointF origin, QPointF point) const {
  QTextBlock paragraph = first;
  // `origin` moves down with the paragraph. A point exactly on a bottom edge belongs to the next
  // paragraph, and one below the text stays with the last. Asking for the rect also lays the
  // paragraph out, which the loop over its lines below relies on.
  for (QRectF rect = layout_.blockBoundingRect(paragraph);
       point.y() >= origin.y() + rect.height() && paragraph.next().isValid();
       rect = layout_.blockBoundingRect(paragraph)) {
    origin.ry() += rect.height();
    paragraph = paragraph.next();
  }
  const QPointF inside = point - origin;
  if (layout_.InPieces(paragraph)) {
    return paragraph.position() + layout_.PositionAt(paragraph, inside);
  }
  // As Qt's view finds the position in a paragraph of its own layout.
  const QTextLayout& rows = *paragraph.layout();
  // A point above the first line gives 0, one below the last line that line's end, and one between
  // two lines the end of the upper or the start of the lower, whichever is smaller.
  int at = 0;
  for (int i = 0; i < rows.lineCount(); ++i) {
    const QTextLine line = rows.lineAt(i);
    const QRectF rect = line.naturalTextRect();
    if (rect.top() > inside.y()) {
      at = qMin(at, line.textStart());
    } else if (rect.bottom() <= inside.y()) {
      at = qMax(at, line.textStart() + line.textLength());
    } else {
      at = line.xToCursor(inside.x());
      break;
    }
  }
  return paragraph.position() + at;
}

std::optional<KeyMove> RowNavigation::MoveFor(QKeyEvent* event, const QTextCursor& cursor,
                                              int rows_on_page, bool editable) {
  const int position = cursor.position();
  const QTextBlock paragraph = cursor.block();
  const int in_paragraph = position - paragraph.position();

  // Up, Down and the page keys, over paragraphs of any kind, keeping the
  // cursor's x from one such move to the next.
  struct Vertical {
    QKeySequence::StandardKey key;
    int rows;
    bool select;
  };
  const Vertical verticals[] = {
      {QKeySequence::MoveToNextLine, 1, false},
      {QKeySequence::MoveToPreviousLine, -1, false},
      {QKeySequence::SelectNextLine, 1, true},
      {QKeySequence::SelectPreviousLine, -1, true},
      {QKeySequence::MoveToNextPage, rows_on_page, false},
      {QKeySequence::MoveToPreviousPage, -rows_on_page, false},
      {QKeySequence::SelectNextPage, rows_on_page, true},
      {QKeySequence::SelectPreviousPage, -rows_on_page, true},
  };
  for (const Vertical& vertical : verticals) {
    if (event != vertical.key) continue;
    // The kept x holds only while the cursor is still where the last vertical move left it. Going
    // down from x 300 through a row that ends at 120 keeps 300, so the next longer row is entered
    // near 300 again.
    const qreal x = column_position_ == position ? column_x_ : CursorX(position);
    const int to = PositionInRow(RowsAway(RowOf(position), vertical.rows), x);
    column_x_ = x;
    column_position_ = to;
    return KeyMove{vertical.select ? KeyMove::kSelect : KeyMove::kMove, to,
                   qAbs(vertical.rows) > 1 ? vertical.rows : 0};
  }
  if (!layout_.InPieces(paragraph)) return std::nullopt;

  // Home, End, Left, Right and the word keys within a paragraph in pieces,
  // whose own layout Qt would otherwise rebuild whole for them.
  const auto row_end = [&](bool end) {
    const int row = layout_.RowOf(paragraph, in_paragraph);
    return paragraph.position() +
           (end ? layout_.RowEnd(paragraph, row) : layout_.RowStart(paragraph, row));
  };
  // `length()` counts the paragraph separator, so "abc" has length 4 and its end is 3. From there
  // a step forward, even by words, only crosses the separator, and it stops at the document's last
  // cursor position; backwards it mirrors this at the paragraph's start and stops at 0.
  const auto step = [&](bool forward, QTextLayout::CursorMode mode) {
    if (forward) {
      return in_paragraph == paragraph.length() - 1
                 ? qMin(position + 1, document_.characterCount() - 1)
                 : paragraph.position() + layout_.NextPosition(paragraph, in_paragraph, mode);
    }
    return in_paragraph == 0
               ? qMax(position - 1, 0)
               : paragraph.position() + layout_.PreviousPosition(paragraph, in_paragraph, mode);
  };
  struct Within {
    QKeySequence::StandardKey key;
    bool select;
    // A function rather than a value, so that only the entry whose key matches asks the layout for
    // its target.
    std::function<int()> target;
  };
  const Within withins[] = {
      {QKeySequence::MoveToStartOfLine, false, [&] { return row_end(false); }},
      {QKeySequence::MoveToEndOfLine, false, [&] { return row_end(true); }},
      {QKeySequence::SelectStartOfLine, true, [&] { return row_end(false); }},
      {QKeySequence::SelectEndOfLine, true, [&] { return row_end(true); }},
      {QKeySequence::MoveToNextChar, false,
       [&] {
         // Without Shift, a selection collapses to its end on the key's side and no step is taken.
         return cursor.hasSelection() ? cursor.selectionEnd()
                                      : step(true, QTextLayout::SkipCharacters);
       }},
      {QKeySequence::MoveToPreviousChar, false,
       [&] {
         return cursor.hasSelection() ? cursor.selectionStart()
                                      : step(false, QTextLayout::SkipCharacters);
       }},
      {QKeySequence::SelectNextChar, true, [&] { return step(true, QTextLayout::SkipCharacters); }},
      {QKeySequence::SelectPreviousChar, true,
       [&] { return step(false, QTextLayout::SkipCharacters); }},
      {QKeySequence::MoveToNextWord, false, [&] { return step(true, QTextLayout::SkipWords); }},
      {QKeySequence::MoveToPreviousWord, false,
       [&] { return step(false, QTextLayout::SkipWords); }},
      {QKeySequence::SelectNextWord, true, [&] { return step(true, QTextLayout::SkipWords); }},
      {QKeySequence::SelectPreviousWord, true, [&] { return step(false, QTextLayout::SkipWords); }},
  };
  for (const Within& within : withins) {
    if (event != within.key) continue;
    return KeyMove{within.select ? KeyMove::kSelect : KeyMove::kMove, within.target(), 0};
  }
  if (editable &&
      (event == QKeySequence::DeleteStartOfWord || event == QKeySequence::DeleteEndOfWord)) {
    return KeyMove{KeyMove::kDelete,
                   step(event == QKeySequence::DeleteEndOfWord, QTextLayout::SkipWords), 0};
  }
  return std::nullopt;
}

// QTextCursor finds the word by the character attributes of the whole
// paragraph, which Qt builds anew after every edit (30 ms for 1 MB); the same
// cursor in a document of the text around the position finds the same word,
// unless the word reaches the end of that text.
std::pair<int, int> RowNavigation::WordAround(int position) const {
  const QTextBlock paragraph = document_.findBlock(position);
  const int start = paragraph.position();
  const int length = paragraph.length() - 1;
  const int in_paragraph = position - start;
  // Example: in a paragraph starting at 500, position 5500 is 5000 within it, so the copy holds
  // 4000 to 6000 and the cursor stands at 1000 there. A word at 995 to 1003 of the copy is 5495 to
  // 5503 in the document.
  const int from = qMax(0, in_paragraph - kWordWindow);
  const int to = qMin(length, in_paragraph + kWordWindow);
  QTextDocument around;
  around.setPlainText(paragraph.text().mid(from, to - from));
  QTextCursor word(&around);
  word.setPosition(in_paragraph - from);
  word.select(QTextCursor::WordUnderCursor);
  // A word touching a cut edge of the copy may go on beyond it, so the document's own cursor
  // decides. An edge that is the paragraph's real start or end cuts nothing, and the copy's answer
  // stands.
  if ((word.selectionStart() == 0 && from > 0) ||
      (word.selectionEnd() == to - from && to < length)) {
    word = QTextCursor(&document_);
    word.setPosition(position);
    word.select(QTextCursor::WordUnderCursor);
    return {word.selectionStart(), word.selectionEnd()};
  }
  return {start + from + word.selectionStart(), start + from + word.selectionEnd()};
}

}  // namespace zarnovel
