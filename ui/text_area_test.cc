// The text area on an X server (Xvfb): its wrapping as the text is typed,
// the clipboard, and text dropped on it.

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QSignalSpy>
#include <memory>

#include "ui/text_area_fixture.h"

namespace {

using zarnovel::TextArea;
using zarnovel::TextAreaFixture;

}  // namespace

class TextAreaTest : public QObject {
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

  // Keys typed into a long paragraph change it by exactly what they type,
  // through the blinking cursor and leaving the paragraph too, and the
  // wrapping follows the runs
  // without break opportunities once typing pauses: a blank that splits a
  // long run lets the prose wrap at words again, letters that lengthen a run
  // past the limit make the paragraph wrap anywhere.
  void typingIntoALongParagraph_data() {
    QTest::addColumn<int>("runWords");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("wrapsAtWordsAfter");
    QTest::newRow("a blank splits a long run") << 180 << " " << true;
    QTest::newRow("letters lengthen a run") << 98 << "abcdefghijklmnopqrst" << false;
  }

  void typingIntoALongParagraph() {
    QFETCH(int, runWords);
    QFETCH(QString, typed);
    QFETCH(bool, wrapsAtWordsAfter);
    const QString prose = QStringLiteral("Ein Absatz ohne Zeilenende. ").repeated(800);
    const QString run = QStringLiteral("wort,").repeated(runWords);
    const QString paragraph = prose + run + QStringLiteral(" Ende.");
    // The prose's rows before the run, each ending at a blank or not.
    const auto prose_wraps_at_words = [&] {
      int shown = 0;
      for (const QString& row : fixture_->Rows(0)) {
        shown += row.size();
        if (shown >= prose.size()) return true;
        if (!row.endsWith(u' ')) return false;
      }
      return true;
    };
    const QString next = QStringLiteral("\nZweite Zeile.");
    Area().ReplaceText(paragraph + next);
    QCOMPARE(prose_wraps_at_words(), !wrapsAtWordsAfter);

    fixture_->ClickInto();
    const int middle = prose.size() + run.size() / 2;
    QTextCursor cursor = Area().textCursor();
    cursor.setPosition(middle);
    Area().setTextCursor(cursor);
    QTest::keyClicks(&Area(), typed + "x");
    QTest::keyClick(&Area(), Qt::Key_Backspace);
    QTest::keyClick(&Area(), Qt::Key_Left);
    QCOMPARE(Area().textCursor().position(), middle + typed.size() - 1);
    QString expected = paragraph;
    expected.insert(middle, typed);
    QCOMPARE(fixture_->WholeText(), expected + next);

    QTRY_COMPARE_WITH_TIMEOUT(prose_wraps_at_words(), wrapsAtWordsAfter, 3000);
    QTest::qWait(1200);  // the cursor blinks
    QCOMPARE(fixture_->Rows(0).join(QString()), expected);
    QTest::keyClick(&Area(), Qt::Key_End, Qt::ControlModifier);
    QTest::qWait(600);
    QCOMPARE(Area().textCursor().blockNumber(), 1);
    QCOMPARE(fixture_->Rows(0).join(QString()), expected);
    QTest::keyClick(&Area(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&Area(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), expected + next);
  }

  void ctrlCCopiesPlainTextAsShown() {
    Area().setPlainText(QStringLiteral("Ein\u00a0Abstand\nund mehr"));
    fixture_->ClickInto();
    QTest::keyClick(&Area(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&Area(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Ein\u00a0Abstand\nund mehr"));
    QCOMPARE(QGuiApplication::clipboard()->mimeData()->formats(), QStringList{"text/plain"});
  }

  // Dropped text that is not a file goes into the input where it is dropped.
  void droppedTextIsInserted() {
    Area().setPlainText(QStringLiteral("Ende"));
    QMimeData data;
    data.setText(QStringLiteral("Anfang "));
    QSignalSpy files(&Area(), &TextArea::fileDropped);
    QWidget& target = *Area().viewport();
    QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &enter);
    QDragMoveEvent move(QPoint(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &move);
    QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &drop);
    QCOMPARE(fixture_->WholeText(), QStringLiteral("Anfang Ende"));
    QCOMPARE(files.count(), 0);
  }
};

QTEST_MAIN(TextAreaTest)
#include "text_area_test.moc"
