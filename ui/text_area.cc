#include "ui/text_area.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QUrl>
#include <QWheelEvent>
#include <QtMath>
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

#include "ui/look.h"
#include "ui/piece_layout.h"

namespace zarnovel {
namespace {

// Qt wraps a paragraph at word boundaries by measuring, on every row, the rest
// of the run up to the next break opportunity before it breaks the run
// anywhere: a run of n characters without one takes n * n / row steps, minutes
// for a pasted megabyte. A run longer than this spans two rows even of the
// narrowest letters, so Qt breaks it anywhere in any case; while an area holds
// one, the whole area wraps anywhere, which takes one pass. The text is never
// touched.
constexpr int kLongestRunWrappedAtWords = 500;

bool HoldsLongUnbreakableRun(const QTextBlock& paragraph) {
  if (paragraph.length() <= kLongestRunWrappedAtWords) return false;  // cheap, no copy
  QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, paragraph.text());
  qsizetype previous = 0;
  for (qsizetype at = breaks.toNextBoundary(); at != -1; at = breaks.toNextBoundary()) {
    if (at - previous > kLongestRunWrappedAtWords) return true;
    previous = at;
  }
  return false;
}

// Each paragraph keeps in its user state whether it holds such a run, so that
// an edit scans only the paragraphs it touched.
enum ParagraphState { kShortRunsOnly = 0, kLongRun = 1 };

// Marks the paragraphs from `first` to `last` (to the end if `last` is not
// valid); true if one of them holds a long run.
bool MarkLongRuns(QTextBlock first, const QTextBlock& last) {
  bool found = false;
  for (QTextBlock block = first; block.isValid(); block = block.next()) {
    const bool here = HoldsLongUnbreakableRun(block);
    block.setUserState(here ? kLongRun : kShortRunsOnly);
    found = found || here;
    if (block == last) break;
  }
  return found;
}

bool AnyMarkedLongRun(const QTextDocument& document) {
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    if (block.userState() == kLongRun) return true;
  }
  return false;
}

// An edit of at most this many characters within one paragraph is a typed
// key (or a short paste); it adds at most this much to a run.
constexpr int kTypedCharacters = 32;
constexpr int kRescanDelayMs = 300;

constexpr int kWheelNotch = 120;  // QWheelEvent's angle of one notch

// A double click looks for the word in this many characters on either side.
constexpr int kWordWindow = 1000;

}  // namespace

QString DroppedFile(const QMimeData& data) {
  if (!data.hasUrls()) return {};
  for (const QUrl& url : data.urls()) {
    if (url.isLocalFile()) return url.toLocalFile();
  }
  return {};
}

TextArea::TextArea(QWidget* parent, const QString& name, const QString& accessible_name,
                   QColor color)
    : QPlainTextEdit(parent) {
  UsePieceLayout();
  setObjectName(name);
  SetTextSize(kDefaultTextSize);
  QPalette colours = palette();
  colours.setColor(QPalette::Base, kCream);
  colours.setColor(QPalette::Text, color);
  setPalette(colours);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  WrapAnywhereWhileRunsAreLong();
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setTabChangesFocus(true);
  setAccessibleName(accessible_name);
  viewport()->setAcceptDrops(true);  // files, also on the read-only area
}

void TextArea::SetTextSize(int pixels) { setFont(SerifFont(pixels)); }

void TextArea::ReplaceText(const QString& text) {
  QTextCursor cursor(document());
  cursor.beginEditBlock();
  cursor.select(QTextCursor::Document);
  cursor.insertText(text);
  cursor.endEditBlock();
  cursor.movePosition(QTextCursor::Start);
  setTextCursor(cursor);
}

