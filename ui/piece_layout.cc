#include "ui/piece_layout.h"

#include <QPainter>
#include <QPointer>
#include <QTextBlock>
#include <QTextBlockUserData>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QTextFragment>
#include <QtMath>
#include <algorithm>
#include <climits>
#include <memory>

namespace zarnovel {
namespace {

// A piece is cut near this many characters from its start, at a place where
// a row may break; failing that, between two characters anywhere. Laying out
// one takes well under a millisecond.
constexpr int kPieceLength = 4096;
constexpr int kShortestPiece = kPieceLength / 2;
constexpr int kLongestPiece = kPieceLength * 2;

int TextLength(const QTextBlock& paragraph) { return paragraph.length() - 1; }

// Where `finder` finds a boundary at or before `target` but after `earliest`,
// or else after `target` but at or before `latest`; -1 if there is none.
qsizetype BoundaryNear(QTextBoundaryFinder& finder, qsizetype target, qsizetype earliest,
                       qsizetype latest) {
  finder.setPosition(target);
  const qsizetype before = finder.isAtBoundary() ? target : finder.toPreviousBoundary();
  if (before > earliest) return before;
  finder.setPosition(target);
  const qsizetype after = finder.toNextBoundary();
  return after != -1 && after <= latest ? after : -1;
}

// The lengths of the pieces that `text` is cut into. Each cut is looked for
// in the stretch of text it may fall in, from the cut before: a finder over
// the whole text would walk back and forth to the nearest break opportunity,
// which in a text without any is its start and its end, for every piece.
std::vector<int> PieceLengths(const QString& text) {
  std::vector<int> lengths;
  if (text.size() <= kLongestPiece) return {static_cast<int>(text.size())};
  qsizetype start = 0;
  while (text.size() - start > kLongestPiece) {
    // One character past the latest cut, so that a break there is judged
    // by the character after it and the stretch's own end is never taken.
    const QStringView stretch = QStringView(text).mid(start, kLongestPiece + 1);
    QTextBoundaryFinder rows(QTextBoundaryFinder::Line, stretch);
    qsizetype cut = BoundaryNear(rows, kPieceLength, kShortestPiece, kLongestPiece);
    if (cut == -1) {
      QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, stretch);
      cut = BoundaryNear(graphemes, kPieceLength, 0, kLongestPiece);
    }
    // A grapheme longer than the stretch (a letter with thousands of marks)
    // is cut where the piece would end.
    if (cut == -1) cut = kPieceLength;
    lengths.push_back(static_cast<int>(cut));
    start += cut;
  }
  lengths.push_back(static_cast<int>(text.size() - start));
  return lengths;
}

// The characters of `paragraph` from `start`, read from its fragments: a
// cursor would lay out the whole paragraph in Qt's way to place itself.
QString TextOf(const QTextBlock& paragraph, int start, int length) {
  QString text;
  text.reserve(length);
  const int from = paragraph.position() + start;
  const int to = from + length;
  for (auto it = paragraph.begin(); !it.atEnd(); ++it) {
    const QTextFragment fragment = it.fragment();
    const int begin = qMax(from, fragment.position());
    const int end = qMin(to, fragment.position() + fragment.length());
    if (begin < end) text += fragment.text().mid(begin - fragment.position(), end - begin);
  }
  return text;
}

}  // namespace

struct PieceLayout::Piece {
  int start = 0;  // in the paragraph
  int length = 0;
  qreal top = 0;      // in the paragraph
  int first_row = 0;  // of the paragraph
  qreal height = 0;
  std::unique_ptr<QTextLayout> layout;

  int end() const { return start + length; }
};

// The pieces of one paragraph, kept in the paragraph's user data so that they
// go when it goes.
class PieceLayout::Pieces : public QTextBlockUserData {
 public:
  explicit Pieces(PieceLayout* owner) : owner_(owner) { owner->laid_out_.insert(this); }
  ~Pieces() override {
    if (owner_) owner_->laid_out_.remove(this);
  }

  // Sets the tops and first rows from the heights and row counts.
  void Stack() {
    qreal top = 0;
    int row = 0;
    for (Piece& piece : pieces) {
      piece.top = top;
      piece.first_row = row;
      top += piece.height;
      row += piece.layout->lineCount();
    }
    height = top;
    rows = row;
  }

