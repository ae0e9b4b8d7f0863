// Drives the real window on an X server (Xvfb): mouse clicks on the command
// bar and the button, keys into the text areas, pixels of the colour frames,
// and the X clipboard as another program (xclip) sees it.

#include "ui/main_window.h"

#include <unistd.h>

#include <QAbstractButton>
#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFontInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QStatusBar>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <random>
#include <utility>

#include "text/file_message.h"
#include "ui/background_task.h"
#include "ui/commands.h"
#include "ui/piece_layout.h"
#include "ui/text_area_fixture.h"
#include "ui/x11_probe.h"

using zarnovel::MainWindow;

namespace {

enum class Cue { kInput, kOutput };

const QColor kLime(0, 255, 0);
const QColor kBlue(0, 0, 255);

// The text of a document with "\n" between paragraphs, nothing converted.
QString WholeText(const QPlainTextEdit& area) {
  QString text = area.document()->toRawText();
  text.replace(QChar::ParagraphSeparator, u'\n');
  return text;
}

QStringList Paragraphs(const QPlainTextEdit& area) {
  QStringList paragraphs = WholeText(area).split(u'\n');
  if (paragraphs.last().isEmpty()) paragraphs.removeLast();
  return paragraphs;
}

// The non-blank characters of a text, sorted: what scrambling must keep.
QString Letters(const QString& text) {
  QString letters;
  for (QChar c : text) {
    if (!c.isSpace()) letters += c;
  }
  std::sort(letters.begin(), letters.end());
  return letters;
}

// The version and the date of the latest release in the metainfo, the first
// of its <releases>.
std::pair<QString, QString> LatestRelease() {
  QFile file(QStringLiteral(ZARNOVEL_METAINFO_FILE));
  if (!file.open(QIODevice::ReadOnly)) return {};
  static const QRegularExpression release(
      QStringLiteral("<release version=\"([^\"]+)\" date=\"([0-9]+)-([0-9]+)-[0-9]+\""));
  const QRegularExpressionMatch match = release.match(QString::fromUtf8(file.readAll()));
  return {match.captured(1), match.captured(3) + u'/' + match.captured(2)};
}

QString ReadInstructionsFile() {
  QFile file(QStringLiteral(ZARNOVEL_INSTRUCTIONS_FILE));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll());
}

// Runs xclip to completion while the event loop keeps going, so that this
// process can serve the clipboard it owns. Returns its standard output.
QByteArray RunXclip(const QStringList& arguments, const QByteArray& input = {}) {
  QProcess xclip;
  xclip.start(QStringLiteral("xclip"), QStringList{"-selection", "clipboard"} + arguments);
  if (!xclip.waitForStarted()) return "xclip did not start";
  xclip.write(input);
  xclip.closeWriteChannel();
  if (!QTest::qWaitFor([&] { return xclip.state() == QProcess::NotRunning; }, 10000)) {
    xclip.kill();
    return "xclip timed out";
  }
  return xclip.readAllStandardOutput();
}

// A command given by click or keys while a control has the focus, and what it
// must do and leave alone.
struct CommandCase {
  const char* name;
  const char* command;  // a section of the bar, or "Konvert"
  const char* how;      // "click", or the keys as X names them
  const char* focus;    // the control that has the focus before
  Cue cue_after;
  const char* source_after;  // "user", "instructions", "empty", "clipboard"
  const char* output_after;  // output area and status line: "kept", "empty", "new"
  bool copied;               // the output is on the clipboard
};