// The document announces an edit before it lays the text out, so the wrap
// mode is right before any row is made. A few typed characters cannot make a
// run long enough to be slow to wrap at words, so a key leaves the scan of its
// paragraph, which costs as much as the paragraph is long, until typing has
// paused a moment.
void TextArea::WrapAnywhereWhileRunsAreLong() {
  rescan_.setSingleShot(true);
  rescan_.setInterval(kRescanDelayMs);
  connect(&rescan_, &QTimer::timeout, this, [this] {
    bool long_run = false;
    for (const QTextCursor& edited : std::exchange(edited_, {})) {
      long_run = MarkLongRuns(edited.block(), edited.block()) || long_run;
    }
    SuitWrapModeToRuns(long_run);
  });
  connect(
      document(), &QTextDocument::contentsChange, this, [this](int from, int removed, int added) {
        const QTextBlock first = document()->findBlock(from);
        const QTextBlock last = document()->findBlock(from + added);
        if (first == last && removed <= kTypedCharacters && added <= kTypedCharacters &&
            first.length() > kLongestRunWrappedAtWords) {
          if (std::none_of(edited_.begin(), edited_.end(),
                           [&](const QTextCursor& edited) { return edited.block() == first; })) {
            edited_.append(QTextCursor(first));
          }
          if (!rescan_.isActive()) rescan_.start();  // not restarted: typing never ends
          return;
        }
        SuitWrapModeToRuns(MarkLongRuns(first, last));
      });
}

void TextArea::SuitWrapModeToRuns(bool edit_holds_long_run) {
  const bool wraps_anywhere = wordWrapMode() == QTextOption::WrapAnywhere;
  const bool long_run = edit_holds_long_run || (wraps_anywhere && AnyMarkedLongRun(*document()));
  if (long_run != wraps_anywhere) {
    setWordWrapMode(long_run ? QTextOption::WrapAnywhere
                             : QTextOption::WrapAtWordBoundaryOrAnywhere);
  }
}

void TextArea::UsePieceLayout() {
  layout_ = new PieceLayout(document());
  layout_->setPaintDevice(viewport());
  document()->setDocumentLayout(layout_);  // deletes Qt's
  setDocument(document());                 // which the view then forgets
  // Qt's view repaints the part of the viewport where it believes a change
  // lies; below the top of a paragraph in pieces it cannot know where, so the
  // area repaints all of it, which costs a few pieces.
  connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect&, int dy) {
    if (layout_->HasPieces() && dy == 0) viewport()->update();
  });
  connect(this, &QPlainTextEdit::cursorPositionChanged, this, [this] {
    if (layout_->HasPieces()) ShowCursorFrom(verticalScrollBar()->value());
  });
  connect(document(), &QTextDocument::undoCommandAdded, this, [this] { step_added_ = true; });
  connect(document(), &QTextDocument::contentsChange, this, &TextArea::NoteEdit);
  connect(layout_, &QAbstractTextDocumentLayout::documentSizeChanged, this,
          &TextArea::SuitScrollBarToRows);  // after Qt's view has sized it
}

void TextArea::NoteEdit(int from, int removed, int added) {
  const QTextDocument& doc = *document();
  // Undo and redo move through the steps without adding one. What they give
  // back is taken as one run: so it was if it was a deletion Qt merged, not
  // always if it was an edit block's.
  const int steps = doc.availableUndoSteps();
  const bool fresh = step_added_ || steps == undo_steps_seen_ ||
                     (steps < undo_steps_seen_ && doc.availableRedoSteps() == 0);  // cleared
  step_added_ = false;
  undo_steps_seen_ = steps;
  KeepRuns(from, removed, added);
  if (editing_) return;
  // Qt merges a key typed where an insertion ends, a paste's too, with it.
  typing_ = {};
  const int end = from + added;
  if (fresh && added > 0 && doc.characterAt(end - 1) != QChar::ParagraphSeparator) {
    typing_ = {Typing::kInserted, end, steps};
  }
}

void TextArea::KeepRuns(int from, int removed, int added) {
  const int delta = added - removed;
  std::vector<Run> kept;
  for (const Run& run : runs_) {
    if (run.start < from) kept.push_back({run.start, qMin(run.end, from)});
  }
  if (added > 0) {
    if (extends_run_ && !kept.empty() && kept.back().end == from) {
      kept.back().end = from + added;  // typed onto the characters typed just before
    } else {
      kept.push_back({from, from + added});
    }
  }
  for (const Run& run : runs_) {
    if (run.end > from + removed)
      kept.push_back({qMax(run.start, from + removed) + delta, run.end + delta});
  }
  runs_ = std::move(kept);
}

bool TextArea::StoredTogether(int position) const {
  const auto after = std::upper_bound(runs_.begin(), runs_.end(), position,
                                      [](int at, const Run& run) { return at < run.start; });
  return position >= 0 && after != runs_.begin() && position + 1 < (after - 1)->end;
}