  // The piece that holds `position`; the last at the paragraph's end.
  const Piece& At(int position) const {
    auto after = std::upper_bound(pieces.begin(), pieces.end(), position,
                                  [](int at, const Piece& piece) { return at < piece.start; });
    return *(after == pieces.begin() ? after : after - 1);
  }
  std::size_t IndexAt(int position) const { return &At(position) - pieces.data(); }

  const Piece& OfRow(int row) const {
    auto after = std::upper_bound(pieces.begin(), pieces.end(), row,
                                  [](int at, const Piece& piece) { return at < piece.first_row; });
    return *(after == pieces.begin() ? after : after - 1);
  }

  std::vector<Piece> pieces;
  qreal width = -1;  // the width they were laid out at
  bool stale = false;
  qreal height = 0;
  int rows = 0;

 private:
  QPointer<PieceLayout> owner_;  // gone first when the document goes
};

PieceLayout::PieceLayout(QTextDocument* document)
    : QPlainTextDocumentLayout(document), block_count_(document->blockCount()) {}

PieceLayout::~PieceLayout() = default;

bool PieceLayout::InPieces(const QTextBlock& paragraph) const {
  return paragraph.isValid() && TextLength(paragraph) > kLongestParagraphInOnePiece;
}

PieceLayout::Pieces* PieceLayout::PiecesOf(const QTextBlock& paragraph) const {
  if (!InPieces(paragraph)) return nullptr;
  // Rows that Qt's layout made before the paragraph grew long would lead its
  // cursor to the whole paragraph's attributes on every move.
  if (paragraph.layout()->lineCount() > 0) paragraph.layout()->clearLayout();
  auto* pieces = dynamic_cast<Pieces*>(paragraph.userData());
  if (pieces && !pieces->stale && pieces->width == Width()) return pieces;
  if (!pieces) {
    pieces = new Pieces(const_cast<PieceLayout*>(this));
    const_cast<QTextBlock&>(paragraph).setUserData(pieces);
  }
  pieces->pieces = CutAndLayOut(0, paragraph.text());
  pieces->width = Width();
  pieces->stale = false;
  pieces->Stack();
  Announce(paragraph, *pieces);
  return pieces;
}

std::vector<PieceLayout::Piece> PieceLayout::CutAndLayOut(int start, const QString& text) const {
  std::vector<Piece> pieces;
  int offset = 0;
  for (const int length : PieceLengths(text)) {
    Piece piece;
    piece.start = start + offset;
    piece.length = length;
    LayOut(piece, text.mid(offset, length));
    pieces.push_back(std::move(piece));
    offset += length;
  }
  return pieces;
}

// As QPlainTextDocumentLayout lays out a paragraph, row by row, with the
// document's font and options, so that a piece looks as the paragraph would.
void PieceLayout::LayOut(Piece& piece, const QString& text) const {
  const QTextDocument& doc = *document();
  piece.layout = std::make_unique<QTextLayout>(text, doc.defaultFont(), paintDevice());
  piece.layout->setTextOption(doc.defaultTextOption());
  piece.layout->setCacheEnabled(true);  // its glyphs serve every paint and blink
  const qreal margin = doc.documentMargin();
  const qreal width = (Width() > 0 ? Width() : qreal(INT_MAX)) - 2 * margin;
  qreal height = 0;
  piece.layout->beginLayout();
  for (QTextLine line = piece.layout->createLine(); line.isValid();
       line = piece.layout->createLine()) {
    line.setLeadingIncluded(true);
    line.setLineWidth(width);
    line.setPosition(QPointF(margin, height));
    height += line.height();
    if (line.leading() < 0) height += qCeil(line.leading());
  }
  piece.layout->endLayout();
  piece.height = height;
}

void PieceLayout::Announce(const QTextBlock& paragraph, const Pieces& pieces) const {
  if (paragraph.lineCount() == pieces.rows) return;
  const_cast<QTextBlock&>(paragraph).setLineCount(pieces.rows);
  emit const_cast<PieceLayout*>(this)->documentSizeChanged(documentSize());
}