constexpr char kPaste[] = "Einfügen aus Zwischenablage";
constexpr char kCopy[] = "Kopieren in Zwischenablage";
constexpr CommandCase kCommandCases[] = {
    {"Hilfe, input cue", "Hilfe", "click", "inputArea", Cue::kInput, "instructions", "kept", false},
    {"Hilfe, output cue", "Hilfe", "click", "outputArea", Cue::kOutput, "instructions", "kept",
     false},
    {"Hilfe, F1 in the input", "Hilfe", "F1", "inputArea", Cue::kInput, "instructions", "kept",
     false},
    {"Hilfe, F1 in the output", "Hilfe", "F1", "outputArea", Cue::kOutput, "instructions", "kept",
     false},
    {"Löschen oben", "Löschen oben", "click", "outputArea", Cue::kInput, "empty", "kept", false},
    {"Löschen unten", "Löschen unten", "click", "inputArea", Cue::kOutput, "user", "empty", false},
    {"Löschen oben, keys in the input", "Löschen oben", "Ctrl+Shift+BackSpace", "inputArea",
     Cue::kInput, "empty", "kept", false},
    {"Löschen unten, keys in the output", "Löschen unten", "Ctrl+Shift+Delete", "outputArea",
     Cue::kOutput, "user", "empty", false},
    {"Löschen unten, keys on the mode", "Löschen unten", "Ctrl+Shift+Delete", "withExceptions",
     Cue::kOutput, "user", "empty", false},
    {"Einfügen", kPaste, "click", "outputArea", Cue::kInput, "clipboard", "kept", false},
    {"Einfügen, keys in the input", kPaste, "Ctrl+Shift+v", "inputArea", Cue::kInput, "clipboard",
     "kept", false},
    {"Einfügen, keys in the output", kPaste, "Ctrl+Shift+v", "outputArea", Cue::kInput, "clipboard",
     "kept", false},
    {"Kopieren", kCopy, "click", "inputArea", Cue::kOutput, "user", "kept", true},
    {"Kopieren, keys in the input", kCopy, "Ctrl+Shift+c", "inputArea", Cue::kOutput, "user",
     "kept", true},
    {"Kopieren, keys on the mode", kCopy, "Ctrl+Shift+c", "withoutExceptions", Cue::kOutput, "user",
     "kept", true},
    {"Konvert", "Konvert", "click", "inputArea", Cue::kOutput, "user", "new", false},
    {"Konvert, Ctrl+Return in the input", "Konvert", "Ctrl+Return", "inputArea", Cue::kOutput,
     "user", "new", false},
    {"Konvert, keypad Ctrl+Enter in the output", "Konvert", "Ctrl+KP_Enter", "outputArea",
     Cue::kOutput, "user", "new", false},
    {"Konvert, Ctrl+Return on the mode", "Konvert", "Ctrl+Return", "withoutExceptions",
     Cue::kOutput, "user", "new", false},
    {"Konvert, Return on the button", "Konvert", "Return", "konvertButton", Cue::kOutput, "user",
     "new", false},
    {"Konvert, keypad Enter on the button", "Konvert", "KP_Enter", "konvertButton", Cue::kOutput,
     "user", "new", false},
    {"Konvert, Space on the button", "Konvert", "space", "konvertButton", Cue::kOutput, "user",
     "new", false},
};
// The contrast ratio of two colours as WCAG defines it, from 1 to 21.
double Contrast(const QColor& a, const QColor& b) {
  auto luminance = [](const QColor& colour) {
    auto linear = [](double channel) {
      return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
  };
  const double first = luminance(a);
  const double second = luminance(b);
  return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

// The text of a PDF as poppler's pdftotext reads it, without the footers.
QString PdfText(const QString& path) {
  QProcess reader;
  reader.start(QStringLiteral("pdftotext"), {"-enc", "UTF-8", path, "-"});
  if (!reader.waitForFinished() || reader.exitCode() != 0) return {};
  static const QRegularExpression footer(QStringLiteral("^(Lösung, )?Seite \\d+ von \\d+$"),
                                         QRegularExpression::MultilineOption);
  return QString::fromUtf8(reader.readAllStandardOutput()).remove(footer);
}

// The words of a text, in order. A non-breaking space separates them too:
// the serif font draws it with the space's glyph, which pdftotext reads back
// as a space.
QStringList Words(const QString& text) {
  static const QRegularExpression space(QStringLiteral("[ \\t\\n\\r\\f\\x{a0}]+"));
  return text.split(space, Qt::SkipEmptyParts);
}

// Notes that Qt delivered a key release, so that a test knows when keys it
// sent through the X server have been handled.
class KeyReleases : public QObject {
 public:
  bool seen = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyRelease) seen = true;
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT

 private:
  template <typename Widget>
  Widget& Control(const char* name) {
    auto* control = window_->findChild<Widget*>(QString::fromLatin1(name));
    if (control == nullptr) qFatal("no control %s", name);
    return *control;
  }
  QPlainTextEdit& InputArea() { return Control<QPlainTextEdit>("inputArea"); }
  QPlainTextEdit& OutputArea() { return Control<QPlainTextEdit>("outputArea"); }
  QLabel& StatusLine() { return Control<QLabel>("statusLine"); }
  int MenuBarHeight() { return Control<QWidget>("menuBar").height(); }
  // The window's size as designed, grown by the menu bar's height.
  QSize DesignedWindowSize() { return QSize(901, 692 + MenuBarHeight()); }
  // Where `control` stands in the designed window below the menu bar, or in
  // its frame.
  QRect Designed(const QWidget& control) {
    if (control.parentWidget() != window_.get()) return control.geometry();
    return control.geometry().translated(0, -MenuBarHeight());
  }

  void ClickSection(const QString& text) {
    auto& header = Control<QHeaderView>("commandBar");
    for (int i = 0; i < header.count(); ++i) {
      if (header.model()->headerData(i, Qt::Horizontal).toString().replace(u'\n', u' ') == text) {
        const QPoint centre(header.sectionViewportPosition(i) + header.sectionSize(i) / 2,
                            header.height() / 2);
        QTest::mouseClick(header.viewport(), Qt::LeftButton, {}, centre);
        return;
      }
    }
    QFAIL(qPrintable("no section " + text));
  }
  void Konvert() { QTest::mouseClick(&Control<QPushButton>("konvertButton"), Qt::LeftButton); }
  // Chooses the settings beside the modes as a user does.
  void ChooseSettings(const QString& share, const QString& min_length, const QString& kept) {
    for (auto [name, text] :
         {std::pair("shareChoice", share), std::pair("minLengthChoice", min_length)}) {
      auto& choice = Control<QComboBox>(name);
      const int index = choice.findText(text);
      QVERIFY2(index >= 0, qPrintable(text));
      choice.setCurrentIndex(index);
    }
    auto& words = Control<QLineEdit>("keptWordsEdit");
    words.clear();
    words.insert(kept);  // as typing does; QTest types Latin-1 only
    QCOMPARE(words.text(), kept);
  }
  // The two counts of the status line: words, and words without a swap.
  std::pair<int, int> StatusCounts() {
    static const QRegularExpression counts(QStringLiteral("^(\\d+) W\\S+   -  (\\d+) W"));
    const QRegularExpressionMatch match = counts.match(StatusLine().text());
    if (!match.hasMatch()) return {-1, -1};
    return {match.captured(1).toInt(), match.captured(2).toInt()};
  }
  // Sends keys to the window through the X server and waits until Qt has
  // delivered them.
  void PressThroughX(const QString& keys) {
    KeyReleases releases;
    qApp->installEventFilter(&releases);
    QVERIFY2(zarnovel::SendKeysThroughX(window_->winId(), keys), qPrintable(keys));
    QVERIFY2(QTest::qWaitFor([&] { return releases.seen; }, 5000), qPrintable(keys));
  }
  // A command of the bar or Konvert, by a mouse click or by keys.
  void Give(const QString& command, const QString& how) {
    if (how != "click") {
      PressThroughX(how);
    } else if (command == "Konvert") {
      Konvert();
    } else {
      ClickSection(command);
    }
  }
  void ClickInto(QPlainTextEdit& area) {
    QTest::mouseClick(area.viewport(), Qt::LeftButton, {}, QPoint(5, 5));
  }
  void TypeSource(const QString& text) {
    ClickInto(InputArea());
    InputArea().selectAll();
    QTest::keyClicks(&InputArea(), text);
  }

  // The colour of a panel's frame, read from the window's pixels just inside
  // the bevel on the left edge.
  QColor FrameColour(const char* panel) {
    const QRect geometry = Control<QWidget>(panel).geometry();
    return window_->grab().toImage().pixelColor(geometry.left() + 2, geometry.center().y());
  }
  Cue CurrentCue() {
    const QColor source = FrameColour("inputFrame");
    const QColor destination = FrameColour("outputFrame");
    if (source == kLime && destination == kBlue) return Cue::kInput;
    if (source == kBlue && destination == kLime) return Cue::kOutput;
    qWarning() << "no cue: source" << source << "destination" << destination;
    return Cue(-1);
  }
  void SetCue(Cue cue) {
    ClickInto(cue == Cue::kInput ? InputArea() : OutputArea());
    QCOMPARE(CurrentCue(), cue);
  }

  // The window as a user starts it, with the settings its last run kept.
  void StartWindow() {
    window_ = std::make_unique<MainWindow>();
    window_->show();
    // Xvfb runs no window manager, so the window asks for the focus itself.
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
  }

  QTemporaryDir settings_folder_;  // the tests' own, never the user's settings
  // Waits for a dialog of the window that is shown, by its objectName.
  template <typename Dialog>
  Dialog* WaitForDialog(const char* name) {
    Dialog* found = nullptr;
    const bool shown = QTest::qWaitFor(
        [&] {
          found = window_->findChild<Dialog*>(QString::fromLatin1(name));
          return found != nullptr && found->isVisible();
        },
        5000);
    return shown ? found : nullptr;
  }
  // Types `path` into the file dialog and presses Return, or only Return
  // when `path` is empty; waits until the dialog is gone.
  void ChooseInDialog(const char* dialog_name, const QString& path) {
    QPointer<QFileDialog> dialog = WaitForDialog<QFileDialog>(dialog_name);
    QVERIFY2(dialog, dialog_name);
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(name);
    if (!path.isEmpty()) {
      // Set rather than typed: typing lets the completer step into each
      // folder as its name completes.
      name->setText(path);
    }
    QTest::keyClick(name, Qt::Key_Return);
    QVERIFY(QTest::qWaitFor([&] { return dialog.isNull() || !dialog->isVisible(); }, 5000));
    WaitForTask("openTask");
  }
  // The text of the window's message, which it then closes; empty if none.
  QString TakeMessage() {
    auto* box = window_->findChild<QMessageBox*>(QStringLiteral("message"));
    if (box == nullptr || !box->isVisible()) return {};
    const QString text = box->text();
    delete box;
    return text;
  }
  void DropFile(QWidget& target, const QString& path) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &enter);
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &drop);
    WaitForTask("openTask");
  }
  zarnovel::BackgroundTask& Task(const char* name) {
    return Control<zarnovel::BackgroundTask>(name);
  }
  // Waits until the window's task `name` ("conversionTask", "openTask") has
  // shown its result, where it ran longer than Konvert or the drop.
  void WaitForTask(const char* name) {
    QVERIFY(QTest::qWaitFor([&] { return !Task(name).Running(); }, 30000));
  }
  // No progress window stays once the tasks have ended.
  bool NoProgressWindow() {
    const QList<QProgressDialog*> windows = window_->findChildren<QProgressDialog*>();
    return std::ranges::none_of(windows, &QWidget::isVisible);
  }
  // Checks the title that the worksheet's dialog proposes and accepts it
  // with Return, as a user does.
  void AcceptWorksheetDialog(const QString& proposed_title) {
    QPointer<QDialog> dialog = WaitForDialog<QDialog>("worksheetDialog");
    QVERIFY(dialog);
    auto* title = dialog->findChild<QLineEdit*>(QStringLiteral("title"));
    QVERIFY(title);
    QCOMPARE(title->text(), proposed_title);
    QTest::keyClick(title, Qt::Key_Return);
    QVERIFY(QTest::qWaitFor([&] { return dialog.isNull() || !dialog->isVisible(); }, 5000));
  }
  int TextSize(const QPlainTextEdit& area) { return area.font().pixelSize(); }
  QString QuotedName(const QString& path) {
    return QString::fromStdString(zarnovel::QuotedName(path.toStdString()));
  }

  // A text that takes the engine some hundred milliseconds on any machine,
  // so that its conversion runs on the window's task; written once as a
  // file.
  static QString LongText() {
    return QStringLiteral("Ein Haus am Waldrand, dahinter viele Bäume und Wiesen.\n")
        .repeated(400000);
  }
  QString LongTextFile() {
    const QString path = settings_folder_.filePath(QStringLiteral("lang.txt"));
    if (!QFileInfo::exists(path)) {
      QFile file(path);
      if (!file.open(QIODevice::WriteOnly) || file.write(LongText().toUtf8()) < 0) return {};
    }
    return path;
  }

  std::unique_ptr<MainWindow> window_;

 private slots:
  void initTestCase() {
    QVERIFY(settings_folder_.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings_folder_.path());
    zarnovel::InstallGermanToolkitTexts(*qApp);
  }

  // Each test starts from no kept settings.
  void init() {
    QSettings(QStringLiteral("zarnovel"), QStringLiteral("fimbratsch")).clear();
    window_ = std::make_unique<MainWindow>();
    window_->show();
    // Xvfb runs no window manager, so the window asks for the focus itself.
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
  }

  void cleanup() { window_.reset(); }

  void startsWithInstructionsAndInputCue() {
    const QString instructions = ReadInstructionsFile();
    QVERIFY(!instructions.isEmpty());
    QCOMPARE(WholeText(InputArea()), instructions);
    QVERIFY(WholeText(OutputArea()).isEmpty());
    QVERIFY(StatusLine().text().isEmpty());
    QVERIFY(Control<QRadioButton>("withExceptions").isChecked());
    QVERIFY(!Control<QRadioButton>("withoutExceptions").isChecked());
    QCOMPARE(Control<QComboBox>("shareChoice").currentText(), QStringLiteral("100 %"));
    QCOMPARE(Control<QComboBox>("minLengthChoice").currentText(), QStringLiteral("4"));
    QCOMPARE(Control<QLineEdit>("keptWordsEdit").text(), QString());
    QCOMPARE(QApplication::focusWidget(), &InputArea());
    QCOMPARE(CurrentCue(), Cue::kInput);
    // The starting text is not an edit the user can undo.
    QVERIFY(!InputArea().document()->isUndoAvailable());
  }

  void windowHasItsSizeTitleAndTexts() {
    QCOMPARE(window_->size(), DesignedWindowSize());
    QCOMPARE(window_->minimumSize(), DesignedWindowSize());
    QCOMPARE(window_->windowTitle(), QStringLiteral("   Zarnovel  -  Fimbratsch"));
    QVERIFY(!(window_->windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(window_->windowFlags() & Qt::WindowMaximizeButtonHint);
    QCOMPARE(Control<QPushButton>("konvertButton").text(),
             QStringLiteral("V         Konvert        V"));
    QStringList panels;
    for (QLabel* panel : Control<QStatusBar>("statusBar").findChildren<QLabel*>()) {
      panels << panel->text();
    }
    // The version and the month of the release that the metainfo names last.
    const auto [version, month] = LatestRelease();
    QVERIFY(!version.isEmpty());
    QCOMPARE(panels.mid(1), (QStringList{" V " + version, " " + month, ""}));
    for (const char* area : {"inputArea", "outputArea"}) {
      const QString family = QFontInfo(Control<QPlainTextEdit>(area).font()).family();
      QVERIFY2(family == "Times New Roman" || family == "Liberation Serif", qPrintable(family));
    }
  }

  // At the designed size every control of the designed layout stands where
  // it is drawn; the settings fill only the free space beside the modes,
  // each whole, none over another, their texts not cut.
  void designedLayoutStaysAndTheSettingsFitBesideTheModes() {
    const struct {
      const char* name;
      QRect designed;  // in the window, the areas in their frames
    } controls[] = {
        {"commandBar", {0, 0, 901, 32}},        {"inputFrame", {8, 64, 880, 250}},
        {"inputArea", {3, 3, 874, 243}},        {"konvertButton", {312, 328, 201, 33}},
        {"outputFrame", {8, 376, 880, 250}},    {"outputArea", {3, 3, 874, 244}},
        {"withExceptions", {12, 628, 109, 17}}, {"withoutExceptions", {12, 644, 109, 19}},
        {"statusLine", {424, 640, 393, 13}},    {"statusBar", {0, 673, 901, 19}},
    };
    for (const auto& control : controls) {
      QCOMPARE(Designed(Control<QWidget>(control.name)), control.designed);
    }
    QCOMPARE(Designed(Control<QWidget>("inputLabel")).topLeft(), QPoint(64, 34));
    QCOMPARE(Designed(Control<QWidget>("outputLabel")).topLeft(), QPoint(64, 344));

    const QRect free(125, 628, 295, 35);
    QList<QRect> taken;
    for (QWidget* part :
         Control<QWidget>("settingsPanel").findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      const QRect in_window(part->mapTo(window_.get(), QPoint(0, -MenuBarHeight())), part->size());
      const QString what = part->objectName() + u' ' + QString::number(in_window.x()) + u',' +
                           QString::number(in_window.y());
      QVERIFY2(part->isVisible() && free.contains(in_window), qPrintable(what));
      for (const QRect& other : taken) QVERIFY2(!other.intersects(in_window), qPrintable(what));
      taken << in_window;
      if (auto* label = qobject_cast<QLabel*>(part)) {
        QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width(),
                 qPrintable(label->text()));
      }
      if (auto* choice = qobject_cast<QComboBox*>(part)) {
        QStyleOptionComboBox option;
        option.initFrom(choice);
        const QRect field = choice->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                            QStyle::SC_ComboBoxEditField, choice);
        for (int i = 0; i < choice->count(); ++i) {
          QVERIFY2(choice->fontMetrics().horizontalAdvance(choice->itemText(i)) <= field.width(),
                   qPrintable(choice->itemText(i)));
        }
      }
    }
    QCOMPARE(taken.size(), 6);  // three labels, three controls
    for (const char* control : {"shareChoice", "minLengthChoice", "keptWordsEdit"}) {
      QVERIFY2(!Control<QWidget>(control).toolTip().isEmpty(), control);
    }
  }

  // The instructions as a German teacher writes them, in the area and in
  // the file beside the program.
  void instructionsAreCorrectGerman_data() {
    QTest::addColumn<QString>("wrong");
    QTest::addColumn<QString>("right");
    QTest::newRow("comma before dass") << "ist dass"
                                       << "ist, dass";
    QTest::newRow("das Einzige") << "Das einzige"
                                 << "Das Einzige";
    QTest::newRow("polite Sie") << "klicken sie"
                                << "klicken Sie";
    QTest::newRow("im unteren") << "im unterem"
                                << "im unteren Textfeld";
    QTest::newRow("German quotes, Konvert") << "\"Konvert\""
                                            << "die Schaltfläche „Konvert“";
    QTest::newRow("German quotes, Löschen oben") << "\"Löschen oben\""
                                                 << "die Schaltfläche „Löschen oben“";
  }
  void instructionsAreCorrectGerman() {
    QFETCH(QString, wrong);
    QFETCH(QString, right);
    for (const QString& text : {WholeText(InputArea()), ReadInstructionsFile()}) {
      QVERIFY2(!text.contains(wrong), qPrintable(wrong));
      QVERIFY2(text.contains(right), qPrintable(right));
    }
  }

  // Each setting changes what Konvert gives. "Haus" always changes with
  // exceptions, so the unchanged words are those that a setting left alone:
  // a share of 25 % leaves about three in four, 50 % about half (bounds
  // that a fair draw passes but for one run in millions).
  void settingsChangeWhatKonvertGives_data() {
    QTest::addColumn<QString>("share");
    QTest::addColumn<QString>("minLength");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<bool>("withExceptions");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("keptInOutput");  // a piece that the output holds as it is
    QTest::addColumn<int>("leastUnchanged");
    QTest::addColumn<int>("mostUnchanged");
    const QString houses = QStringLiteral("Haus ").repeated(200).trimmed();
    QTest::newRow("100 %: every word") << "100 %"
                                       << "4"
                                       << "" << true << houses << "" << 0 << 0;
    QTest::newRow("50 %: about half") << "50 %"
                                      << "4"
                                      << "" << true << houses << "" << 60 << 140;
    QTest::newRow("25 %: most stay") << "25 %"
                                     << "4"
                                     << "" << true << houses << "" << 120 << 180;
    QTest::newRow("Mindestlänge 10: shorter words stay")
        << "100 %"
        << "10"
        << "" << true << "Haus Schule Fenster Wissenschaftler"
        << "Haus Schule Fenster " << 3 << 4;
    QTest::newRow("kept words, with exceptions")
        << "100 %"
        << "4"
        << "Karl-Heinz, Maria  Photosynthese" << true << "Karl-Heinz Maria Photosynthese Haus"
        << "Karl-Heinz Maria Photosynthese " << 3 << 3;
    QTest::newRow("kept words, without exceptions")
        << "100 %"
        << "4"
        << "Karl-Heinz,Maria,Photosynthese" << false
        << "Photosynthese Karl-Heinz Maria Verantwortung"
        << "Photosynthese Karl-Heinz Maria " << 3 << 4;
    QTest::newRow("a kept part, typed decomposed")
        << "100 %"
        << "4"
        << "Heinz Mu\u0308nchen" << true << "Karl-Heinz M\u00fcnchen Haus"
        << "-Heinz M\u00fcnchen " << 1 << 1;
  }
  void settingsChangeWhatKonvertGives() {
    QFETCH(QString, share);
    QFETCH(QString, minLength);
    QFETCH(QString, kept);
    QFETCH(bool, withExceptions);
    QFETCH(QString, input);
    QFETCH(QString, keptInOutput);
    QFETCH(int, leastUnchanged);
    QFETCH(int, mostUnchanged);
    ChooseSettings(share, minLength, kept);
    const char* mode = withExceptions ? "withExceptions" : "withoutExceptions";
    QTest::mouseClick(&Control<QRadioButton>(mode), Qt::LeftButton);
    InputArea().setPlainText(input);
    Konvert();
    const QString output = WholeText(OutputArea());
    QCOMPARE(Letters(output), Letters(input));
    QVERIFY2(output.contains(keptInOutput), qPrintable(output));
    const auto [words, unchanged] = StatusCounts();
    QCOMPARE(words, static_cast<int>(input.count(u' ')) + 1);
    QVERIFY2(unchanged >= leastUnchanged && unchanged <= mostUnchanged,
             qPrintable(StatusLine().text()));
  }

  // A long conversion runs off the window's thread: presses of Konvert,
  // by a click or the key, are ignored while it runs (one run, not one per
  // press), and Escape cancels it, leaving the output as it was.
  void aLongKonvertIgnoresPressesAndCanBeCancelled_data() {
    QTest::addColumn<bool>("cancel");
    QTest::newRow("runs to its end") << false;
    QTest::newRow("cancelled with Escape") << true;
  }
  void aLongKonvertIgnoresPressesAndCanBeCancelled() {
    QFETCH(bool, cancel);
    InputArea().setPlainText(QStringLiteral("Haus"));
    Konvert();
    const QString before = WholeText(OutputArea());
    const QString status = StatusLine().text();
    InputArea().setPlainText(LongText());
    QSignalSpy started(&Task("conversionTask"), &zarnovel::BackgroundTask::started);
    QSignalSpy finished(&Task("conversionTask"), &zarnovel::BackgroundTask::finished);
    Konvert();
    QVERIFY(Task("conversionTask").Running());
    Konvert();
    QTest::keyClick(&InputArea(), Qt::Key_Return, Qt::ControlModifier);
    Konvert();
    QCOMPARE(started.size(), 1);
    if (cancel) {
      PressThroughX(QStringLiteral("Escape"));
      QVERIFY(!Task("conversionTask").Running());
      QTest::qWait(1000);  // longer than the run would take: its result never comes
      QCOMPARE(WholeText(OutputArea()), before);
      QCOMPARE(StatusLine().text(), status);
      QCOMPARE(finished.size(), 0);
    } else {
      WaitForTask("conversionTask");
      QTest::qWait(200);  // no press was kept for later
      QCOMPARE(started.size(), 1);
      QCOMPARE(finished.size(), 1);
      QCOMPARE(OutputArea().document()->blockCount(), 400001);
      QVERIFY(NoProgressWindow());
      QVERIFY(StatusLine().text().startsWith(QStringLiteral("3600000 Wörter")));
    }
  }

  // Beenden while a conversion runs ends the program at once, before the
  // conversion would have shown its result. The text comes from a file, so
  // that nothing typed would be lost.
  void beendenDuringAConversionEndsAtOnce() {
    const QString file = LongTextFile();
    window_->OpenFile(file);
    WaitForTask("openTask");
    QCOMPARE(InputArea().document()->blockCount(), 400001);
    QVERIFY(NoProgressWindow());
    const QString before = WholeText(OutputArea());
    Konvert();
    QVERIFY(Task("conversionTask").Running());
    QTimer give;
    give.setSingleShot(true);
    connect(&give, &QTimer::timeout, this,
            [this] { zarnovel::SendKeysThroughX(window_->winId(), QStringLiteral("Ctrl+q")); });
    QTimer deadline;
    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, this, [] { QCoreApplication::exit(1); });
    give.start(0);
    deadline.start(10000);
    QCOMPARE(QApplication::exec(), 0);
    QCOMPARE(WholeText(OutputArea()), before);
  }

  // Opening a long file runs off the window's thread too, and Escape
  // cancels it: the input and the file's panel stay as they were.
  void openingALongFileCanBeCancelled() {
    const QString file = LongTextFile();
    const QString before = WholeText(InputArea());
    window_->OpenFile(file);
    QVERIFY(Task("openTask").Running());
    PressThroughX(QStringLiteral("Escape"));
    QVERIFY(!Task("openTask").Running());
    QTest::qWait(1000);
    QCOMPARE(WholeText(InputArea()), before);
    QCOMPARE(Control<QLabel>("fileStatus").text(), QString());
  }

  // Where the conversion with a changed setting is cancelled, the output,
  // which stays, is marked as not matching the controls, and a worksheet
  // asks first: converting anew gives the output of the controls.
  void anOutputBehindTheSettingsIsMarkedAndPrintingAsks() {
    InputArea().setPlainText(LongText());
    Konvert();
    WaitForTask("conversionTask");
    const QString before = WholeText(OutputArea());
    Control<QComboBox>("shareChoice").setCurrentIndex(3);  // 25 %
    QTRY_VERIFY(Task("conversionTask").Running());
    PressThroughX(QStringLiteral("Escape"));
    QVERIFY(WholeText(OutputArea()) == before);
    QCOMPARE(StatusLine().text(),
             QStringLiteral("Ausgabe passt nicht zu den Einstellungen – Konvert drücken"));
    // The question takes the keyboard before the keys are released.
    QVERIFY(zarnovel::SendKeysThroughX(window_->winId(), QStringLiteral("Ctrl+Shift+p")));
    auto* question = WaitForDialog<QMessageBox>("outputBehindQuestion");
    QVERIFY(question);
    const QList<QAbstractButton*> buttons = question->buttons();
    const auto anew =
        std::ranges::find(buttons, QStringLiteral("Neu umwandeln"), &QAbstractButton::text);
    QVERIFY(anew != buttons.end());
    QTest::mouseClick(*anew, Qt::LeftButton);
    QVERIFY(Task("conversionTask").Running());
    WaitForTask("conversionTask");
    const auto [words, unchanged] = StatusCounts();
    QCOMPARE(words, 3600000);
    QVERIFY2(unchanged > 2800000 && unchanged < 3200000, qPrintable(StatusLine().text()));
  }

  // After Konvert the output follows the settings: each change converts the
  // text it was made from again, at once for a choice, once typing pauses
  // for the words to keep; the input typed since is not it. Without a
  // Konvert there is nothing to follow.
  void theOutputFollowsTheSettingsAfterKonvert() {
    const QString houses = QStringLiteral("Haus ").repeated(200).trimmed();
    ChooseSettings(QStringLiteral("25 %"), QStringLiteral("4"), QString());
    InputArea().setPlainText(houses);
    Konvert();
    QVERIFY2(StatusCounts().second >= 120, qPrintable(StatusLine().text()));
    InputArea().setPlainText(QStringLiteral("Schule"));
    Control<QComboBox>("shareChoice").setCurrentIndex(0);  // 100 %
    QTRY_COMPARE(StatusCounts(), std::pair(200, 0));
    QCOMPARE(Letters(WholeText(OutputArea())), Letters(houses));
    Control<QComboBox>("minLengthChoice").setCurrentIndex(1);  // 5: "Haus" stays
    QTRY_COMPARE(StatusCounts(), std::pair(200, 200));
    Control<QComboBox>("minLengthChoice").setCurrentIndex(0);
    QTRY_COMPARE(StatusCounts(), std::pair(200, 0));
    QTest::keyClicks(&Control<QLineEdit>("keptWordsEdit"), QStringLiteral("Haus"));
    QCOMPARE(StatusCounts(), std::pair(200, 0));  // not at every key
    QTRY_COMPARE(StatusCounts(), std::pair(200, 200));
    QCOMPARE(WholeText(OutputArea()), houses + u'\n');
    ClickSection(QStringLiteral("Löschen unten"));
    Control<QLineEdit>("keptWordsEdit").clear();
    QTest::mouseClick(&Control<QRadioButton>("withoutExceptions"), Qt::LeftButton);
    QTest::qWait(700);
    QCOMPARE(WholeText(OutputArea()), QString());
  }

  // The settings come back at the next start, and Konvert uses them there;
  // also where they are all that changed since the start before.
  void settingsAreKeptAcrossStarts() {
    window_.reset();  // keeps the window's size and place
    StartWindow();
    ChooseSettings(QStringLiteral("50 %"), QStringLiteral("7"),
                   QStringLiteral("Karl-Heinz, Maria"));
    window_.reset();
    StartWindow();
    QCOMPARE(Control<QComboBox>("shareChoice").currentText(), QStringLiteral("50 %"));
    QCOMPARE(Control<QComboBox>("minLengthChoice").currentText(), QStringLiteral("7"));
    QCOMPARE(Control<QLineEdit>("keptWordsEdit").text(), QStringLiteral("Karl-Heinz, Maria"));
    // Kept, or shorter than 7 letters: nothing can change.
    const QString input = QStringLiteral("Karl-Heinz Maria Haus Schule\n");
    InputArea().setPlainText(input);
    Konvert();
    QCOMPARE(WholeText(OutputArea()), input);
    QCOMPARE(StatusCounts(), std::pair(4, 4));
  }

  // A settings file edited by hand cannot give the window a setting it
  // does not offer: such a value is the default.
  void keptSettingsOutOfRangeAreTheDefaults_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("share not offered") << "share"
                                       << "33";
    QTest::newRow("share not a number") << "share"
                                        << "viel";
    QTest::newRow("length too short") << "minLength"
                                      << "3";
    QTest::newRow("length too long") << "minLength"
                                     << "11";
  }
  void keptSettingsOutOfRangeAreTheDefaults() {
    QFETCH(QString, key);
    QFETCH(QString, value);
    window_.reset();
    QSettings(QStringLiteral("zarnovel"), QStringLiteral("fimbratsch")).setValue(key, value);
    StartWindow();
    QCOMPARE(Control<QComboBox>("shareChoice").currentText(), QStringLiteral("100 %"));
    QCOMPARE(Control<QComboBox>("minLengthChoice").currentText(), QStringLiteral("4"));
  }

  // Centred on the screen's available area where the window fits; where it
  // does not (at twice the scale on 1280 by 1024), its top-left corner, and
  // with it the caption and the command bar, stays on that area.
  void opensWithItsTopLeftOnTheScreen() {
    const QString scale = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1"));
    QCOMPARE(window_->devicePixelRatio(), scale.toDouble());
    const QRect area = window_->screen()->availableGeometry();
    const QRect window = window_->frameGeometry();
    QVERIFY2(area.contains(window.topLeft()),
             qPrintable(QStringLiteral("window at %1,%2").arg(window.x()).arg(window.y())));
    auto expected = [](int start, int length, int window_length) {
      return window_length <= length ? start + (length - window_length) / 2 : start;
    };
    QVERIFY(qAbs(window.x() - expected(area.x(), area.width(), window.width())) <= 1);
    QVERIFY(qAbs(window.y() - expected(area.y(), area.height(), window.height())) <= 1);
  }

  // The four panels side by side from the left edge, each drawn with a thin
  // frame that separates it from the next.
  void statusBarPanelsStandWhereTheyAreLaidOut() {
    const auto& bar = Control<QStatusBar>("statusBar");
    const QList<QLabel*> panels = bar.findChildren<QLabel*>();
    QCOMPARE(panels.size(), 4);
    const QList<std::pair<int, int>> expected = {{0, 122}, {122, 50}, {172, 50}, {222, 679}};
    const QImage window = window_->grab().toImage();
    for (qsizetype i = 0; i < panels.size(); ++i) {
      const QRect panel(panels[i]->mapTo(window_.get(), QPoint(0, 0)), panels[i]->size());
      QCOMPARE(std::pair(panel.x(), panel.width()), expected[i]);
      QCOMPARE(panel.height(), bar.height());
      const int middle = panel.center().y();
      QVERIFY2(
          window.pixelColor(panel.left(), middle) != window.pixelColor(panel.left() + 3, middle),
          qPrintable(QStringLiteral("no separator at x = %1").arg(panel.left())));
    }
    QCOMPARE(Designed(bar), QRect(0, 673, 901, 19));
  }

  void everyControlHasAnAccessibleName() {
    for (const char* name : {"konvertButton", "inputLabel", "outputLabel", "withExceptions",
                             "withoutExceptions", "shareChoice", "minLengthChoice", "keptWordsEdit",
                             "commandBar", "menuBar", "statusBar", "inputArea", "outputArea"}) {
      QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(
          window_->findChild<QWidget*>(QString::fromLatin1(name)));
      QVERIFY2(accessible && !accessible->text(QAccessible::Name).isEmpty(), name);
    }
    QCOMPARE(QAccessible::queryAccessibleInterface(&InputArea())->text(QAccessible::Name),
             QStringLiteral("Texteingabe"));
    QCOMPARE(QAccessible::queryAccessibleInterface(window_->findChild<QWidget*>("konvertButton"))
                 ->text(QAccessible::Name),
             QStringLiteral("Konvert"));
  }

  void konvertSendsEveryParagraphAsOneLineAndReportsTheCounts() {
    Konvert();
    const QStringList output = Paragraphs(OutputArea());
    const QStringList input = Paragraphs(InputArea());
    // The long second line is wrapped over several rows, yet it is one line
    // for the engine and comes back as one paragraph: no break is added.
    QCOMPARE(output.size(), input.size());
    for (qsizetype i = 0; i < input.size(); ++i) {
      QCOMPARE(Letters(output[i]), Letters(input[i]));
      if (input[i] == " ") QCOMPARE(output[i], QString());
    }
    QVERIFY(WholeText(OutputArea()).endsWith(u'\n'));

    static const QRegularExpression status(
        QStringLiteral("^117 Wörter   -  (\\d+) Wörter ohne Vertauschungen$"));
    const QRegularExpressionMatch match = status.match(StatusLine().text());
    QVERIFY2(match.hasMatch(), qPrintable(StatusLine().text()));
    QVERIFY(match.captured(1).toInt() < 117);
    QCOMPARE(CurrentCue(), Cue::kOutput);
  }

  void konvertAgainGivesANewVariantAndNeverAccumulates() {
    Konvert();
    const QString first = WholeText(OutputArea());
    Konvert();
    const QString second = WholeText(OutputArea());
    QVERIFY(first != second);
    QCOMPARE(Paragraphs(OutputArea()).size(), first.count(u'\n'));
    QVERIFY(StatusLine().text().startsWith(QStringLiteral("117 Wörter")));
  }

  // "und" cannot change, "Haus" always does: the counts are exact, and a
  // count of one is said in the singular.
  void statusLineCountsWhatCameOutUnchanged_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("status");
    QTest::newRow("one unchanged") << "und"
                                   << "1 Wort   -  1 Wort ohne Vertauschungen";
    QTest::newRow("one changed") << "Haus"
                                 << "1 Wort   -  0 Wörter ohne Vertauschungen";
    QTest::newRow("two, one unchanged") << "und Haus"
                                        << "2 Wörter   -  1 Wort ohne Vertauschungen";
  }

  void statusLineCountsWhatCameOutUnchanged() {
    QFETCH(QString, input);
    QFETCH(QString, status);
    InputArea().setPlainText(input);
    Konvert();
    QCOMPARE(StatusLine().text(), status);
  }

  // Inputs whose conversion is certain: empty paragraphs stay, a last empty
  // paragraph is no line, and characters outside the BMP (surrogate pairs
  // in the area) come back whole, letters among them moved as letters.
  void konvertKeepsParagraphsAndWholeCharacters_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("output");
    QTest::newRow("break at the end") << QStringLiteral("und\n") << QStringLiteral("und\n");
    QTest::newRow("empty paragraphs")
        << QStringLiteral("und\n\nder\n\n") << QStringLiteral("und\n\nder\n\n");
    QTest::newRow("empty first") << QStringLiteral("\nund") << QStringLiteral("\nund\n");
    QTest::newRow("emoji beside words")
        << QStringLiteral("Anna 😀 geht’s") << QStringLiteral("Anna 😀 ghet’s\n");
    QTest::newRow("letters outside the BMP")
        << QStringLiteral("𝔸𝕓𝕔𝕕 ab") << QStringLiteral("𝔸𝕔𝕓𝕕 ab\n");
  }

  void konvertKeepsParagraphsAndWholeCharacters() {
    QFETCH(QString, input);
    QFETCH(QString, output);
    InputArea().setPlainText(input);
    Konvert();
    QCOMPARE(WholeText(OutputArea()), output);
  }

  void konvertConvertsRowsScrolledOutOfView() {
    QString text;
    for (int i = 0; i < 300; ++i) text += QStringLiteral("Eine Zeile %1\n").arg(i);
    InputArea().setPlainText(text);
    Konvert();
    const QStringList output = Paragraphs(OutputArea());
    QCOMPARE(output.size(), 300);
    QCOMPARE(Letters(output.last()), Letters(QStringLiteral("Eine Zeile 299")));
    QCOMPARE(StatusLine().text().section(u' ', 0, 0), QStringLiteral("900"));
  }

  void konvertWithoutWordsLeavesLabelAndCue_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("output");
    QTest::newRow("empty area") << QString() << QString();
    QTest::newRow("blank lines") << QStringLiteral(" \n\t\n") << QStringLiteral("\n\n");
  }
  void konvertWithoutWordsLeavesLabelAndCue() {
    QFETCH(QString, input);
    QFETCH(QString, output);
    Konvert();
    const QString status = StatusLine().text();
    SetCue(Cue::kInput);
    InputArea().setPlainText(input);
    Konvert();
    QCOMPARE(WholeText(OutputArea()), output);
    QVERIFY(StatusLine().text().isEmpty());
    QVERIFY(!status.isEmpty());
    QCOMPARE(CurrentCue(), Cue::kInput);
  }

  void modeWithoutExceptionsReachesTheEngine() {
    const QString numbers = QStringLiteral("1234567890 ").repeated(8).trimmed() + "\n";
    InputArea().setPlainText(numbers);
    Konvert();
    QCOMPARE(WholeText(OutputArea()), numbers);
    QTest::mouseClick(&Control<QRadioButton>("withoutExceptions"), Qt::LeftButton);
    QVERIFY(!Control<QRadioButton>("withExceptions").isChecked());
    Konvert();
    QVERIFY(WholeText(OutputArea()) != numbers);
    QCOMPARE(Letters(WholeText(OutputArea())), Letters(numbers));
  }

  void inputIsNormalisedBeforeTheEngineSeesIt() {
    // A decomposed "ö" is one letter, so the name is recognised and kept.
    InputArea().setPlainText(QStringLiteral("Ko\u0308ln Ko\u0308ln\n"));
    Konvert();
    QCOMPARE(WholeText(OutputArea()), QStringLiteral("K\u00f6ln K\u00f6ln\n"));
  }

  // Words of at most three letters never change, so the output is the
  // input in NFC: random runs of marks of several classes come out as Qt's
  // own normalisation gives them, and a storm of 80,000 mark pairs, which
  // would take many seconds by insertion into the run, comes out at once.
  void runsOfCombiningMarksAreNormalisedAsUnicodeSays() {
    const QList<char16_t> marks = {0x0301, 0x0316, 0x0327, 0x031B, 0x0345, 0x05B0, 0x0308, 0x093C};
    std::mt19937 rng(5);
    QString text;
    for (int word = 0; word < 40; ++word) {
      text += QStringLiteral("Ein a");
      for (std::uint32_t m = rng() % 120; m > 0; --m) text += QChar(marks[rng() % marks.size()]);
      text += QStringLiteral("b Ohr\n");
    }
    InputArea().setPlainText(text);
    Konvert();
    QCOMPARE(WholeText(OutputArea()), text.normalized(QString::NormalizationForm_C));

    constexpr int kPairs = 80'000;
    InputArea().setPlainText(QStringLiteral("Ein a") +
                             QStringLiteral("\u0301\u0316").repeated(kPairs) +
                             QStringLiteral("b Ohr"));
    Konvert();
    QCOMPARE(WholeText(OutputArea()),
             QStringLiteral("Ein \u00e1") + QString(kPairs, QChar(0x0316)) +
                 QString(kPairs - 1, QChar(0x0301)) + QStringLiteral("b Ohr\n"));
  }

  // Every command by the mouse and by its keys, sent through the X server
  // while the focus is where the row says: a key runs the click's handler, so
  // what the command does and leaves alone is the same either way.
  void commandsChangeOnlyWhatTheyShould_data() {
    QTest::addColumn<int>("row");
    for (int row = 0; row < static_cast<int>(std::size(kCommandCases)); ++row) {
      QTest::newRow(kCommandCases[row].name) << row;
    }
  }
  void commandsChangeOnlyWhatTheyShould() {
    QFETCH(int, row);
    const CommandCase& given = kCommandCases[row];
    const QString command = QString::fromUtf8(given.command);
    const QString focus = QString::fromLatin1(given.focus);
    const QString sourceAfter = QString::fromLatin1(given.source_after);
    const QString outputAfter = QString::fromLatin1(given.output_after);
    const QString user = QStringLiteral("Mein eigener langer Beispieltext");
    const QString clipboard = QStringLiteral("vom Klemmbrett");
    TypeSource(user);
    QTest::mouseClick(&Control<QRadioButton>("withoutExceptions"), Qt::LeftButton);
    Konvert();
    const QString output = WholeText(OutputArea());
    const QString status = StatusLine().text();
    QVERIFY(!status.isEmpty());
    if (outputAfter == "new") {  // so that a Konvert that did not run shows
      ClickSection(QStringLiteral("Löschen unten"));
    }
    QGuiApplication::clipboard()->setText(clipboard);
    SetCue(focus == "outputArea" ? Cue::kOutput : Cue::kInput);
    Control<QWidget>(given.focus).setFocus(Qt::TabFocusReason);

    Give(command, QString::fromLatin1(given.how));

    const QString source = WholeText(InputArea());
    if (sourceAfter == "user") QCOMPARE(source, user);
    if (sourceAfter == "empty") QCOMPARE(source, QString());
    if (sourceAfter == "instructions") QCOMPARE(source, ReadInstructionsFile());
    if (sourceAfter == "clipboard") QCOMPARE(source, clipboard);
    const QString destination = WholeText(OutputArea());
    if (outputAfter == "kept") {
      QCOMPARE(destination, output);
      QCOMPARE(StatusLine().text(), status);
    }
    if (outputAfter == "empty") {
      QCOMPARE(destination, QString());
      QCOMPARE(StatusLine().text(), QString());
    }
    if (outputAfter == "new") {
      QCOMPARE(Letters(destination), Letters(user));
      QVERIFY2(StatusLine().text().startsWith(QStringLiteral("4 Wörter")),
               qPrintable(StatusLine().text()));
    }
    QCOMPARE(QGuiApplication::clipboard()->text(), given.copied ? output : clipboard);
    QCOMPARE(CurrentCue(), given.cue_after);
    QVERIFY(Control<QRadioButton>("withoutExceptions").isChecked());
  }

  // A pasted line without a single break opportunity is shown, converted and
  // copied exactly as it came, broken anywhere into rows. Quadratic wrapping
  // would keep this test busy for many minutes; the window takes a fraction
  // of a second. Once the run is gone, text wraps at word boundaries again.
  void unbreakableTextIsWrappedAnywhere() {
    const QString run = QStringLiteral("wort,").repeated(800'000);  // 4 MB
    QGuiApplication::clipboard()->setText(run);
    ClickSection(QStringLiteral("Einfügen aus Zwischenablage"));
    QCOMPARE(WholeText(InputArea()), run);
    const QStringList rows = zarnovel::ShownRows(InputArea(), 0);
    QVERIFY2(rows.size() > run.size() / 200, qPrintable(QString::number(rows.size())));
    QCOMPARE(rows.join(QString()), run);

    Konvert();
    Konvert();  // again, over an output area that holds such a run already
    const QString output = WholeText(OutputArea());
    QCOMPARE(output.count(u'\n'), 1);
    QCOMPARE(Letters(output), Letters(run));
    QVERIFY(zarnovel::ShownRows(OutputArea(), 0).size() > 1);
    ClickSection(QStringLiteral("Kopieren in Zwischenablage"));
    QCOMPARE(QGuiApplication::clipboard()->text(), output);

    ClickSection(QStringLiteral("Hilfe"));
    const QStringList wrapped = zarnovel::ShownRows(InputArea(), 1);
    QVERIFY(wrapped.size() > 1);
    for (const QString& row : wrapped.mid(0, wrapped.size() - 1)) {
      QVERIFY2(row.endsWith(u' '), qPrintable(row));
    }
  }

  void commandsShowTheirKeys_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("toolTip");
    QTest::newRow("Beenden") << "Beenden"
                             << "Beenden (Strg+Q)";
    QTest::newRow("Hilfe") << "Hilfe"
                           << "Hilfe (F1)";
    QTest::newRow("Einfügen") << "Einfügen aus Zwischenablage"
                              << "Einfügen aus Zwischenablage (Strg+Umschalt+V)";
    QTest::newRow("Kopieren") << "Kopieren in Zwischenablage"
                              << "Kopieren in Zwischenablage (Strg+Umschalt+C)";
    QTest::newRow("Löschen oben") << "Löschen oben"
                                  << "Löschen oben (Strg+Umschalt+Rücktaste)";
    QTest::newRow("Löschen unten") << "Löschen unten"
                                   << "Löschen unten (Strg+Umschalt+Entf)";
    QTest::newRow("Konvert") << "Konvert"
                             << "Konvert (Strg+Eingabe)";
  }
  void commandsShowTheirKeys() {
    QFETCH(QString, command);
    QFETCH(QString, toolTip);
    if (command == "Konvert") {
      QCOMPARE(Control<QPushButton>("konvertButton").toolTip(), toolTip);
      return;
    }
    const auto& header = Control<QHeaderView>("commandBar");
    for (int i = 0; i < header.count(); ++i) {
      if (header.model()->headerData(i, Qt::Horizontal).toString() == command) {
        QCOMPARE(header.model()->headerData(i, Qt::Horizontal, Qt::ToolTipRole).toString(),
                 toolTip);
        return;
      }
    }
    QFAIL(qPrintable("no section " + command));
  }

  void replacingTheInputCanBeUndone_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("Hilfe") << "Hilfe";
    QTest::newRow("Löschen oben") << "Löschen oben";
    QTest::newRow("Einfügen") << "Einfügen aus Zwischenablage";
  }
  void replacingTheInputCanBeUndone() {
    QFETCH(QString, command);
    QGuiApplication::clipboard()->setText(QStringLiteral("vom Klemmbrett"));
    TypeSource(QStringLiteral("Getippt und wichtig"));
    ClickSection(command);
    QVERIFY(WholeText(InputArea()) != "Getippt und wichtig");
    QTest::keyClick(&InputArea(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(WholeText(InputArea()), QStringLiteral("Getippt und wichtig"));
  }

  void pastesTheWholeClipboardOfAnotherProgram() {
    const QByteArray text =
        "Erste Zeile\nZweite Zeile mit \xc3\xa4 und\xc2\xa0Gesch\xc3\xbctzt\n\nEnde";
    QCOMPARE(RunXclip({"-i"}, text), QByteArray());
    SetCue(Cue::kOutput);
    InputArea().moveCursor(QTextCursor::End);
    ClickSection(QStringLiteral("Einfügen aus Zwischenablage"));
    QCOMPARE(WholeText(InputArea()), QString::fromUtf8(text));
    QCOMPARE(CurrentCue(), Cue::kInput);
  }

  void pasteWithAnEmptyClipboardEmptiesTheInput() {
    QGuiApplication::clipboard()->clear();
    ClickSection(QStringLiteral("Einfügen aus Zwischenablage"));
    QCOMPARE(WholeText(InputArea()), QString());
    QCOMPARE(CurrentCue(), Cue::kInput);
  }

  void copiesTheWholeOutputForAnotherProgram() {
    InputArea().setPlainText(QStringLiteral("Ein gesch\u00fctztes\u00a0Leerzeichen\n\nEnde"));
    Konvert();
    ClickSection(QStringLiteral("Kopieren in Zwischenablage"));
    const QString copied = QString::fromUtf8(RunXclip({"-o"}));
    QCOMPARE(copied, WholeText(OutputArea()));
    QVERIFY(copied.endsWith(u'\n'));
    QVERIFY(OutputArea().textCursor().hasSelection());
    QCOMPARE(QGuiApplication::clipboard()->mimeData()->formats(), QStringList{"text/plain"});
  }

  void aWrappedParagraphIsCopiedAsOneLine() {
    const QString paragraph = QStringLiteral("Ein Absatz, der in keine Zeile passt. ").repeated(12);
    InputArea().setPlainText(paragraph + "\n");
    QVERIFY(InputArea().document()->firstBlock().layout()->lineCount() > 1);
    Konvert();
    ClickSection(QStringLiteral("Kopieren in Zwischenablage"));
    const QString copied = QString::fromUtf8(RunXclip({"-o"}));
    QCOMPARE(copied.count(u'\n'), 1);
    QCOMPARE(Letters(copied), Letters(paragraph));
    QVERIFY(StatusLine().text().startsWith(QStringLiteral("84 Wörter")));
  }

  void copyWithAnEmptyOutputKeepsTheClipboard() {
    QGuiApplication::clipboard()->setText(QStringLiteral("bleibt"));
    ClickSection(QStringLiteral("Kopieren in Zwischenablage"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("bleibt"));
    QCOMPARE(CurrentCue(), Cue::kOutput);
  }

  void keyboardFollowsTheWindowsRules() {
    auto& button = Control<QPushButton>("konvertButton");
    button.setFocus();
    const QList<QWidget*> expected = {&Control<QRadioButton>("withExceptions"),
                                      &Control<QComboBox>("shareChoice"),
                                      &Control<QComboBox>("minLengthChoice"),
                                      &Control<QLineEdit>("keptWordsEdit"),
                                      &OutputArea(),
                                      &InputArea(),
                                      &button};
    for (QWidget* next : expected) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), next);
    }
    QTest::mouseClick(&Control<QRadioButton>("withoutExceptions"), Qt::LeftButton);
    button.setFocus();
    QTest::keyClick(&button, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), &Control<QRadioButton>("withoutExceptions"));

    // Enter in the input area starts a new line and runs nothing.
    ClickInto(InputArea());
    const int paragraphs = InputArea().blockCount();
    QTest::keyClick(&InputArea(), Qt::Key_Return);
    QCOMPARE(InputArea().blockCount(), paragraphs + 1);
    QVERIFY(WholeText(OutputArea()).isEmpty());
  }

  // The focused button, mode or setting is framed so that it stands out from
  // the navy (a contrast of at least 3:1, as for any control a user must
  // see), and the frame goes with the focus.
  void focusIsFramedOnTheNavy_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("tabs");  // from the input area
    QTest::newRow("Konvert") << "konvertButton" << 1;
    QTest::newRow("mit Ausnahmen") << "withExceptions" << 2;
    QTest::newRow("ohne Ausnahmen") << "withoutExceptions" << 2;
    QTest::newRow("Anteil") << "shareChoice" << 3;
    QTest::newRow("Mindestlänge") << "minLengthChoice" << 4;
    QTest::newRow("Wörter behalten") << "keptWordsEdit" << 5;
  }
  void focusIsFramedOnTheNavy() {
    QFETCH(QString, control);
    QFETCH(int, tabs);
    auto& framed = Control<QWidget>(qPrintable(control));
    if (qobject_cast<QRadioButton*>(&framed) != nullptr) {
      QTest::mouseClick(&framed, Qt::LeftButton);  // selects it, as a user does
      ClickInto(InputArea());
    }
    const QRect geometry(framed.mapTo(window_.get(), QPoint(0, 0)), framed.size());
    const QPoint left(geometry.left() - 2, geometry.center().y());
    const QPoint right(geometry.right() + 2, geometry.center().y());
    const QColor navy(0, 0, 128);
    auto pixel = [this](QPoint at) { return window_->grab().toImage().pixelColor(at); };

    QCOMPARE(pixel(left), navy);
    for (int i = 0; i < tabs; ++i) PressThroughX(QStringLiteral("Tab"));
    QCOMPARE(QApplication::focusWidget(), &framed);
    for (const QPoint at : {left, right}) {
      QVERIFY2(Contrast(pixel(at), navy) >= 3, qPrintable(pixel(at).name() + " beside " + control));
    }
    ClickInto(InputArea());
    QCOMPARE(pixel(left), navy);
    QCOMPARE(pixel(right), navy);
  }

  void outputAreaTakesFocusButNoTyping() {
    Konvert();
    const QString output = WholeText(OutputArea());
    SetCue(Cue::kInput);
    ClickInto(OutputArea());
    QCOMPARE(CurrentCue(), Cue::kOutput);
    QTest::keyClicks(&OutputArea(), QStringLiteral("abc"));
    QTest::keyClick(&OutputArea(), Qt::Key_Backspace);
    QCOMPARE(WholeText(OutputArea()), output);
  }

  // Files through the dialog (where the dialog offers it) and dropped on
  // each area and on the window: the text it holds, as paragraphs in NFC,
  // with how it was read in the status bar, or the message that names it,
  // and then the input as it was. Every encoding and every reason a file's
  // bytes are not text is in the reader's own table (text/text_bytes_test.cc);
  // here one of each kind shows that the window takes what the reader says.
  void opensTextFilesInTheirEncodingOrSaysWhyNot_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");      // the input after opening, if it opens
    QTest::addColumn<QString>("problem");   // what the message says after the name
    QTest::addColumn<QString>("encoding");  // the status bar's last panel
    const QString none;
    static constexpr char16_t kGreeting[] = u"Gr\u00fc\u00dfe \U0001F600\n\u201eja\u201c\n";
    const QByteArray utf16(reinterpret_cast<const char*>(kGreeting), sizeof kGreeting - 2);
    const QString greeting = QStringLiteral("Grüße \U0001F600\n„ja“\n");
    QTest::newRow("UTF-8") << "utf8.txt"
                           << QByteArray(
                                  "Gr\xC3\xBC\xC3\x9F"
                                  "e aus K\xC3\xB6ln\nZwei\n")
                           << "Grüße aus Köln\nZwei\n"
                           << none << "";
    QTest::newRow("decomposed, into NFC")
        << "nfd.txt" << QByteArray("Ko\xCC\x88ln") << "Köln" << none << "";
    QTest::newRow("CRLF") << "crlf.txt" << QByteArray("eins\r\nzwei\r\n\r\n") << "eins\nzwei\n\n"
                          << none << "";
    QTest::newRow("CR") << "cr.txt" << QByteArray("eins\rzwei\r") << "eins\nzwei\n" << none << "";
    QTest::newRow("Windows-1252") << "alt 1252.txt"
                                  << QByteArray(
                                         "Gr\xFC\xDF"
                                         "e \x84"
                                         "Anf\xFChrung\x93 \x80 \xE9\r\n")
                                  << "Grüße „Anführung“ € é\n"
                                  << none << " gelesen als Windows-1252";
    // A UTF-8 file with letters pasted from an older one: each stray byte is
    // read as Windows-1252, the rest stays UTF-8.
    QTest::newRow("UTF-8 with a Windows-1252 letter")
        << "gemischt.txt"
        << QByteArray(
               "Gro\xC3\x9F"
               "e Gr\xC3\xBC\xC3\x9F"
               "e, K\xE4se\n")
        << "Große Grüße, Käse\n"
        << none << " gelesen als UTF-8, 1 Byte als Windows-1252";
    QTest::newRow("UTF-16 LE") << "le.txt" << QByteArray("\xFF\xFE") + utf16 << greeting << none
                               << "";
    QTest::newRow("binary") << "bild.png" << QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16) << none
                            << "kein Text (weder UTF-8 noch UTF-16 noch Windows-1252), die Datei "
                               "wird nicht geöffnet"
                            << "";
    QTest::newRow("missing") << "fehlt.txt" << QByteArray() << none << "Datei nicht gefunden"
                             << "";
    QTest::newRow("directory") << "ordner" << QByteArray() << none << "ist ein Verzeichnis"
                               << "";
  }
  void opensTextFilesInTheirEncodingOrSaysWhyNot() {
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(QString, problem);
    QFETCH(QString, encoding);
    QTemporaryDir folder;
    const QString path = folder.filePath(file);
    if (file == "ordner") {
      QVERIFY(QDir(folder.path()).mkdir(file));
    } else if (file != "fehlt.txt") {
      QFile out(path);
      QVERIFY(out.open(QIODevice::WriteOnly));
      out.write(bytes);
    }
    const bool regular = QFileInfo(path).isFile();
    const QString before = QStringLiteral("vorher getippt");
    QWidget* const targets[] = {nullptr, InputArea().viewport(), OutputArea().viewport(),
                                window_.get()};
    for (QWidget* target : targets) {
      if (target == nullptr && !regular) continue;  // the dialog offers no such file
      const QString how = target == nullptr ? "dialog" : target->objectName();
      TypeSource(before);
      SetCue(Cue::kOutput);
      if (target == nullptr) {
        // The dialog takes the keyboard before the keys are released.
        QVERIFY(zarnovel::SendKeysThroughX(window_->winId(), QStringLiteral("Ctrl+o")));
        ChooseInDialog("openDialog", path);
      } else {
        DropFile(*target, path);
      }
      const QString message = TakeMessage();
      if (problem.isEmpty()) {
        QVERIFY2(message.isEmpty(), qPrintable(how + ": " + message));
        QCOMPARE(WholeText(InputArea()), text);
        QCOMPARE(Control<QLabel>("fileStatus").text(), encoding);
        QCOMPARE(CurrentCue(), Cue::kInput);
        QTest::keyClick(&InputArea(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(WholeText(InputArea()), before);
      } else {
        QCOMPARE(message, QuotedName(path) + ": " + problem);
        QCOMPARE(WholeText(InputArea()), before);
      }
    }
  }

  // Larger files are left to the filter, and the input stays.
  void aFileOverFiftyMegabytesPointsToTheFilter() {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("gross.txt"));
    QFile big(path);
    QVERIFY(big.open(QIODevice::WriteOnly));
    QVERIFY(big.resize(50 * 1024 * 1024 + 1));
    big.close();
    DropFile(*InputArea().viewport(), path);
    const QString message = TakeMessage();
    QVERIFY2(message.startsWith(QuotedName(path) + ": größer als 50 MB") &&
                 message.contains("zarnovel-cli"),
             qPrintable(message));
    QCOMPARE(WholeText(InputArea()), ReadInstructionsFile());
  }

  // Saving proposes the opened file's name and folder and writes the output
  // exactly, with the opened file's line endings; with no file opened, LF.
  // A file opened after Konvert changes neither: the output is saved as
  // belonging to the file it was converted from. A text typed after Löschen
  // oben belongs to no file.
  void savesTheOutputExactly_data() {
    QTest::addColumn<QByteArray>("opened");  // empty: nothing opened, the text typed
    QTest::addColumn<QByteArray>("ending");
    QTest::addColumn<QString>("then");  // what the user does after opening
    QTest::newRow("typed") << QByteArray() << QByteArray("\n") << QString();
    QTest::newRow("opened with LF")
        << QByteArray("Ein Haus\nund mehr\n") << QByteArray("\n") << QString();
    QTest::newRow("opened with CRLF")
        << QByteArray("Ein Haus\r\nund mehr\r\n") << QByteArray("\r\n") << QString();
    QTest::newRow("opened with CR")
        << QByteArray("Ein Haus\rund mehr\r") << QByteArray("\r") << QString();
    QTest::newRow("CRLF, then an LF file opened after Konvert")
        << QByteArray("Ein Haus\r\nund mehr\r\n") << QByteArray("\r\n") << "open another";
    QTest::newRow("CRLF, then Löschen oben and a text typed")
        << QByteArray("Ein Haus\r\nund mehr\r\n") << QByteArray("\n") << "clear and type";
  }
  void savesTheOutputExactly() {
    QFETCH(QByteArray, opened);
    QFETCH(QByteArray, ending);
    QFETCH(QString, then);
    QTemporaryDir folder;
    QString proposed;
    if (opened.isEmpty()) {
      InputArea().setPlainText(QStringLiteral("Ein Haus\nund mehr"));
      QVERIFY(QDir::setCurrent(folder.path()));
      proposed = folder.filePath(QStringLiteral("vertauscht.txt"));
    } else {
      QFile file(folder.filePath(QStringLiteral("brief.txt")));
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(opened);
      file.close();
      DropFile(*InputArea().viewport(), file.fileName());
      proposed = folder.filePath(QStringLiteral("brief-vertauscht.txt"));
    }
    if (then == "clear and type") {
      QVERIFY(zarnovel::SendKeysThroughX(window_->winId(), QStringLiteral("Ctrl+Shift+BackSpace")));
      QTRY_VERIFY(InputArea().document()->isEmpty());
      QTest::keyClicks(&InputArea(), QStringLiteral("Ein Baum"));
      QVERIFY(QDir::setCurrent(folder.path()));
      proposed = folder.filePath(QStringLiteral("vertauscht.txt"));
    }
    Konvert();
    if (then == "open another") {
      QFile other(folder.filePath(QStringLiteral("anderes.txt")));
      QVERIFY(other.open(QIODevice::WriteOnly));
      other.write("Ganz andere Zeilen\nmit LF\n");
      other.close();
      DropFile(*InputArea().viewport(), other.fileName());
    }
    QVERIFY(zarnovel::SendKeysThroughX(window_->winId(), QStringLiteral("Ctrl+s")));
    auto* dialog = WaitForDialog<QFileDialog>("saveDialog");
    QVERIFY(dialog);
    QCOMPARE(dialog->selectedFiles(), QStringList{proposed});
    ChooseInDialog("saveDialog", QString());
    QCOMPARE(TakeMessage(), QString());
    QFile saved(proposed);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), WholeText(OutputArea()).toUtf8().replace("\n", ending));
  }

  void savingAnEmptyOutputSaysThereIsNothing() {
    QVERIFY(zarnovel::SendKeysThroughX(window_->winId(), QStringLiteral("Ctrl+s")));
    QVERIFY(WaitForDialog<QMessageBox>("message"));
    QCOMPARE(TakeMessage(), QStringLiteral("Die Ausgabe ist leer: Es gibt nichts zu speichern."));
    QVERIFY(!window_->findChild<QFileDialog*>());
  }

  // Ctrl+Shift+P asks for the worksheet's settings, proposing the opened
  // file's name as the title, then where to save it, proposing that name as
  // a PDF beside the file: the PDF holds the name line, the title, the task,
  // the output's words in their order, then "Lösung", the title and the
  // input's. Sheet and solution belong
  // together: another text opened after Konvert changes neither, nor the
  // title.
  void worksheetPdfHoldsTheOutputThenTheSolution_data() {
    QTest::addColumn<bool>("opened");
    QTest::addColumn<bool>("another_opened_after");
    QTest::newRow("typed") << false << false;
    QTest::newRow("opened") << true << false;
    QTest::newRow("another text opened after Konvert") << true << true;
  }
  void worksheetPdfHoldsTheOutputThenTheSolution() {
    QFETCH(bool, opened);
    QFETCH(bool, another_opened_after);
    QTemporaryDir folder;
    const QString input = QStringLiteral(
        "Ein Wanderer geht 10\u00a0km durch den Schwarzwald.\n\nAm Abend kehrt er "
        "glücklich heim\u2029und schläft.\n");
    QString title;
    QString proposed;
    if (opened) {
      QFile file(folder.filePath(QStringLiteral("Wanderung.txt")));
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(input.toUtf8());
      file.close();
      DropFile(*InputArea().viewport(), file.fileName());
      title = QStringLiteral("Wanderung");
      proposed = folder.filePath(QStringLiteral("Wanderung.pdf"));
    } else {
      InputArea().setPlainText(input);
      QVERIFY(QDir::setCurrent(folder.path()));
      proposed = folder.filePath(QStringLiteral("Arbeitsblatt.pdf"));
    }
    Konvert();
    const QString converted = WholeText(InputArea());
    if (another_opened_after) {
      QFile other(folder.filePath(QStringLiteral("Anderes.txt")));
      QVERIFY(other.open(QIODevice::WriteOnly));
      other.write("Ganz andere Wörter stehen hier.\n");
      other.close();
      DropFile(*InputArea().viewport(), other.fileName());
      QCOMPARE(WholeText(InputArea()), QStringLiteral("Ganz andere Wörter stehen hier.\n"));
    }
    QVERIFY(zarnovel::SendKeysThroughX(window_->winId(), QStringLiteral("Ctrl+Shift+p")));
    AcceptWorksheetDialog(title);
    auto* dialog = WaitForDialog<QFileDialog>("pdfDialog");
    QVERIFY(dialog);
    QCOMPARE(dialog->selectedFiles(), QStringList{proposed});
    ChooseInDialog("pdfDialog", QString());
    QCOMPARE(TakeMessage(), QString());

    const QString text = PdfText(proposed);
    const QString output = WholeText(OutputArea());
    QStringList expected =
        Words(QStringLiteral("Name: ________________ Klasse: ______ Datum: ____________ ") + title +
              QStringLiteral(" Lies den Text. ") + output);
    expected << QStringLiteral("Lösung") << Words(title + u' ' + converted);
    QCOMPARE(Words(text), expected);
  }

  // With nothing in the output, print and PDF say so before any dialog.
  void worksheetOfAnEmptyOutputSaysThereIsNothing_data() {
    QTest::addColumn<QString>("keys");
    QTest::newRow("print") << "Ctrl+p";
    QTest::newRow("PDF") << "Ctrl+Shift+p";
  }
  void worksheetOfAnEmptyOutputSaysThereIsNothing() {
    QFETCH(QString, keys);
    QTemporaryDir folder;
    QVERIFY(QDir::setCurrent(folder.path()));
    QVERIFY(zarnovel::SendKeysThroughX(window_->winId(), keys));
    QVERIFY(WaitForDialog<QMessageBox>("message"));
    QCOMPARE(TakeMessage(), QStringLiteral("Die Ausgabe ist leer: Es gibt nichts zu drucken."));
    QVERIFY(!window_->findChild<QDialog*>(QStringLiteral("worksheetDialog")));
    QVERIFY(!window_->findChild<QFileDialog*>());
    QCOMPARE(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
  }

  // Ctrl+P asks for the worksheet's settings, then opens Qt's print dialog,
  // which a machine without a printer shows too; cancelling it prints
  // nothing and leaves the window as it was.
  void printingOpensQtsPrintDialog() {
    InputArea().setPlainText(QStringLiteral("Ein Haus und mehr"));
    Konvert();
    const QString output = WholeText(OutputArea());
    QVERIFY(zarnovel::SendKeysThroughX(window_->winId(), QStringLiteral("Ctrl+p")));
    AcceptWorksheetDialog(QString());
    QPointer<QPrintDialog> dialog = WaitForDialog<QPrintDialog>("printDialog");
    QVERIFY(dialog);
    QTest::keyClick(dialog, Qt::Key_Escape);
    QVERIFY(QTest::qWaitFor([&] { return dialog.isNull() || !dialog->isVisible(); }, 5000));
    QCOMPARE(TakeMessage(), QString());
    QCOMPARE(WholeText(OutputArea()), output);
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
  }

  // On a full disk the old file stays byte for byte and the output stays in
  // the window. The disk is a small tmpfs, which only root may mount.
  void savingOnAFullDiskKeepsTheOldFile() {
    if (geteuid() != 0) QSKIP("mounting a small tmpfs needs root");
    QTemporaryDir folder;
    if (QProcess::execute(QStringLiteral("mount"),
                          {"-t", "tmpfs", "-o", "size=64k", "tmpfs", folder.path()}) != 0) {
      QSKIP("cannot mount a tmpfs here");
    }
    auto unmount =
        qScopeGuard([&] { QProcess::execute(QStringLiteral("umount"), {folder.path()}); });
    const QString path = folder.filePath(QStringLiteral("alt.txt"));
    const QByteArray old = QByteArray("Der alte Text bleibt.\n").repeated(400);
    {
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      QCOMPARE(file.write(old), old.size());
    }
    InputArea().setPlainText(QStringLiteral("Ein langer Satz mit vielen Worten.\n").repeated(4000));
    Konvert();
    const QString output = WholeText(OutputArea());
    QVERIFY(zarnovel::SendKeysThroughX(window_->winId(), QStringLiteral("Ctrl+s")));
    // Qt's dialog asks whether to replace the file, in a loop of its own.
    QTimer answer;
    connect(&answer, &QTimer::timeout, this, [] {
      if (auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        question->button(QMessageBox::Yes)->click();
      }
    });
    answer.start(50);
    ChooseInDialog("saveDialog", path);
    answer.stop();
    QVERIFY(WaitForDialog<QMessageBox>("message"));
    QCOMPARE(TakeMessage(),
             QuotedName(path) + ": kein Platz mehr auf dem Gerät; nichts gespeichert");
    QFile kept(path);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QVERIFY(kept.readAll() == old);
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"alt.txt"});
    QCOMPARE(WholeText(OutputArea()), output);
  }

  // The keys and Ctrl+wheel in either area change both areas together,
  // within 10 to 40 pixels, and the size and the window's place are kept
  // for the next start.
  void textSizeChangesBothAreasAndIsKept_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("times");
    QTest::addColumn<int>("size");
    QTest::newRow("Ctrl++") << "Ctrl+plus" << 3 << 18;
    QTest::newRow("Ctrl+= as Ctrl++ without Shift") << "Ctrl+equal" << 2 << 17;
    QTest::newRow("keypad Ctrl++") << "Ctrl+KP_Add" << 1 << 16;
    QTest::newRow("Ctrl+-") << "Ctrl+minus" << 2 << 13;
    QTest::newRow("not below 10") << "Ctrl+minus" << 9 << 10;
    QTest::newRow("not above 40") << "Ctrl+plus" << 30 << 40;
    QTest::newRow("wheel up in the input") << "wheel input" << 4 << 19;
    QTest::newRow("wheel down in the output") << "wheel output" << -3 << 12;
    QTest::newRow("Ctrl+0 after Ctrl++") << "Ctrl+plus Ctrl+0" << 3 << 15;
  }
  void textSizeChangesBothAreasAndIsKept() {
    QFETCH(QString, how);
    QFETCH(int, times);
    QFETCH(int, size);
    QCOMPARE(TextSize(InputArea()), 15);
    if (how.startsWith("wheel")) {
      QPlainTextEdit& area = how.endsWith("input") ? InputArea() : OutputArea();
      for (int i = 0; i < qAbs(times); ++i) {
        QWheelEvent wheel(QPointF(20, 20), area.viewport()->mapToGlobal(QPointF(20, 20)), QPoint(),
                          QPoint(0, times > 0 ? 120 : -120), Qt::NoButton, Qt::ControlModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(area.viewport(), &wheel);
      }
    } else {
      const QStringList keys = how.split(u' ');
      for (int i = 0; i < times; ++i) PressThroughX(keys.first());
      if (keys.size() > 1) PressThroughX(keys.last());
    }
    QCOMPARE(TextSize(InputArea()), size);
    QCOMPARE(TextSize(OutputArea()), size);

    const QRect place(100, 80, 1000, 800);
    window_->setGeometry(place);
    QTRY_COMPARE(window_->geometry(), place);
    window_.reset();
    StartWindow();
    QCOMPARE(TextSize(InputArea()), size);
    QCOMPARE(TextSize(OutputArea()), size);
    QCOMPARE(window_->geometry(), place);
  }

  // A kept place that no longer fits the screen is not used.
  void aKeptPlaceOffTheScreenIsNotRestored() {
    window_->setGeometry(QRect(QPoint(2000, 1500), DesignedWindowSize()));
    window_.reset();
    StartWindow();
    QCOMPARE(window_->size(), DesignedWindowSize());
    QVERIFY(window_->screen()->availableGeometry().contains(window_->frameGeometry()));
  }

  // The window carries the program's icon once it is painted.
  void theWindowShowsTheProgramsIcon() {
    const QImage icon(QStringLiteral(":/icons/zarnovel.png"));
    QVERIFY(!icon.isNull());
    QTRY_VERIFY(!window_->windowIcon().isNull());
    QCOMPARE(
        window_->windowIcon().pixmap(icon.size()).toImage().convertToFormat(QImage::Format_ARGB32),
        icon.convertToFormat(QImage::Format_ARGB32));
  }

  // Larger, the two frames take the room, half of the height each; the bar's
  // sections fill its width; the controls between and below the frames move
  // with them, and the space beside the modes stays free.
  void aLargerWindowGivesTheAreasTheRoom() {
    const QSize designed = DesignedWindowSize();
    const QSize larger = designed + QSize(300, 300);
    const QRect input_before = Control<QWidget>("inputArea").geometry();
    const QRect output_before = Control<QWidget>("outputArea").geometry();
    window_->resize(larger);
    QTRY_COMPARE(window_->size(), larger);
    const QSize grown = larger - designed;
    QCOMPARE(Control<QWidget>("inputArea").size(),
             input_before.size() + QSize(grown.width(), grown.height() / 2));
    QCOMPARE(Control<QWidget>("outputArea").size(),
             output_before.size() + QSize(grown.width(), grown.height() / 2));
    const auto& bar = Control<QHeaderView>("commandBar");
    QCOMPARE(bar.width(), larger.width());
    QVERIFY(qAbs(bar.length() - 900 * larger.width() / 901) <= 1);  // 900 of 901 as designed
    const QRect input = Control<QWidget>("inputFrame").geometry();
    const QRect output = Control<QWidget>("outputFrame").geometry();
    const QRect konvert = Control<QWidget>("konvertButton").geometry();
    QVERIFY(konvert.top() > input.bottom() && konvert.bottom() < output.top());
    // The button's centre keeps its share of the frames' width, 404 of 880.
    QVERIFY(qAbs(konvert.center().x() - input.left() - 404 * input.width() / 880) <= 1);
    for (const char* below :
         {"withExceptions", "withoutExceptions", "settingsPanel", "statusLine"}) {
      QVERIFY2(Control<QWidget>(below).geometry().top() > output.bottom(), below);
    }
    const QRect settings = Control<QWidget>("settingsPanel").geometry();
    const QRect modes = Control<QWidget>("withExceptions").geometry();
    QCOMPARE(settings, QRect(modes.right() + 5, modes.top(), 295, 35));
    QCOMPARE(Control<QWidget>("statusBar").geometry(),
             QRect(0, larger.height() - 19, larger.width(), 19));
    window_->resize(designed);
    QTRY_COMPARE(window_->size(), designed);
    QCOMPARE(Control<QWidget>("inputArea").geometry(), input_before);
  }

  // Wherever the screen is smaller than the window's designed size (twice
  // the scale on 1280 by 1024, 1.5 times on 1920 by 1080), the window opens
  // at the available size and every control is on the screen.
  void everyControlIsOnTheScreen() {
    const QRect screen = window_->screen()->availableGeometry();
    QVERIFY(screen.contains(window_->frameGeometry()));
    QCOMPARE(window_->size(), DesignedWindowSize().boundedTo(screen.size()));
    for (QWidget* control : window_->findChildren<QWidget*>()) {
      if (!control->isVisible() || control->parentWidget() != window_.get()) continue;
      const QRect on_screen(control->mapToGlobal(QPoint(0, 0)), control->size());
      QVERIFY2(screen.contains(on_screen), qPrintable(control->objectName()));
    }
  }

  // The new commands are in the context menus of the bar and of both areas
  // (beside Qt's own in the areas), and every tip names its key.
  void commandsAreInTheContextMenusAndTipsNameTheirKeys() {
    const QStringList commands = {
        "Text öffnen …", "Ausgabe speichern …", "Arbeitsblatt drucken …", "Arbeitsblatt als PDF …",
        "Text größer",   "Text kleiner",        "Normale Textgröße"};
    for (QWidget* owner :
         {static_cast<QWidget*>(&Control<QHeaderView>("commandBar")),
          static_cast<QWidget*>(&InputArea()), static_cast<QWidget*>(&OutputArea())}) {
      QStringList shown;
      QTimer::singleShot(200, this, [&shown] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) return;
        for (QAction* action : menu->actions()) shown << action->text();
        menu->close();
      });
      QWidget* target = static_cast<QAbstractScrollArea*>(owner)->viewport();
      QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(30, 10),
                              target->mapToGlobal(QPoint(30, 10)));
      QApplication::sendEvent(target, &event);
      for (const QString& command : commands) {
        QVERIFY2(shown.contains(command), qPrintable(owner->objectName() + ": " + command));
      }
      if (owner != &Control<QHeaderView>("commandBar")) {
        QVERIFY2(std::ranges::any_of(shown,
                                     [](const QString& entry) {
                                       return entry.startsWith(QStringLiteral("Alles auswählen"));
                                     }),
                 qPrintable(shown.join(", ")));
      }
    }
    for (QAction* action : window_->actions()) {
      if (action->shortcut().isEmpty()) continue;
      QVERIFY2(action->toolTip().endsWith(
                   "(" + action->shortcut().toString(QKeySequence::NativeText) + ")"),
               qPrintable(action->toolTip()));
    }
  }

  // Every entry of the menu bar, chosen with the mouse as a user does, does
  // what its command does: the menus hold the commands of the table, in
  // their order, with the keys the bar's tooltips name.
  void menuBarGivesEveryCommand_data() {
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("effect");
    QTest::newRow("Text öffnen") << "fileMenu"
                                 << "Text öffnen …"
                                 << "openDialog";
    QTest::newRow("Ausgabe speichern") << "fileMenu"
                                       << "Ausgabe speichern …"
                                       << "saveDialog";
    QTest::newRow("Arbeitsblatt drucken") << "fileMenu"
                                          << "Arbeitsblatt drucken …"
                                          << "worksheetDialog";
    QTest::newRow("Arbeitsblatt als PDF") << "fileMenu"
                                          << "Arbeitsblatt als PDF …"
                                          << "worksheetDialog";
    QTest::newRow("Beenden") << "fileMenu"
                             << "Beenden"
                             << "the bar's Beenden";
    QTest::newRow("Einfügen") << "editMenu"
                              << "Einfügen aus Zwischenablage"
                              << "input pasted";
    QTest::newRow("Kopieren") << "editMenu"
                              << "Kopieren in Zwischenablage"
                              << "output copied";
    QTest::newRow("Löschen oben") << "editMenu"
                                  << "Löschen oben"
                                  << "input empty";
    QTest::newRow("Löschen unten") << "editMenu"
                                   << "Löschen unten"
                                   << "output empty";
    QTest::newRow("Text größer") << "viewMenu"
                                 << "Text größer"
                                 << "text 16";
    QTest::newRow("Text kleiner") << "viewMenu"
                                  << "Text kleiner"
                                  << "text 14";
    QTest::newRow("Normale Textgröße") << "viewMenu"
                                       << "Normale Textgröße"
                                       << "text 15";
    QTest::newRow("Anleitung") << "helpMenu"
                               << "Anleitung"
                               << "instructions";
    QTest::newRow("Über Zarnovel") << "helpMenu"
                                   << "Über Zarnovel"
                                   << "about";
  }
  void menuBarGivesEveryCommand() {
    QFETCH(QString, menu);
    QFETCH(QString, entry);
    QFETCH(QString, effect);
    const QString typed = QStringLiteral("Mein eigener langer Beispieltext");
    TypeSource(typed);
    Konvert();
    const QString output = WholeText(OutputArea());
    QGuiApplication::clipboard()->setText(QStringLiteral("vom Klemmbrett"));
    if (effect == "text 15") PressThroughX(QStringLiteral("Ctrl+plus"));

    auto& bar = Control<QMenuBar>("menuBar");
    auto& opened = Control<QMenu>(qPrintable(menu));
    QAction* item = nullptr;
    for (QAction* action : opened.actions()) {
      if (action->text() == entry) item = action;
    }
    QVERIFY2(item != nullptr, qPrintable(entry));
    if (effect == "the bar's Beenden") {
      // Choosing it ends the program: the Beenden tests give it.
      QVERIFY(window_->actions().contains(item));
      QCOMPARE(item->toolTip(), QStringLiteral("Beenden (Strg+Q)"));
      return;
    }
    QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.actionGeometry(opened.menuAction()).center());
    QVERIFY(QTest::qWaitForWindowExposed(&opened));
    QTest::mouseClick(&opened, Qt::LeftButton, {}, opened.actionGeometry(item).center());
    QTRY_VERIFY(!opened.isVisible());

    if (effect.endsWith("Dialog")) {
      QPointer<QDialog> dialog = WaitForDialog<QDialog>(qPrintable(effect));
      QVERIFY2(dialog, qPrintable(effect));
      dialog->reject();
    } else if (effect == "about") {
      auto* box = WaitForDialog<QMessageBox>("about");
      QVERIFY(box);
      const auto [version, month] = LatestRelease();
      QVERIFY2(box->text().contains(version) && box->text().contains(month),
               qPrintable(box->text()));
      delete box;
    } else if (effect.startsWith("text")) {
      QCOMPARE(TextSize(InputArea()), effect.mid(5).toInt());
      QCOMPARE(TextSize(OutputArea()), effect.mid(5).toInt());
    } else {
      const QString input_after = effect == "input pasted"   ? QStringLiteral("vom Klemmbrett")
                                  : effect == "input empty"  ? QString()
                                  : effect == "instructions" ? ReadInstructionsFile()
                                                             : typed;
      QCOMPARE(WholeText(InputArea()), input_after);
      QCOMPARE(WholeText(OutputArea()), effect == "output empty" ? QString() : output);
      QCOMPARE(QGuiApplication::clipboard()->text(),
               effect == "output copied" ? output : QStringLiteral("vom Klemmbrett"));
    }
  }

  // Below the menu bar the window is, pixel for pixel, the designed window
  // of 901 by 692 as the program showed it before it had a menu bar
  // (ui/testdata/designed_window.png, at its start), but for the blinking
  // cursor.
  void theDesignedWindowStaysBelowTheMenuBar() {
    QCOMPARE(window_->size(), DesignedWindowSize());
    const QImage designed(QStringLiteral(ZARNOVEL_DESIGNED_WINDOW_FILE));
    QCOMPARE(designed.size(), QSize(901, 692));
    QTest::qWait(300);  // the icon is set after the first paint
    const QImage shown = window_->screen()
                             ->grabWindow(window_->winId(), 0, MenuBarHeight(), 901, 692)
                             .toImage()
                             .convertToFormat(designed.format());
    QCOMPARE(shown.size(), designed.size());
    const QRect cursor =
        QRect(InputArea().viewport()->mapTo(window_.get(), InputArea().cursorRect().topLeft()),
              InputArea().cursorRect().size())
            .translated(0, -MenuBarHeight())
            .adjusted(-2, -2, 2, 2);
    int differing = 0;
    QPoint first(-1, -1);
    for (int y = 0; y < designed.height(); ++y) {
      for (int x = 0; x < designed.width(); ++x) {
        if (cursor.contains(x, y) || shown.pixel(x, y) == designed.pixel(x, y)) continue;
        if (differing++ == 0) first = QPoint(x, y);
      }
    }
    if (differing == 0) return;
    // Where the design changes on purpose, this grab is the new picture.
    const QString grabbed = QDir::temp().filePath(QStringLiteral("designed_window-shown.png"));
    shown.save(grabbed);
    QFAIL(qPrintable(QStringLiteral("%1 pixels differ, the first at %2,%3; the window as shown: %4")
                         .arg(differing)
                         .arg(first.x())
                         .arg(first.y())
                         .arg(grabbed)));
  }

  // At any width, and so where the window is narrower than designed (twice
  // the scale on 1280 by 1024), each caption of the command bar is whole,
  // on one row or two, and its tooltip names the whole command.
  void commandBarCaptionsAreWhole() {
    const auto& bar = Control<QHeaderView>("commandBar");
    const int margin = bar.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &bar);
    const QStringList captions = {
        "Beenden",      "Hilfe",        "Einfügen aus Zwischenablage", "Kopieren in Zwischenablage",
        "Löschen oben", "Löschen unten"};
    QCOMPARE(bar.count(), captions.size());
    for (int i = 0; i < bar.count(); ++i) {
      const QString shown = bar.model()->headerData(i, Qt::Horizontal).toString();
      const QStringList rows = shown.split(u'\n');
      QCOMPARE(rows.join(u' '), captions[i]);
      QVERIFY2(rows.size() * bar.fontMetrics().height() <= bar.height(), qPrintable(shown));
      for (const QString& row : rows) {
        QVERIFY2(bar.fontMetrics().horizontalAdvance(row) <= bar.sectionSize(i) - 2 * margin,
                 qPrintable(row));
      }
      const QString tip = bar.model()->headerData(i, Qt::Horizontal, Qt::ToolTipRole).toString();
      QVERIFY2(tip.startsWith(captions[i] + " ("), qPrintable(tip));
    }
  }

  // At any width the status line shows its whole count, on one row or two:
  // cut at both ends, "117 Wörter" would read as "7 Wörter".
  void statusLineIsWholeAtAnyWidth() {
    Konvert();
    const QLabel& line = StatusLine();
    const QRect room = line.contentsRect();
    const int flags = Qt::AlignCenter | (line.wordWrap() ? Qt::TextWordWrap : 0);
    const QRect needed = line.fontMetrics().boundingRect(room, flags, line.text());
    QVERIFY2(room.contains(needed), qPrintable(QStringLiteral("%1: %2 by %3 in %4 by %5")
                                                   .arg(line.text())
                                                   .arg(needed.width())
                                                   .arg(needed.height())
                                                   .arg(room.width())
                                                   .arg(room.height())));
  }

  // Docks group the running window with its launcher by the class in
  // WM_CLASS, which the launcher names as StartupWMClass.
  void launcherNamesTheWindowsClass() {
    QFile launcher(QStringLiteral(ZARNOVEL_LAUNCHER_FILE));
    QVERIFY(launcher.open(QIODevice::ReadOnly | QIODevice::Text));
    static const QRegularExpression key(QStringLiteral("^StartupWMClass=(.*)$"),
                                        QRegularExpression::MultilineOption);
    const QString named = key.match(QString::fromUtf8(launcher.readAll())).captured(1);
    QVERIFY(!named.isEmpty());

    QProcess program;
    program.start(QStringLiteral(ZARNOVEL_PROGRAM), QStringList());
    QVERIFY(program.waitForStarted());
    QString shown;
    const bool appeared = QTest::qWaitFor(
        [&] {
          shown = zarnovel::WindowClassOfProcess(program.processId());
          return !shown.isEmpty();
        },
        10000);
    program.kill();
    program.waitForFinished();
    QVERIFY2(appeared, "the program showed no window");
    QCOMPARE(shown, named);
  }

  void toolkitTextsAreGerman() {
    QCOMPARE(QCoreApplication::translate("QWidgetTextControl", "&Undo"),
             QStringLiteral("&Rückgängig"));
  }

  // Beenden by the bar, the key, the menu or the window's close box while
  // the input holds `input`: "instructions" as at the start, "file" a file
  // opened and not changed, "typed" a text typed into it, "pasted" the
  // clipboard's. With a text of no file it asks first, with Qt's German
  // question; "stay" keeps the window and the text, "quit" ends the
  // program, as Beenden does at once otherwise.
  void beendenAsksOnlyForATextOfNoFile_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("answer");  // "" where nothing may be asked
    QTest::newRow("click, the instructions") << "click"
                                             << "instructions"
                                             << "";
    QTest::newRow("Ctrl+Q, the instructions") << "Ctrl+q"
                                              << "instructions"
                                              << "";
    QTest::newRow("close box, a file as opened") << "close box"
                                                 << "file"
                                                 << "";
    QTest::newRow("menu, a typed text undone") << "menu"
                                               << "undone"
                                               << "";
    QTest::newRow("Ctrl+Q, a typed text, stay") << "Ctrl+q"
                                                << "typed"
                                                << "stay";
    QTest::newRow("close box, a pasted text, stay") << "close box"
                                                    << "pasted"
                                                    << "stay";
    QTest::newRow("menu, a typed text, stay") << "menu"
                                              << "typed"
                                              << "stay";
    QTest::newRow("click, a changed file, quit") << "click"
                                                 << "changed file"
                                                 << "quit";
  }
  void beendenAsksOnlyForATextOfNoFile() {
    QFETCH(QString, how);
    QFETCH(QString, input);
    QFETCH(QString, answer);
    QTemporaryDir folder;
    if (input.endsWith("file")) {
      QFile file(folder.filePath(QStringLiteral("brief.txt")));
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("Ein Brief\n");
      file.close();
      DropFile(*InputArea().viewport(), file.fileName());
      QCOMPARE(WholeText(InputArea()), QStringLiteral("Ein Brief\n"));
      ClickInto(InputArea());
    }
    if (input == "typed" || input == "changed file" || input == "undone") {
      ClickInto(InputArea());
      QTest::keyClicks(&InputArea(), QStringLiteral("Getippt"));
    }
    if (input == "undone") {
      QTest::keyClick(&InputArea(), Qt::Key_Z, Qt::ControlModifier);
      QCOMPARE(WholeText(InputArea()), ReadInstructionsFile());
    }
    if (input == "pasted") {
      QGuiApplication::clipboard()->setText(QStringLiteral("vom Klemmbrett"));
      ClickSection(QStringLiteral("Einfügen aus Zwischenablage"));
    }
    const QString before = WholeText(InputArea());

    // The timers belong to this test and go with it.
    QStringList asked;
    QTimer answering;
    connect(&answering, &QTimer::timeout, this, [&] {
      auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (question == nullptr) return;
      asked << question->text() << question->button(QMessageBox::Yes)->text()
            << question->button(QMessageBox::No)->text();
      question->button(answer == "quit" ? QMessageBox::Yes : QMessageBox::No)->click();
      // Staying, the window is still there a moment later.
      if (answer == "stay") {
        QTimer::singleShot(300, this, [] { QCoreApplication::exit(2); });
      }
    });
    QTimer give;
    give.setSingleShot(true);
    connect(&give, &QTimer::timeout, this, [&] {
      if (how == "click") {
        ClickSection(QStringLiteral("Beenden"));
      } else if (how == "close box") {
        window_->windowHandle()->close();
      } else if (how == "menu") {
        Control<QMenu>("fileMenu").actions().last()->trigger();
      } else {
        zarnovel::SendKeysThroughX(window_->winId(), how);
      }
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, this, [] { QCoreApplication::exit(1); });
    answering.start(50);
    give.start(0);
    deadline.start(10000);
    const int status = QApplication::exec();

    if (answer.isEmpty()) {
      QCOMPARE(asked, QStringList());
      QCOMPARE(status, 0);
      return;
    }
    QCOMPARE(asked.size(), 3);
    QVERIFY2(asked[0].contains(QStringLiteral("in keiner Datei gespeichert")),
             qPrintable(asked[0]));
    QCOMPARE(asked.mid(1), (QStringList{"&Ja", "&Nein"}));
    if (answer == "quit") {
      QCOMPARE(status, 0);
    } else {
      QCOMPARE(status, 2);
      QVERIFY(window_->isVisible());
      QCOMPARE(WholeText(InputArea()), before);
    }
  }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
