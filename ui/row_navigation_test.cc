// Moving through a long paragraph laid out in pieces by keys, clicks, the
// wheel and the scroll bar, on an X server (Xvfb), as through any rows.

#include <QClipboard>
#include <QGuiApplication>
#include <QScrollBar>
#include <QWheelEvent>
#include <memory>

#include "ui/text_area_fixture.h"

namespace {

using zarnovel::TextArea;
using zarnovel::TextAreaFixture;

}  // namespace

class RowNavigationTest : public QObject {
  Q_OBJECT

 private:
  TextArea& Area() { return fixture_->Area(); }

  std::unique_ptr<TextAreaFixture> fixture_;

 private slots:
  void init() {
    fixture_ = std::make_unique<TextAreaFixture>();
    QVERIFY(fixture_->Ready());
  }
  void cleanup() { fixture_.reset(); }

  // The cursor crosses a cut between two pieces as it crosses any place
  // between two rows: by characters, words and rows, selecting with Shift,
  // to the ends of the row with Home and End, and down and back up to where
  // it was.
  void theCursorMovesAcrossAPieceBoundary() {
    const QString paragraph = QStringLiteral("Ein Absatz ohne Zeilenende. ").repeated(1000);
    const int cut = fixture_->CursorAtSecondPiece(paragraph);
    QVERIFY(cut > 0);
    const auto position = [&] { return Area().textCursor().position(); };
    struct Move {
      Qt::Key key;
      Qt::KeyboardModifiers modifiers;
      int from;
      int to;
    };
    const int word_before = paragraph.lastIndexOf(u' ', cut - 2) + 1;
    const Move moves[] = {
        {Qt::Key_Right, Qt::NoModifier, cut - 1, cut},
        {Qt::Key_Right, Qt::NoModifier, cut, cut + 1},
        {Qt::Key_Left, Qt::NoModifier, cut + 1, cut},
        {Qt::Key_Left, Qt::NoModifier, cut, cut - 1},
        {Qt::Key_Right, Qt::ControlModifier, word_before, cut},
        {Qt::Key_Left, Qt::ControlModifier, cut, word_before},
        {Qt::Key_End, Qt::NoModifier, word_before, cut - 1},
        {Qt::Key_Home, Qt::NoModifier, cut + 3, cut},
    };
    for (const Move& move : moves) {
      QTextCursor cursor = Area().textCursor();
      cursor.setPosition(move.from);
      Area().setTextCursor(cursor);
      QTest::keyClick(&Area(), move.key, move.modifiers);
      QVERIFY2(position() == move.to, qPrintable(QStringLiteral("key %1 from %2: %3, not %4")
                                                     .arg(move.key)
                                                     .arg(move.from - cut)
                                                     .arg(position() - cut)
                                                     .arg(move.to - cut)));
    }

    QTextCursor cursor = Area().textCursor();
    cursor.setPosition(cut - 2);
    Area().setTextCursor(cursor);
    for (int i = 0; i < 4; ++i) QTest::keyClick(&Area(), Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(Area().textCursor().selectedText(), paragraph.mid(cut - 2, 4));
    QTest::keyClick(&Area(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), paragraph.mid(cut - 2, 4));

    cursor.setPosition(word_before + 2);
    Area().setTextCursor(cursor);
    QTest::keyClick(&Area(), Qt::Key_Down);
    QVERIFY2(position() > cut && position() < cut + 60,
             qPrintable(QString::number(position() - cut)));
    QTest::keyClick(&Area(), Qt::Key_Up);
    QCOMPARE(position(), word_before + 2);
  }

  // The wheel and a click beside the scroll bar's slider scroll a long
  // paragraph on from where it is shown, by rows and by a page.
  void aLongParagraphScrollsByRowsAndPages() {
    Area().setPlainText(QStringLiteral("Ein Absatz ohne Zeilenende. ").repeated(3000));
    QScrollBar& bar = *Area().verticalScrollBar();
    bar.setValue(bar.maximum() / 2);
    const int middle = bar.value();
    QVERIFY2(middle > 100, qPrintable(QString::number(middle)));
    QWheelEvent wheel(QPointF(20, 20), Area().viewport()->mapToGlobal(QPointF(20, 20)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Area().viewport(), &wheel);
    QVERIFY2(bar.value() > middle, qPrintable(QString::number(bar.value() - middle)));
    const int wheeled = bar.value();
    bar.triggerAction(QAbstractSlider::SliderPageStepAdd);
    QVERIFY2(bar.value() > wheeled + 5 && bar.value() < wheeled + 30,
             qPrintable(QString::number(bar.value() - wheeled)));
  }

  // A click in a long paragraph shown from its middle puts the cursor in the
  // row under the mouse, Shift and a click select from there, and a double
  // click selects the word.
  void aClickInALongParagraphPlacesTheCursorThere() {
    const QString paragraph = QStringLiteral("Ein Absatz ohne Zeilenende. ").repeated(3000);
    Area().setPlainText(paragraph);
    const QTextBlock first = Area().document()->firstBlock();
    const auto& pieces = fixture_->Pieces();
    QScrollBar& bar = *Area().verticalScrollBar();
    bar.setValue(bar.maximum() / 2);
    const int top = bar.value();
    const qreal height = pieces.RowRect(first, top).height();
    const auto row_at = [&](int row) { return QPoint(60, qRound(height * (row + 0.5))); };
    const auto in_row = [&](int position, int row) {
      return position >= pieces.RowStart(first, top + row) &&
             position <= pieces.RowEnd(first, top + row);
    };
    QTest::mouseClick(Area().viewport(), Qt::LeftButton, {}, row_at(2));
    const int clicked = Area().textCursor().position();
    QVERIFY2(in_row(clicked, 2), qPrintable(QString::number(clicked)));
    QCOMPARE(bar.value(), top);

    QTest::mouseClick(Area().viewport(), Qt::LeftButton, Qt::ShiftModifier, row_at(5));
    const QTextCursor selection = Area().textCursor();
    QVERIFY(in_row(selection.position(), 5));
    QCOMPARE(selection.selectedText(), paragraph.mid(clicked, selection.position() - clicked));

    QTest::mouseDClick(Area().viewport(), Qt::LeftButton, {}, row_at(3));
    const QString word = Area().textCursor().selectedText();
    QVERIFY2(QStringList({"Ein", "Absatz", "ohne", "Zeilenende"}).contains(word), qPrintable(word));
  }

  // A double click in a long paragraph selects the word that Qt's cursor
  // selects there, among punctuation, digits and umlauts and in a run
  // without blanks.
  void aDoubleClickInALongParagraphSelectsQtsWord() {
    const QString paragraph =
        (QStringLiteral("Ein „Straßen-Café“, 12,5 % (o.k.) l'été; Zeilen…ende ") +
         QStringLiteral("wort,").repeated(30) + QStringLiteral(" "))
            .repeated(300);
    Area().setPlainText(paragraph);
    const QTextDocument& document = *Area().document();
    const auto& pieces = fixture_->Pieces();
    QVERIFY(pieces.InPieces(document.firstBlock()));
    QScrollBar& bar = *Area().verticalScrollBar();
    bar.setValue(bar.maximum() / 2);
    const qreal height = pieces.RowRect(document.firstBlock(), bar.value()).height();
    for (int row = 0; row < 4; ++row) {
      for (int x = 10; x < 700; x += 29) {
        const QPoint point(x, qRound(height * (row + 0.5)));
        QTest::mouseClick(Area().viewport(), Qt::LeftButton, {}, point);
        QTextCursor expected = Area().textCursor();
        expected.select(QTextCursor::WordUnderCursor);
        QTest::mouseDClick(Area().viewport(), Qt::LeftButton, {}, point);
        const QTextCursor selected = Area().textCursor();
        QCOMPARE(QStringLiteral("%1 %2 %3")
                     .arg(selected.selectionStart())
                     .arg(selected.selectionEnd())
                     .arg(selected.selectedText()),
                 QStringLiteral("%1 %2 %3")
                     .arg(expected.selectionStart())
                     .arg(expected.selectionEnd())
                     .arg(expected.selectedText()));
      }
    }
  }
};

QTEST_MAIN(RowNavigationTest)
#include "row_navigation_test.moc"