void TextArea::SuitScrollBarToRows() {
  if (!layout_->HasPieces()) return;
  QScrollBar& bar = *verticalScrollBar();
  if (!pages_by_step_) {
    // A click beside the slider pages as Qt's view finds the rows of a page,
    // which sends a paragraph in pieces to its top; from now on it pages by
    // the bar's page step, as many rows as fit.
    disconnect(&bar, &QAbstractSlider::actionTriggered, this, nullptr);
    pages_by_step_ = true;
  }
  const int rows = RowsOnPage();
  bar.setPageStep(rows);
  bar.setMaximum(qMax(0, document()->lineCount() - rows));
}

void TextArea::resizeEvent(QResizeEvent* event) {
  QPlainTextEdit::resizeEvent(event);
  SuitScrollBarToRows();
}

void TextArea::showEvent(QShowEvent* event) {
  QPlainTextEdit::showEvent(event);
  SuitScrollBarToRows();
}

int TextArea::RowsOnPage() const {
  // All rows are of one font, so of one height: the first row's.
  const QTextBlock first = document()->firstBlock();
  qreal height = 0;
  if (layout_->InPieces(first)) {
    height = layout_->RowRect(first, 0).height();
  } else {
    RowsIn(first);
    height = first.layout()->lineCount() > 0 ? first.layout()->lineAt(0).height()
                                             : fontMetrics().height();
  }
  return qMax(1, qFloor(viewport()->height() / qMax<qreal>(1, height)));
}

QPointF TextArea::Origin() const {
  const QPointF qt = contentOffset();
  const QTextBlock top = firstVisibleBlock();
  if (!layout_->InPieces(top)) return qt;
  const int row =
      qMin(verticalScrollBar()->value() - top.firstLineNumber(), layout_->RowCount(top));
  if (row <= 0) return qt;
  return QPointF(qt.x(), -layout_->RowRect(top, row - 1).bottom());
}

int TextArea::RowsIn(const QTextBlock& paragraph) const {
  if (layout_->InPieces(paragraph)) return layout_->RowCount(paragraph);
  blockBoundingRect(paragraph);  // lays it out
  return qMax(1, paragraph.layout()->lineCount());
}

TextArea::Row TextArea::RowOf(int position) const {
  const QTextBlock paragraph = document()->findBlock(position);
  const int in_paragraph = position - paragraph.position();
  if (layout_->InPieces(paragraph)) return {paragraph, layout_->RowOf(paragraph, in_paragraph)};
  const int rows = RowsIn(paragraph);
  const QTextLine line = paragraph.layout()->lineForTextPosition(in_paragraph);
  return {paragraph, line.isValid() ? line.lineNumber() : rows - 1};
}

TextArea::Row TextArea::RowsAway(Row from, int rows) const {
  Row at = from;
  while (rows > 0) {
    const int below = RowsIn(at.paragraph) - 1 - at.row;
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
    rows += at.row + 1;
    at.paragraph = at.paragraph.previous();
    at.row = RowsIn(at.paragraph) - 1;
  }
  return at;
}

int TextArea::PositionInRow(const Row& row, qreal x) const {
  if (layout_->InPieces(row.paragraph)) {
    return row.paragraph.position() + layout_->PositionInRow(row.paragraph, row.row, x);
  }
  RowsIn(row.paragraph);
  const QTextLine line = row.paragraph.layout()->lineAt(row.row);
  return row.paragraph.position() + (line.isValid() ? line.xToCursor(x) : 0);
}

qreal TextArea::CursorX(int position) const {
  const QTextBlock paragraph = document()->findBlock(position);
  const int in_paragraph = position - paragraph.position();
  if (layout_->InPieces(paragraph)) return layout_->CursorRect(paragraph, in_paragraph, 1).x();
  RowsIn(paragraph);
  const QTextLine line = paragraph.layout()->lineForTextPosition(in_paragraph);
  return line.isValid() ? line.cursorToX(in_paragraph) : 0;
}

