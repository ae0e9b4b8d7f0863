#ifndef ZARNOVEL_UI_PIECE_LAYOUT_H_
#define ZARNOVEL_UI_PIECE_LAYOUT_H_

// The text areas' document layout. Qt lays out a paragraph as one
// QTextLayout and lays all of it out again after every edit: a key typed into
// a paragraph of a megabyte costs a tenth of a second. This layout lays out a
// paragraph longer than kLongestParagraphInOnePiece in pieces of a few
// thousand characters, cut where a row may break, each a QTextLayout of its
// own over the same text; an edit lays out again only the pieces it touches.
// The paragraph stays one paragraph of the document, so its text, the
// clipboard and undo are untouched. Shorter paragraphs take Qt's own path.
//
// A paragraph in pieces has no rows in its own QTextLayout, which Qt's view
// reads to paint, to hit-test and to move the cursor; the view that shows the
// document (TextArea) asks this layout for those instead. Its bounding
// rectangle has no width, which tells Qt's view that it cannot scroll to a
// position in it by itself. Positions below are relative to the paragraph;
// points and rectangles are in its own coordinates, as blockBoundingRect.

#include <QList>
#include <QPlainTextDocumentLayout>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QTextLayout>
#include <vector>

class QPainter;
class QTextBlock;

namespace zarnovel {

inline constexpr int kLongestParagraphInOnePiece = 10000;

class PieceLayout : public QPlainTextDocumentLayout {
  Q_OBJECT

 public:
  explicit PieceLayout(QTextDocument* document);
  ~PieceLayout() override;

  // True while some paragraph of the document is laid out in pieces.
  bool HasPieces() const { return !laid_out_.isEmpty(); }
  bool InPieces(const QTextBlock& paragraph) const;

  // REQUIRES for the rest: InPieces(paragraph); rows count from 0 at its top,
  // 0 <= row < RowCount(paragraph), 0 <= position < paragraph.length().
  int RowCount(const QTextBlock& paragraph) const;
  // Where the pieces start, the first at 0: each a row's start.
  std::vector<int> PieceStarts(const QTextBlock& paragraph) const;
  int RowOf(const QTextBlock& paragraph, int position) const;
  QRectF RowRect(const QTextBlock& paragraph, int row) const;
  int RowStart(const QTextBlock& paragraph, int row) const;
  // The last position of the row that the cursor can take without moving to
  // the next row: before its trailing blank, or the paragraph's end.
  int RowEnd(const QTextBlock& paragraph, int row) const;
  // The position in `row` nearest to `x`.
  int PositionInRow(const QTextBlock& paragraph, int row, qreal x) const;
  int PositionAt(const QTextBlock& paragraph, QPointF point) const;
  QRectF CursorRect(const QTextBlock& paragraph, int position, int width) const;
  // The next or previous position by graphemes or by words, as QTextLayout's
  // nextCursorPosition; the paragraph's end or start where there is none.
  int NextPosition(const QTextBlock& paragraph, int position, QTextLayout::CursorMode mode) const;
  int PreviousPosition(const QTextBlock& paragraph, int position,
                       QTextLayout::CursorMode mode) const;

  // Draws the rows that meet `clip` with the paragraph's top left at
  // `origin`, `selections` (relative to the paragraph) highlighted, and the
  // cursor at `cursor` unless it is -1.
  void Draw(QPainter& painter, const QTextBlock& paragraph, QPointF origin, const QRectF& clip,
            const QList<QTextLayout::FormatRange>& selections, int cursor, int cursor_width) const;

  QRectF blockBoundingRect(const QTextBlock& block) const override;

 protected:
  void documentChanged(int from, int removed, int added) override;

 private:
  struct Piece;
  class Pieces;
  friend class Pieces;

  // The pieces of `paragraph`, laid out at the current width; null if it is
  // not long enough to be cut.
  Pieces* PiecesOf(const QTextBlock& paragraph) const;
  // The width that the view lays the text out at (Qt keeps it private).
  qreal Width() const { return frameBoundingRect(nullptr).width(); }
  // Cuts `text`, which starts at `start` in its paragraph, into pieces and
  // lays them out.
  std::vector<Piece> CutAndLayOut(int start, const QString& text) const;
  void LayOut(Piece& piece, const QString& text) const;
  // Lays out again what an edit at `at` that removed `removed` characters and
  // changed the length by `delta` touched. REQUIRES: the pieces are of the
  // text before the edit.
  void Patch(const QTextBlock& paragraph, Pieces& pieces, int at, int removed, int delta) const;
  // Sets the paragraph's row count for the scroll bar, and tells the views.
  void Announce(const QTextBlock& paragraph, const Pieces& pieces) const;

  mutable QSet<const Pieces*> laid_out_;
  int block_count_ = 1;  // before the edit that documentChanged announces
};

}  // namespace zarnovel

#endif  // ZARNOVEL_UI_PIECE_LAYOUT_H_
