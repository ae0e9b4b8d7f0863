// Typing into a long paragraph laid out in pieces, on an X server (Xvfb):
// the text, the rows shown, the clipboard and the steps of undo, as Qt's
// own typing gives them in a short paragraph.

#include <QClipboard>
#include <QGuiApplication>
#include <QKeySequence>
#include <memory>

#include "ui/text_area_fixture.h"

namespace {

using zarnovel::TextArea;
using zarnovel::TextAreaFixture;

}  // namespace

class PieceTypingTest : public QObject {
  Q_OBJECT

 private:
  TextArea& Area() { return fixture_->Area(); }
  // The text and the cursor after each step of undo of `keys` typed at `at`
  // in `paragraph`, and after each step of redo; in `keys`, < is Backspace,
  // > Delete, [ and ] Left and Right, ^ a paste, ~ undo.
  QStringList UndoSteps(const QString& paragraph, int at, const QString& keys) {
    Area().setPlainText(paragraph + QStringLiteral("\nZweite Zeile."));
    fixture_->ClickInto();
    QTextCursor cursor = Area().textCursor();
    cursor.setPosition(at);
    Area().setTextCursor(cursor);
    QGuiApplication::clipboard()->setText(QStringLiteral("Kopie"));
    for (const QChar key : keys) {
      switch (key.unicode()) {
        case u'<':
          QTest::keyClick(&Area(), Qt::Key_Backspace);
          break;
        case u'>':
          QTest::keyClick(&Area(), Qt::Key_Delete);
          break;
        case u'[':
          QTest::keyClick(&Area(), Qt::Key_Left);
          break;
        case u']':
          QTest::keyClick(&Area(), Qt::Key_Right);
          break;
        case u'^':
          QTest::keySequence(&Area(), QKeySequence::Paste);
          break;
        case u'~':
          QTest::keySequence(&Area(), QKeySequence::Undo);
          break;
        default:  // keyClicks takes ASCII only
          QTest::sendKeyEvent(QTest::Click, &Area(), Qt::Key(key.toUpper().unicode()), QString(key),
                              Qt::NoModifier);
      }
    }
    const auto state = [&] {
      return QStringLiteral("%1 %2")
          .arg(Area().textCursor().position())
          .arg(fixture_->WholeText().left(60));
    };
    QStringList steps;
    const QTextDocument& document = *Area().document();
    while (document.isUndoAvailable()) {
      QTest::keySequence(&Area(), QKeySequence::Undo);
      steps << state();
    }
    while (document.isRedoAvailable()) {
      QTest::keySequence(&Area(), QKeySequence::Redo);
      steps << state();
    }
    return steps;
  }

  std::unique_ptr<TextAreaFixture> fixture_;

 private slots:
  void init() {
    fixture_ = std::make_unique<TextAreaFixture>();
    QVERIFY(fixture_->Ready());
  }
  void cleanup() { fixture_.reset(); }

  // Keys typed and deleted on both sides of a cut between two pieces change
  // the paragraph by exactly what they do: in the text, in the rows shown
  // and on the clipboard; undo gives back the text before them, redo the
  // text after.
  void editsAcrossAPieceBoundaryAreTheUsersText() {
    const QString paragraph = QStringLiteral("Ein Absatz ohne Zeilenende. ").repeated(1000);
    const QString next = QStringLiteral("\nZweite Zeile.");
    const int cut = fixture_->CursorAtSecondPiece(paragraph);
    QVERIFY(cut > 0);
    QVERIFY2(paragraph.at(cut - 1) == u' ', qPrintable(paragraph.mid(cut - 10, 20)));

    QTest::keyClicks(&Area(), QStringLiteral("xy"));
    QTest::keyClick(&Area(), Qt::Key_Backspace);
    QTest::keyClick(&Area(), Qt::Key_Backspace);
    QTest::keyClick(&Area(), Qt::Key_Backspace);  // the blank before the cut
    QTest::keyClick(&Area(), Qt::Key_Delete);     // the letter after it
    QTest::keyClicks(&Area(), QStringLiteral("-"));
    for (int i = 0; i < 6; ++i) QTest::keyClick(&Area(), Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClicks(&Area(), QStringLiteral("Q"));  // over the cut's old place
    QString expected = paragraph;
    expected.replace(cut - 1, 2, QStringLiteral("-"));
    expected.replace(cut - 6, 6, QStringLiteral("Q"));
    QCOMPARE(fixture_->WholeText(), expected + next);
    QCOMPARE(fixture_->Rows(0).join(QString()), expected);
    QTest::keyClick(&Area(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&Area(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), expected + next);

    for (int i = 0; i < 20 && fixture_->WholeText() != paragraph + next; ++i) {
      QTest::keySequence(&Area(), QKeySequence::Undo);
    }
    QCOMPARE(fixture_->WholeText(), paragraph + next);
    QCOMPARE(fixture_->Rows(0).join(QString()), paragraph);
    for (int i = 0; i < 20 && fixture_->WholeText() != expected + next; ++i) {
      QTest::keySequence(&Area(), QKeySequence::Redo);
    }
    QCOMPARE(fixture_->WholeText(), expected + next);
    QCOMPARE(fixture_->Rows(0).join(QString()), expected);
  }

  // Keys typed and deleted in a paragraph in pieces, which the area edits
  // itself, make the steps of undo and redo that Qt's view makes of them in
  // a short paragraph: each gives back the same text and cursor.
  void editsInPiecesUndoInQtsSteps_data() {
    QTest::addColumn<int>("at");
    QTest::addColumn<QString>("keys");
    // "Ein Absatz mit " is 15 characters, the emoji two.
    QTest::newRow("typed") << 20 << QStringLiteral("abc");
    QTest::newRow("typed, then deleted past it") << 20 << QStringLiteral("ab<<<<");
    QTest::newRow("deleted forward, then back") << 20 << QStringLiteral(">>><<");
    QTest::newRow("typed, then elsewhere") << 20 << QStringLiteral("ab[c]d");
    QTest::newRow("typed, away and back") << 20 << QStringLiteral("ab][c");
    QTest::newRow("typed after a paste") << 20 << QStringLiteral("^xy");
    QTest::newRow("deleted in a paste") << 20 << QStringLiteral("^<<>");
    QTest::newRow("back and forth") << 20 << QStringLiteral("<><>a<");
    QTest::newRow("typed, undone, typed") << 20 << QStringLiteral("ab~cd");
    QTest::newRow("deleted, undone, deleted") << 20 << QStringLiteral("<<~<<");
    QTest::newRow("umlauts") << 20 << QStringLiteral("äöß<");
    QTest::newRow("an emoji deleted") << 17 << QStringLiteral("<<>>");
    QTest::newRow("at the paragraph's start") << 0 << QStringLiteral("<a<<");
  }

  void editsInPiecesUndoInQtsSteps() {
    QFETCH(int, at);
    QFETCH(QString, keys);
    const QString sentence = QStringLiteral("Ein Absatz mit 😀 ohne Zeilenende. ");
    const QStringList in_qts_way = UndoSteps(sentence.repeated(3), at, keys);
    const QStringList in_pieces = UndoSteps(sentence.repeated(400), at, keys);
    const auto& layout = fixture_->Pieces();
    QVERIFY(layout.InPieces(Area().document()->firstBlock()));
    QVERIFY(!in_qts_way.isEmpty());
    QCOMPARE(in_pieces, in_qts_way);
  }
};

QTEST_MAIN(PieceTypingTest)
#include "piece_typing_test.moc"
