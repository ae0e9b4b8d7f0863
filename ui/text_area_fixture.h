#ifndef ZARNOVEL_UI_TEXT_AREA_FIXTURE_H_
#define ZARNOVEL_UI_TEXT_AREA_FIXTURE_H_

// For the text area's tests: an area of the input area's designed size in a
// window of its own, focused as a user leaves it after a click, and the
// text and rows it shows.

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QWidget>
#include <memory>

#include "ui/piece_layout.h"
#include "ui/text_area.h"

namespace zarnovel {

// The rows into which `area` wraps its paragraph `number`, laid out as for
// showing them: by Qt's layout of the paragraph, or by its pieces.
inline QStringList ShownRows(const QPlainTextEdit& area, int number) {
  const QTextBlock paragraph = area.document()->findBlockByNumber(number);
  area.document()->documentLayout()->blockBoundingRect(paragraph);
  const QString text = paragraph.text();
  QStringList rows;
  const auto& pieces = *qobject_cast<const PieceLayout*>(area.document()->documentLayout());
  if (pieces.InPieces(paragraph)) {
    const int count = pieces.RowCount(paragraph);
    for (int row = 0; row < count; ++row) {
      const int start = pieces.RowStart(paragraph, row);
      const int end = row + 1 < count ? pieces.RowStart(paragraph, row + 1) : text.size();
      rows << text.mid(start, end - start);
    }
    return rows;
  }
  const QTextLayout& layout = *paragraph.layout();
  for (int i = 0; i < layout.lineCount(); ++i) {
    const QTextLine row = layout.lineAt(i);
    rows << text.mid(row.textStart(), row.textLength());
  }
  return rows;
}

class TextAreaFixture {
 public:
  TextAreaFixture()
      : window_(std::make_unique<QWidget>()),
        area_(new TextArea(window_.get(), QStringLiteral("inputArea"),
                           QStringLiteral("Texteingabe"), Qt::black)) {
    window_->resize(880, 250);
    area_->setGeometry(3, 3, 874, 243);
    window_->show();
    // Xvfb runs no window manager, so the window asks for the focus itself.
    window_->activateWindow();
    ready_ = QTest::qWaitForWindowActive(window_.get());
  }

  bool Ready() const { return ready_; }
  TextArea& Area() { return *area_; }

  // The text with "\n" between paragraphs, nothing converted.
  QString WholeText() const {
    return area_->document()->toRawText().replace(QChar::ParagraphSeparator, u'\n');
  }

  // The rows into which the area wraps its paragraph `number`.
  QStringList Rows(int number) const { return ShownRows(*area_, number); }

  const PieceLayout& Pieces() const {
    return *qobject_cast<const PieceLayout*>(area_->document()->documentLayout());
  }

  void ClickInto() { QTest::mouseClick(area_->viewport(), Qt::LeftButton, {}, QPoint(5, 5)); }

  void PlaceCursor(int position) {
    QTextCursor cursor = area_->textCursor();
    cursor.setPosition(position);
    area_->setTextCursor(cursor);
  }

  // Shows `paragraph`, long enough to be laid out in pieces, and a short one
  // after it; returns where its second piece starts, with the cursor there
  // and the area focused, or -1 if it is not in pieces.
  int CursorAtSecondPiece(const QString& paragraph) {
    area_->setPlainText(paragraph + QStringLiteral("\nZweite Zeile."));
    ClickInto();
    const QTextBlock first = area_->document()->firstBlock();
    if (!Pieces().InPieces(first)) return -1;
    const int cut = Pieces().PieceStarts(first).at(1);
    PlaceCursor(cut);
    return cut;
  }

 private:
  std::unique_ptr<QWidget> window_;
  TextArea* area_;  // owned by the window
  bool ready_ = false;
};

}  // namespace zarnovel

#endif  // ZARNOVEL_UI_TEXT_AREA_FIXTURE_H_