QRectF PieceLayout::blockBoundingRect(const QTextBlock& block) const {
  const Pieces* pieces = PiecesOf(block);
  if (!pieces) return QPlainTextDocumentLayout::blockBoundingRect(block);
  qreal height = pieces->height;
  if (!block.next().isValid()) height += document()->documentMargin();
  return QRectF(0, 0, 0, height);
}

void PieceLayout::documentChanged(int from, int removed, int added) {
  QTextDocument& doc = *document();
  const QTextBlock first = doc.findBlock(from);
  const bool same_count = doc.blockCount() == block_count_;
  block_count_ = doc.blockCount();
  // With as many paragraphs as before, an edit whose new text ends in the
  // paragraph it starts in neither removed nor added a paragraph break. Qt's
  // layout decides so by where the old and new text together would end, and
  // then lays the paragraph out whole.
  const bool within_one = same_count && doc.findBlock(from + added) == first;
  const bool qt_lays_out_first =
      same_count && doc.findBlock(qMax(0, from + removed + added - 1)) == first;
  if (InPieces(first) && (within_one || qt_lays_out_first)) {
    auto* pieces = dynamic_cast<Pieces*>(first.userData());
    const int delta = added - removed;
    const bool current = pieces && !pieces->stale && pieces->width == Width();
    if (current && pieces->pieces.back().end() + delta == TextLength(first) && within_one) {
      Patch(first, *pieces, from - first.position(), removed, delta);
    } else if (!current || pieces->pieces.back().end() != TextLength(first) || delta == 0) {
      // Of the text as it is now already, if a change announced while this
      // edit was announced (a wrap mode that suits it) laid them out again.
      if (pieces) pieces->stale = true;
      PiecesOf(first);
    }
    emit update();
    return;
  }
  const QTextBlock last = doc.findBlock(from + added);
  for (QTextBlock block = first; block.isValid(); block = block.next()) {
    if (auto* kept = dynamic_cast<Pieces*>(block.userData())) {
      if (InPieces(block)) {
        kept->stale = true;
      } else {
        block.setUserData(nullptr);
      }
    }
    if (block == last) break;
  }
  QPlainTextDocumentLayout::documentChanged(from, removed, added);
  // Laid out at once, so that the view knows to paint them itself.
  for (QTextBlock block = first; block.isValid(); block = block.next()) {
    PiecesOf(block);
    if (block == last) break;
  }
}

// Lays out again the pieces that an edit at `at` touched, with their
// neighbours where it touched a cut, so that a cut never stays inside a word.
void PieceLayout::Patch(const QTextBlock& paragraph, Pieces& pieces, int at, int removed,
                        int delta) const {
  std::vector<Piece>& all = pieces.pieces;
  std::size_t begin = pieces.IndexAt(at);
  if (begin > 0 && all[begin].start == at) --begin;
  const std::size_t end = pieces.IndexAt(at + removed) + 1;
  const int start = all[begin].start;
  const int length = all[end - 1].end() + delta - start;
  std::vector<Piece> fresh = CutAndLayOut(start, TextOf(paragraph, start, length));
  for (std::size_t i = end; i < all.size(); ++i) all[i].start += delta;
  all.erase(all.begin() + begin, all.begin() + end);
  all.insert(all.begin() + begin, std::make_move_iterator(fresh.begin()),
             std::make_move_iterator(fresh.end()));
  pieces.Stack();
  Announce(paragraph, pieces);
}

int PieceLayout::RowCount(const QTextBlock& paragraph) const { return PiecesOf(paragraph)->rows; }

std::vector<int> PieceLayout::PieceStarts(const QTextBlock& paragraph) const {
  std::vector<int> starts;
  for (const Piece& piece : PiecesOf(paragraph)->pieces) starts.push_back(piece.start);
  return starts;
}

int PieceLayout::RowOf(const QTextBlock& paragraph, int position) const {
  const Piece& piece = PiecesOf(paragraph)->At(position);
  const QTextLine line = piece.layout->lineForTextPosition(position - piece.start);
  return piece.first_row + (line.isValid() ? line.lineNumber() : piece.layout->lineCount() - 1);
}

QRectF PieceLayout::RowRect(const QTextBlock& paragraph, int row) const {
  const Piece& piece = PiecesOf(paragraph)->OfRow(row);
  return piece.layout->lineAt(row - piece.first_row).naturalTextRect().translated(0, piece.top);
}