int TextArea::PositionAt(QPointF point) const {
  QPointF origin = Origin();
  QTextBlock paragraph = firstVisibleBlock();
  for (QRectF rect = blockBoundingRect(paragraph);
       point.y() >= origin.y() + rect.height() && paragraph.next().isValid();
       rect = blockBoundingRect(paragraph)) {
    origin.ry() += rect.height();
    paragraph = paragraph.next();
  }
  const QPointF inside = point - origin;
  if (layout_->InPieces(paragraph)) {
    return paragraph.position() + layout_->PositionAt(paragraph, inside);
  }
  // As Qt's view finds the position in a paragraph of its own layout.
  const QTextLayout& rows = *paragraph.layout();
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

void TextArea::MoveCursor(int position, bool select) {
  QTextCursor cursor = textCursor();
  cursor.setPosition(position, select ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
  setTextCursor(cursor);
}

bool TextArea::MoveByRows(QKeyEvent* event, int& top) {
  const QTextCursor cursor = textCursor();
  const int position = cursor.position();
  const QTextBlock paragraph = cursor.block();
  const int in_paragraph = position - paragraph.position();
  const bool in_pieces = layout_->InPieces(paragraph);
  const int rows_on_page = RowsOnPage();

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
    const qreal x = row_x_position_ == position ? row_x_ : CursorX(position);
    const int to = PositionInRow(RowsAway(RowOf(position), vertical.rows), x);
    if (qAbs(vertical.rows) > 1) top += vertical.rows;
    MoveCursor(to, vertical.select);
    row_x_ = x;
    row_x_position_ = to;
    return true;
  }
  if (!in_pieces) return false;

  // Home, End, Left, Right and the word keys within a paragraph in pieces,
  // whose own layout Qt would otherwise rebuild whole for them.
  const auto row_end = [&](bool end) {
    const int row = layout_->RowOf(paragraph, in_paragraph);
    return paragraph.position() +
           (end ? layout_->RowEnd(paragraph, row) : layout_->RowStart(paragraph, row));
  };
  const auto step = [&](bool forward, QTextLayout::CursorMode mode) {
    if (forward) {
      return in_paragraph == paragraph.length() - 1
                 ? qMin(position + 1, document()->characterCount() - 1)
                 : paragraph.position() + layout_->NextPosition(paragraph, in_paragraph, mode);
    }
    return in_paragraph == 0
               ? qMax(position - 1, 0)
               : paragraph.position() + layout_->PreviousPosition(paragraph, in_paragraph, mode);
  };
  struct Within {
    QKeySequence::StandardKey key;
    bool select;
    std::function<int()> target;
  };
  const Within withins[] = {
      {QKeySequence::MoveToStartOfLine, false, [&] { return row_end(false); }},
      {QKeySequence::MoveToEndOfLine, false, [&] { return row_end(true); }},
      {QKeySequence::SelectStartOfLine, true, [&] { return row_end(false); }},
      {QKeySequence::SelectEndOfLine, true, [&] { return row_end(true); }},
      {QKeySequence::MoveToNextChar, false,
       [&] {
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
    MoveCursor(within.target(), within.select);
    return true;
  }
  if (!isReadOnly() &&
      (event == QKeySequence::DeleteStartOfWord || event == QKeySequence::DeleteEndOfWord)) {
    QTextCursor edit = cursor;
    if (!edit.hasSelection()) {
      edit.setPosition(step(event == QKeySequence::DeleteEndOfWord, QTextLayout::SkipWords),
                       QTextCursor::KeepAnchor);
    }
    edit.removeSelectedText();
    setTextCursor(edit);
    return true;
  }
  return false;
}

// Qt's view types a key by a cursor that places itself after the edit by the
// paragraph's own layout, which a paragraph in pieces lacks: Qt would split
// the whole paragraph into runs of script and direction for it on every key.
// Within an edit block the cursor does not place itself; blocks of one edit
// each, joined where Qt would merge the edit with the one before, keep the
// steps of undo as Qt makes them. Only edits within the paragraph are made
// here: typing over a selection and joining two paragraphs take Qt's way.
bool TextArea::EditInPieces(QKeyEvent* event) {
  if (isReadOnly() || overwriteMode()) return false;
  QTextCursor cursor = textCursor();
  const QTextBlock paragraph = cursor.block();
  if (cursor.hasSelection() || !layout_->InPieces(paragraph)) return false;
  const int position = cursor.position();
  const int start = paragraph.position();
  const int end = start + paragraph.length() - 1;
  // As Qt's view reads the keys: Backspace with or without Shift; Delete;
  // text that prints, here only without modifiers that shortcuts use.
  const bool backward = event->key() == Qt::Key_Backspace &&
                        !(event->modifiers() & ~Qt::ShiftModifier) && position > start;
  const bool forward = event == QKeySequence::Delete && position < end;
  const QString text = event->text();
  const Qt::KeyboardModifiers shortcut_modifiers =
      event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  const bool types = event->key() != Qt::Key_Backspace && event != QKeySequence::Delete &&
                     shortcut_modifiers == Qt::NoModifier && !text.isEmpty() &&
                     text.at(0).isPrint();
  if (!backward && !forward && !types) return false;

  QTextDocument& doc = *document();
  const bool merges = typing_.position == position &&
                      typing_.undo_steps == doc.availableUndoSteps() &&
                      doc.availableRedoSteps() == 0 && doc.isModified() &&
                      (types ? typing_.kind == Typing::kInserted
                             : typing_.kind == Typing::kRemoved &&
                                   (backward ? typing_.joins_left : typing_.joins_right));
  // As QTextCursor deletes: Backspace a code point, Delete a grapheme.
  const auto code_point_before = [&](int at) {
    return at - 1 > start && doc.characterAt(at - 1).isLowSurrogate() &&
                   doc.characterAt(at - 2).isHighSurrogate()
               ? at - 2
               : at - 1;
  };
  int from = position;
  int to = position;
  if (backward) from = code_point_before(position);
  if (forward) {
    to = start + layout_->NextPosition(paragraph, position - start, QTextLayout::SkipCharacters);
  }

  Typing typed = merges ? typing_ : Typing{};
  editing_ = true;
  extends_run_ = merges && types;
  if (merges) {
    cursor.joinPreviousEditBlock();
  } else {
    // An edit block keeps where it began the cursor, and undo puts it back
    // there unless the edit began there too; Qt's deletion puts it after the
    // characters it gives back, so the block begins where they start.
    QTextCursor opener = cursor;
    if (backward) {
      if (backspace_from_.position() == from) {
        opener = backspace_from_;
      } else {
        opener.setPosition(from);
      }
    }
    opener.beginEditBlock();
  }
  if (types) {
    cursor.insertText(text);
    typed.kind = Typing::kInserted;
  } else {
    // With the anchor where QTextCursor puts it, which undo keeps.
    if (backward) {
      typed.joins_left = from > start && StoredTogether(from - 1);
      if (!merges) typed.joins_right = StoredTogether(to - 1);
      cursor.setPosition(from);
      cursor.setPosition(to, QTextCursor::KeepAnchor);
    } else {
      typed.joins_right = StoredTogether(to - 1);
      if (!merges) typed.joins_left = from > start && StoredTogether(from - 1);
      cursor.setPosition(to);
      cursor.setPosition(from, QTextCursor::KeepAnchor);
    }
    cursor.removeSelectedText();
    typed.kind = Typing::kRemoved;
  }
  // Where the next Backspace begins its block, placed while the cursor does
  // not yet place itself.
  backspace_from_ = cursor;
  if (cursor.position() > start) backspace_from_.setPosition(code_point_before(cursor.position()));
  cursor.endEditBlock();
  editing_ = false;
  extends_run_ = false;
  typed.position = cursor.position();
  typed.undo_steps = doc.availableUndoSteps();
  typing_ = typed;
  row_x_position_ = -1;
  typed_.start();
  return true;
}

void TextArea::ShowCursorFrom(int top) {
  QScrollBar& bar = *verticalScrollBar();
  bar.setValue(top);
  const Row row = RowOf(textCursor().position());
  const int line = row.paragraph.firstLineNumber() + row.row;
  const int rows_on_page = RowsOnPage();
  if (line < bar.value()) {
    bar.setValue(line);
  } else if (line >= bar.value() + rows_on_page) {
    bar.setValue(line - rows_on_page + 1);
  }
}

void TextArea::paintEvent(QPaintEvent* event) {
  if (!layout_->HasPieces()) {
    QPlainTextEdit::paintEvent(event);
    return;
  }
  // As QPlainTextEdit paints, but from the true top of the first visible
  // row, and a paragraph in pieces by its pieces.
  QPainter painter(viewport());
  QPointF origin = Origin();
  QRect clip = event->rect();
  const qreal widest = document()->documentLayout()->documentSize().width();
  clip.setRight(qMin<int>(clip.right(), origin.x() + qMax<qreal>(viewport()->width(), widest) -
                                            document()->documentMargin() + cursorWidth()));
  painter.setBrushOrigin(origin);
  painter.setClipRect(clip);
  const QAbstractTextDocumentLayout::PaintContext context = getPaintContext();
  painter.setPen(context.palette.text().color());
  const bool shows_cursor =
      !isReadOnly() || (textInteractionFlags() & Qt::TextSelectableByKeyboard);
  const int typing_shows_cursor_ms = QGuiApplication::styleHints()->cursorFlashTime() / 2;
  for (QTextBlock paragraph = firstVisibleBlock(); paragraph.isValid();
       paragraph = paragraph.next()) {
    const QRectF rect = blockBoundingRect(paragraph).translated(origin);
    if (rect.bottom() >= clip.top() && rect.top() <= clip.bottom()) {
      const int start = paragraph.position();
      const int length = paragraph.length();
      QList<QTextLayout::FormatRange> selections;
      for (const QAbstractTextDocumentLayout::Selection& selection : context.selections) {
        const int from = selection.cursor.selectionStart() - start;
        const int to = selection.cursor.selectionEnd() - start;
        if (from < length && to > 0 && to > from)
          selections.append({from, to - from, selection.format});
      }
      // Qt's view shows the cursor on every key; the blink goes on after it.
      const bool typing = typed_.isValid() && typed_.elapsed() < typing_shows_cursor_ms;
      const int at = typing && hasFocus() ? textCursor().position() : context.cursorPosition;
      const int cursor = shows_cursor && at >= start && at < start + length ? at - start : -1;
      if (layout_->InPieces(paragraph)) {
        layout_->Draw(painter, paragraph, origin, clip, selections, cursor, cursorWidth());
      } else {
        paragraph.layout()->draw(&painter, origin, selections, clip);
        if (cursor != -1) paragraph.layout()->drawCursor(&painter, origin, cursor, cursorWidth());
      }
    }
    origin.ry() += rect.height();
    if (origin.y() > viewport()->height()) break;
  }
}

void TextArea::keyPressEvent(QKeyEvent* event) {
  const bool moves_cursor =
      textInteractionFlags() & (Qt::TextEditable | Qt::TextSelectableByKeyboard);
  if (!layout_->HasPieces() || !moves_cursor) {
    QPlainTextEdit::keyPressEvent(event);
    return;
  }
  int top = verticalScrollBar()->value();
  const int position = textCursor().position();
  const int revision = document()->revision();
  if (MoveByRows(event, top) || EditInPieces(event)) {
    event->accept();
  } else {
    QPlainTextEdit::keyPressEvent(event);
  }
  if (textCursor().position() != position || document()->revision() != revision) {
    ShowCursorFrom(top);
  } else {
    verticalScrollBar()->setValue(top);
  }
}

void TextArea::mousePressEvent(QMouseEvent* event) {
  if (!layout_->HasPieces()) {
    QPlainTextEdit::mousePressEvent(event);
    return;
  }
  const int position = PositionAt(event->position());
  if (event->button() == Qt::LeftButton) {
    MoveCursor(position, event->modifiers() & Qt::ShiftModifier);
    selecting_ = true;
    event->accept();
  } else if (event->button() == Qt::MiddleButton && !isReadOnly() &&
             QGuiApplication::clipboard()->supportsSelection()) {
    MoveCursor(position, false);
    insertPlainText(QGuiApplication::clipboard()->text(QClipboard::Selection));
    event->accept();
  } else {
    QPlainTextEdit::mousePressEvent(event);
  }
}

void TextArea::mouseMoveEvent(QMouseEvent* event) {
  if (selecting_ && (event->buttons() & Qt::LeftButton)) {
    MoveCursor(PositionAt(event->position()), true);
    event->accept();
    return;
  }
  QPlainTextEdit::mouseMoveEvent(event);
}

void TextArea::mouseReleaseEvent(QMouseEvent* event) {
  if (!selecting_) {
    QPlainTextEdit::mouseReleaseEvent(event);
    return;
  }
  selecting_ = false;
  QClipboard& clipboard = *QGuiApplication::clipboard();
  if (textCursor().hasSelection() && clipboard.supportsSelection()) {
    clipboard.setMimeData(createMimeDataFromSelection(), QClipboard::Selection);
  }
  event->accept();
}

void TextArea::mouseDoubleClickEvent(QMouseEvent* event) {
  if (!layout_->HasPieces() || event->button() != Qt::LeftButton) {
    QPlainTextEdit::mouseDoubleClickEvent(event);
    return;
  }
  const auto [from, to] = WordAround(PositionAt(event->position()));
  QTextCursor cursor = textCursor();
  cursor.setPosition(from);
  cursor.setPosition(to, QTextCursor::KeepAnchor);
  setTextCursor(cursor);
  selecting_ = false;
  event->accept();
}

// QTextCursor finds the word by the character attributes of the whole
// paragraph, which Qt builds anew after every edit (30 ms for 1 MB); the same
// cursor in a document of the text around the position finds the same word,
// unless the word reaches the end of that text.
std::pair<int, int> TextArea::WordAround(int position) const {
  const QTextBlock paragraph = document()->findBlock(position);
  const int start = paragraph.position();
  const int length = paragraph.length() - 1;
  const int in_paragraph = position - start;
  const int from = qMax(0, in_paragraph - kWordWindow);
  const int to = qMin(length, in_paragraph + kWordWindow);
  QTextDocument around;
  around.setPlainText(paragraph.text().mid(from, to - from));
  QTextCursor word(&around);
  word.setPosition(in_paragraph - from);
  word.select(QTextCursor::WordUnderCursor);
  if ((word.selectionStart() == 0 && from > 0) ||
      (word.selectionEnd() == to - from && to < length)) {
    word = QTextCursor(document());
    word.setPosition(position);
    word.select(QTextCursor::WordUnderCursor);
    return {word.selectionStart(), word.selectionEnd()};
  }
  return {start + from + word.selectionStart(), start + from + word.selectionEnd()};
}

void TextArea::scrollContentsBy(int dx, int dy) {
  QPlainTextEdit::scrollContentsBy(dx, dy);
  // Qt's view moves the pixels by what it believes the rows above are high.
  if (layout_->HasPieces()) viewport()->update();
}

// Copies (Ctrl+C, the context menu, dragging) carry plain text only, exactly
// as shown: Qt's own adds HTML and turns non-breaking spaces into spaces.
QMimeData* TextArea::createMimeDataFromSelection() const {
  auto* data = new QMimeData;
  data->setText(textCursor().selectedText().replace(QChar::ParagraphSeparator, u'\n'));
  return data;
}

void TextArea::contextMenuEvent(QContextMenuEvent* event) {
  std::unique_ptr<QMenu> menu(createStandardContextMenu(event->pos()));
  menu->addSeparator();
  menu->addActions(menu_actions_);
  menu->exec(event->globalPos());
}

void TextArea::wheelEvent(QWheelEvent* event) {
  if (!(event->modifiers() & Qt::ControlModifier)) {
    QPlainTextEdit::wheelEvent(event);
    return;
  }
  wheel_angle_ += event->angleDelta().y();
  const int steps = wheel_angle_ / kWheelNotch;
  wheel_angle_ -= steps * kWheelNotch;
  if (steps != 0) emit zoomRequested(steps);
  event->accept();
}

// Qt's view finds where dropped text goes by the rows of each paragraph's own
// layout, which a paragraph in pieces lacks: while there is one, text is not
// dropped, rather than dropped in the wrong place. Whether a drag that
// enters or moves is left to Qt's view; a file is taken here.
bool TextArea::LeavesDragToQt(QDragMoveEvent* event) const {
  if (!DroppedFile(*event->mimeData()).isEmpty()) {
    event->acceptProposedAction();
    return false;
  }
  if (layout_->HasPieces()) {
    event->ignore();
    return false;
  }
  return true;
}

void TextArea::dragEnterEvent(QDragEnterEvent* event) {
  if (LeavesDragToQt(event)) QPlainTextEdit::dragEnterEvent(event);
}

void TextArea::dragMoveEvent(QDragMoveEvent* event) {
  if (LeavesDragToQt(event)) QPlainTextEdit::dragMoveEvent(event);
}

void TextArea::dropEvent(QDropEvent* event) {
  const QString file = DroppedFile(*event->mimeData());
  if (file.isEmpty()) {
    QPlainTextEdit::dropEvent(event);
    return;
  }
  event->acceptProposedAction();
  emit fileDropped(file);
}

}  // namespace zarnovel
