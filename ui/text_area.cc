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
#include "ui/piece_typing.h"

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
    : QPlainTextEdit(parent),
      layout_(new PieceLayout(document())),
      navigation_(*document(), *layout_) {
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
  typing_ = new PieceTyping(*document(), *layout_, this);
  connect(layout_, &QAbstractTextDocumentLayout::documentSizeChanged, this,
          &TextArea::SuitScrollBarToRows);  // after Qt's view has sized it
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
    navigation_.RowsIn(first);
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

int TextArea::PositionAt(QPointF point) const {
  return navigation_.PositionAt(firstVisibleBlock(), Origin(), point);
}

void TextArea::MoveCursor(int position, bool select) {
  QTextCursor cursor = textCursor();
  cursor.setPosition(position, select ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
  setTextCursor(cursor);
}

bool TextArea::MoveByRows(QKeyEvent* event, int& top) {
  const std::optional<KeyMove> move =
      navigation_.MoveFor(event, textCursor(), RowsOnPage(), !isReadOnly());
  if (!move) return false;
  top += move->scrolled_rows;
  if (move->kind == KeyMove::kDelete) {
    QTextCursor edit = textCursor();
    if (!edit.hasSelection()) edit.setPosition(move->position, QTextCursor::KeepAnchor);
    edit.removeSelectedText();
    setTextCursor(edit);
  } else {
    MoveCursor(move->position, move->kind == KeyMove::kSelect);
  }
  return true;
}

bool TextArea::EditInPieces(QKeyEvent* event) {
  if (isReadOnly() || overwriteMode() || !typing_->Type(event, textCursor())) return false;
  navigation_.ForgetColumn();
  return true;
}

void TextArea::ShowCursorFrom(int top) {
  QScrollBar& bar = *verticalScrollBar();
  bar.setValue(top);
  const DisplayRow row = navigation_.RowOf(textCursor().position());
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
      const bool typing = typing_->TypedWithin(typing_shows_cursor_ms);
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
  const auto [from, to] = navigation_.WordAround(PositionAt(event->position()));
  QTextCursor cursor = textCursor();
  cursor.setPosition(from);
  cursor.setPosition(to, QTextCursor::KeepAnchor);
  setTextCursor(cursor);
  selecting_ = false;
  event->accept();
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
