#include "ui/text_area.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QUrl>
#include <QWheelEvent>
#include <algorithm>
#include <memory>
#include <utility>

#include "ui/look.h"

namespace zarnovel {
namespace {

// Qt wraps a paragraph at word boundaries by measuring, on every row, the rest
// of the run up to the next break opportunity before it breaks the run
// anywhere: a run of n characters without one takes n * n / row steps, minutes
// for a pasted megabyte. A run longer than this spans two rows even of the
// narrowest letters, so Qt breaks it anywhere in any case; while an area holds
// one, the whole area wraps anywhere, which takes one pass. The text is never
// touched.
constexpr int LongestRunWrappedAtWords = 500;

bool HoldsLongUnbreakableRun(const QTextBlock& paragraph) {
  if (paragraph.length() <= LongestRunWrappedAtWords) return false;  // cheap, no copy
  QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, paragraph.text());
  qsizetype previous = 0;
  for (qsizetype at = breaks.toNextBoundary(); at != -1; at = breaks.toNextBoundary()) {
    if (at - previous > LongestRunWrappedAtWords) return true;
    previous = at;
  }
  return false;
}

// Qt drops a paragraph's glyphs and character attributes once it has drawn
// it, and builds them anew, for the whole paragraph, whenever it needs the
// place of a character: on every blink of the cursor. The paragraph that
// holds the cursor keeps them if it is longer than this, which costs about
// 35 bytes a character.
constexpr int LongestParagraphLaidOutAnew = 10000;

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
constexpr int TypedCharacters = 32;
constexpr int RescanDelayMs = 300;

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
    : QPlainTextEdit(parent) {
  setObjectName(name);
  SetTextSize(kDefaultTextSize);
  QPalette colours = palette();
  colours.setColor(QPalette::Base, Cream);
  colours.setColor(QPalette::Text, color);
  setPalette(colours);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  WrapAnywhereWhileRunsAreLong();
  connect(this, &QPlainTextEdit::cursorPositionChanged, this,
          &TextArea::KeepLayoutOfCursorParagraph);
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
  rescan_.setInterval(RescanDelayMs);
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
        if (first == last && removed <= TypedCharacters && added <= TypedCharacters &&
            first.length() > LongestRunWrappedAtWords) {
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

void TextArea::KeepLayoutOfCursorParagraph() {
  const QTextBlock here = textCursor().block();
  const QTextBlock before = kept_.block();
  if (before.isValid() && before != here && before.layout()->cacheEnabled()) {
    before.layout()->setCacheEnabled(false);
    document()->markContentsDirty(before.position(), before.length());  // frees what it kept
  }
  here.layout()->setCacheEnabled(here.length() > LongestParagraphLaidOutAnew);
  kept_ = QTextCursor(here);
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

void TextArea::dragEnterEvent(QDragEnterEvent* event) {
  if (DroppedFile(*event->mimeData()).isEmpty()) {
    QPlainTextEdit::dragEnterEvent(event);
  } else {
    event->acceptProposedAction();
  }
}

void TextArea::dragMoveEvent(QDragMoveEvent* event) {
  if (DroppedFile(*event->mimeData()).isEmpty()) {
    QPlainTextEdit::dragMoveEvent(event);
  } else {
    event->acceptProposedAction();
  }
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