int PieceLayout::RowStart(const QTextBlock& paragraph, int row) const {
  const Piece& piece = PiecesOf(paragraph)->OfRow(row);
  return piece.start + piece.layout->lineAt(row - piece.first_row).textStart();
}

int PieceLayout::RowEnd(const QTextBlock& paragraph, int row) const {
  const Pieces& pieces = *PiecesOf(paragraph);
  const Piece& piece = pieces.OfRow(row);
  const QTextLine line = piece.layout->lineAt(row - piece.first_row);
  const int end = piece.start + line.textStart() + line.textLength();
  if (row == pieces.rows - 1) return end;
  // As Qt's End key: before the blank at which the row breaks.
  const QString& text = piece.layout->text();
  const int last = line.textStart() + line.textLength() - 1;
  return last >= 0 && text.at(last).isSpace() ? end - 1 : end;
}

int PieceLayout::PositionInRow(const QTextBlock& paragraph, int row, qreal x) const {
  const Pieces& pieces = *PiecesOf(paragraph);
  const Piece& piece = pieces.OfRow(row);
  const int position = piece.start + piece.layout->lineAt(row - piece.first_row).xToCursor(x);
  // The end of a piece's last row is the start of the next piece's first.
  return position == piece.end() && row < pieces.rows - 1 ? RowEnd(paragraph, row) : position;
}

int PieceLayout::PositionAt(const QTextBlock& paragraph, QPointF point) const {
  const Pieces& pieces = *PiecesOf(paragraph);
  int row = 0;
  while (row < pieces.rows - 1 && RowRect(paragraph, row).bottom() <= point.y()) {
    const Piece& piece = pieces.OfRow(row);
    // Skips whole pieces above the point.
    if (piece.top + piece.height <= point.y() && &piece != &pieces.pieces.back()) {
      row = piece.first_row + piece.layout->lineCount();
    } else {
      ++row;
    }
  }
  return PositionInRow(paragraph, row, point.x());
}

QRectF PieceLayout::CursorRect(const QTextBlock& paragraph, int position, int width) const {
  const Piece& piece = PiecesOf(paragraph)->At(position);
  const int in_piece = position - piece.start;
  QTextLine line = piece.layout->lineForTextPosition(in_piece);
  if (!line.isValid()) line = piece.layout->lineAt(piece.layout->lineCount() - 1);
  return QRectF(line.cursorToX(in_piece), piece.top + line.y(), width, line.height());
}

int PieceLayout::NextPosition(const QTextBlock& paragraph, int position,
                              QTextLayout::CursorMode mode) const {
  if (position >= TextLength(paragraph)) return position;
  const Piece& piece = PiecesOf(paragraph)->At(position);
  return piece.start + piece.layout->nextCursorPosition(position - piece.start, mode);
}

int PieceLayout::PreviousPosition(const QTextBlock& paragraph, int position,
                                  QTextLayout::CursorMode mode) const {
  if (position <= 0) return 0;
  const Piece& piece = PiecesOf(paragraph)->At(position - 1);
  return piece.start + piece.layout->previousCursorPosition(position - piece.start, mode);
}

void PieceLayout::Draw(QPainter& painter, const QTextBlock& paragraph, QPointF origin,
                       const QRectF& clip, const QList<QTextLayout::FormatRange>& selections,
                       int cursor, int cursor_width) const {
  const Pieces& pieces = *PiecesOf(paragraph);
  for (const Piece& piece : pieces.pieces) {
    const QPointF at = origin + QPointF(0, piece.top);
    if (at.y() + piece.height < clip.top()) continue;
    if (at.y() > clip.bottom()) break;
    const bool last = &piece == &pieces.pieces.back();
    QList<QTextLayout::FormatRange> here;
    for (const QTextLayout::FormatRange& range : selections) {
      const int from = qMax(range.start, piece.start);
      // A selection over the paragraph's end reaches to the row's end.
      const int to =
          last ? range.start + range.length : qMin(range.start + range.length, piece.end());
      if (from < to) here.append({from - piece.start, to - from, range.format});
    }
    piece.layout->draw(&painter, at, here, clip);
    if (cursor >= piece.start && (cursor < piece.end() || last)) {
      piece.layout->drawCursor(&painter, at, cursor - piece.start, cursor_width);
    }
  }
}

}  // namespace zarnovel
