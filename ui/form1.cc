#include "ui/form1.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFrame>
#include <QIcon>
#include <QImageReader>
#include <QLabel>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QTranslator>
#include <QWindow>
#include <algorithm>
#include <array>

#include "ui/command_bar.h"
#include "ui/commands.h"
#include "ui/engine_bridge.h"
#include "ui/instruction_text.h"
#include "ui/look.h"
#include "ui/settings_panel.h"
#include "ui/text_area.h"
#include "ui/window_layout.h"
#include "ui/worksheet_dialog.h"

namespace zarnovel {
namespace {

// The focused button, mode or setting is framed in yellow on the navy around
// it, where the style's own focus mark is too faint to see: a pixel off the
// control at its sides, flush above and below, where the two modes and the
// settings' rows are stacked. In the window's coordinates.
constexpr int FocusFrameWidth = 2;
QRect FocusFrame(const QWidget& control) {
  constexpr int side = FocusFrameWidth + 1;
  constexpr int above = FocusFrameWidth;
  const QRect in_window(control.mapTo(control.window(), QPoint(0, 0)), control.size());
  return in_window.adjusted(-side, -above, side, above);
}

// The status bar's panels, left to right; the last takes the rest.
struct StatusPanel {
  QStringView text;
  int width;
};
constexpr std::array<StatusPanel, 3> FixedStatusPanels = {{
    {u" Buchstabensalat", 122},
    {u" V " ZARNOVEL_VERSION, 50},
    {u" " ZARNOVEL_RELEASE_MONTH, 50},
}};

// Shows, after half a second, how far opening a file has come; a text of
// this many characters takes about that long to show.
constexpr int ProgressDelayMs = 500;
constexpr qsizetype LongTextShownWithProgress = 6 * 1024 * 1024;

// Shows `dialog` while the caller keeps the event loop waiting, for a
// moment at most: until the window system has put it on the screen.
void ShowAtOnce(QWidget& dialog) {
  if (dialog.isVisible()) return;
  dialog.show();
  QElapsedTimer waited;
  waited.start();
  while (!(dialog.windowHandle() && dialog.windowHandle()->isExposed()) && waited.elapsed() < 200) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  dialog.repaint();
}

// Read as the PNG it is: for an image of no stated format, Qt loads every
// image plugin (and the libraries they need) to ask whether it reads it.
QIcon ProgramIcon() {
  QImageReader reader(QStringLiteral(":/icons/zarnovel.png"), "png");
  reader.setAutoDetectImageFormat(false);
  return QIcon(QPixmap::fromImage(reader.read()));
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, const QFont& font,
                  QColor color) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QLatin1StringView(name));
  label->setFont(font);
  SetColor(*label, QPalette::WindowText, color);
  label->adjustSize();
  return label;
}

QRadioButton* MakeRadioButton(QWidget* parent, const char* name, const QString& text) {
  auto* button = new QRadioButton(text, parent);
  button->setObjectName(QLatin1StringView(name));
  button->setFont(SansFont(11));
  SetColor(*button, QPalette::WindowText, Silver);
  return button;
}

QFrame* MakeFrame(QWidget* parent, const char* name) {
  auto* frame = new QFrame(parent);
  frame->setObjectName(QLatin1StringView(name));
  frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
  frame->setLineWidth(1);
  frame->setAutoFillBackground(true);
  return frame;
}

// The text of `area` with '\n' between paragraphs. Raw, so that
// non-breaking spaces stay what they are rather than becoming spaces.
QString WholeText(const TextArea& area) {
  return area.document()->toRawText().replace(QChar::ParagraphSeparator, u'\n');
}

// An area's `text` in the worksheet's paragraphs: the empty one after a
// final line break is no line (as for Konvert), and no empty line of its own
// on the sheet.
QString WorksheetParagraphs(QString text) {
  if (text.endsWith(u'\n')) text.chop(1);
  return text;
}

// Where to propose saving: beside the opened file, its name without the
// extension followed by `ending`; `fallback` in the current folder while no
// file is opened.
QString ProposedPath(const QString& opened_file, const QString& ending, const QString& fallback) {
  if (opened_file.isEmpty()) return QDir::current().filePath(fallback);
  const QFileInfo opened(opened_file);
  return opened.absoluteDir().filePath(opened.completeBaseName() + ending);
}

// A dialog of `window` that asks where to save, proposing `proposed`; it
// deletes itself when closed.
QFileDialog* MakeSaveDialog(QWidget& window, const char* name, const QString& title,
                            const QString& proposed, const QString& filter, const QString& suffix) {
  auto* dialog = new QFileDialog(&window, title, QFileInfo(proposed).path(), filter);
  dialog->setObjectName(QLatin1StringView(name));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setDefaultSuffix(suffix);
  dialog->selectFile(proposed);
  return dialog;
}

}  // namespace

void InstallGermanToolkitTexts(QApplication& application) {
  auto* translator = new QTranslator(&application);
  if (translator->load(QStringLiteral("qtbase_de"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QApplication::installTranslator(translator);
  }
}

TForm1::TForm1(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("mainWindow"));
  setWindowTitle(QStringLiteral("   Zarnovel  -  Fimbratsch"));
  setAcceptDrops(true);

  CreateControls();
  CreateActions();
  SetTabOrder();
  TrackFocusFrame();
  ApplySettings();
  ShowInstructions();
  inputArea->document()->clearUndoRedoStacks();
}

// Writes only what changed: most runs change nothing, and then the file is
// not written again at every exit.
TForm1::~TForm1() {
  const WindowSettings now{textSize, geometry(), settingsPanel->Settings()};
  if (now != keptSettings) SaveWindowSettings(now);
}

// Every control, named by its role; ApplyLayout places them.
void TForm1::CreateControls() {
  commandBar = new CommandBar(this);
  commandBar->setObjectName(QStringLiteral("commandBar"));
  commandBar->setFont(SansFont(13));
  commandBar->setAccessibleName(QStringLiteral("Befehle"));

  // The two areas, each in a frame whose colour is the cue, and their labels.
  inputLabel = MakeLabel(this, "inputLabel", QStringLiteral("Texteingabe:"), SansFont(19), Silver);
  inputFrame = MakeFrame(this, "inputFrame");
  inputArea =
      new TextArea(inputFrame, QStringLiteral("inputArea"), QStringLiteral("Texteingabe"), Navy);
  outputLabel =
      MakeLabel(this, "outputLabel", QStringLiteral("Permutierter Text"), SansFont(19), Silver);
  outputFrame = MakeFrame(this, "outputFrame");
  outputArea = new TextArea(outputFrame, QStringLiteral("outputArea"),
                            QStringLiteral("Permutierter Text"), Black);
  outputArea->setReadOnly(true);
  outputArea->setUndoRedoEnabled(false);  // nothing to undo; keeps no old output
  outputArea->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  outputArea->setFocusPolicy(Qt::StrongFocus);
  for (TextArea* area : {inputArea, outputArea}) {
    area->installEventFilter(this);
    connect(area, &TextArea::fileDropped, this, &TForm1::OpenFile);
    connect(area, &TextArea::zoomRequested, this, &TForm1::ZoomBy);
  }

  konvertButton = new QPushButton(QStringLiteral("V         Konvert        V"), this);
  konvertButton->setObjectName(QStringLiteral("konvertButton"));
  konvertButton->setFont(SansFont(16, true));
  konvertButton->setAutoDefault(false);
  konvertButton->setAccessibleName(QStringLiteral("Konvert"));  // not its V-framed caption
  konvertButton->installEventFilter(this);
  connect(konvertButton, &QPushButton::clicked, this, &TForm1::Konvert);

  withExceptions = MakeRadioButton(this, "withExceptions", QStringLiteral("mit Ausnahmen"));
  withoutExceptions = MakeRadioButton(this, "withoutExceptions", QStringLiteral("ohne Ausnahmen"));
  withExceptions->setChecked(true);
  settingsPanel = new SettingsPanel(this);

  // The line that reports the last Konvert.
  statusLine = MakeLabel(this, "statusLine", QString(), SansFont(11), White);
  statusLine->setAlignment(Qt::AlignCenter);
  statusLine->setAccessibleDescription(QStringLiteral("Statuszeile"));

  statusBar = new QStatusBar(this);
  statusBar->setObjectName(QStringLiteral("statusBar"));
  statusBar->setSizeGripEnabled(false);
  statusBar->setAutoFillBackground(true);
  statusBar->setPalette(QApplication::palette(statusBar));
  statusBar->setFont(SansFont(11));
  statusBar->setAccessibleName(QStringLiteral("Statusleiste"));
  // Placed by hand: the bar's own layout puts a margin before the first panel
  // and spacing between them.
  int x = 0;
  auto add_panel = [this, &x](const QString& text, int width) {
    auto* panel = new QLabel(text, statusBar);
    panel->setGeometry(x, 0, width, 19);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setLineWidth(1);
    x += width;
    return panel;
  };
  for (const StatusPanel& panel : FixedStatusPanels) add_panel(panel.text.toString(), panel.width);
  fileStatus = add_panel(QString(), kDesignedSize.width() - x);
  fileStatus->setObjectName(QStringLiteral("fileStatus"));
}

// The window's commands, one row each: the bar's six, then those of the
// context menus. Every key works anywhere in the window.
void TForm1::CreateActions() {
  using enum CommandPlace;
  const QKeySequence ctrl_plus_equals(Qt::CTRL | Qt::Key_Equal);  // Ctrl++ without Shift
  const Command commands[] = {
      {QStringLiteral("Beenden"),
       QKeySequence::keyBindings(QKeySequence::Quit),
       {},
       [this] { Quit(); },
       kBar,
       120},
      {QStringLiteral("Hilfe"),
       QKeySequence::keyBindings(QKeySequence::HelpContents),
       {},
       [this] { ShowInstructions(); },
       kBar,
       120},
      {QStringLiteral("Einfügen aus Zwischenablage"),
       {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V)},
       {},
       [this] { PasteInput(); },
       kBar,
       210},
      {QStringLiteral("Kopieren in Zwischenablage"),
       {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)},
       {},
       [this] { CopyOutput(); },
       kBar,
       210},
      // Ctrl+Backspace and Ctrl+Delete, which the areas keep for a word,
      // with Shift for the whole area.
      {QStringLiteral("Löschen oben"),
       {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backspace)},
       {},
       [this] { ClearInput(); },
       kBar,
       120},
      {QStringLiteral("Löschen unten"),
       {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Delete)},
       {},
       [this] { ClearOutput(); },
       kBar,
       120},
      // Return alone starts a new line in the input; the keypad's Enter is
      // Qt::Key_Enter.
      {QStringLiteral("Konvert"),
       {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)},
       {},
       [this] { konvertButton->click(); },
       kMenus},
      {QStringLiteral("Text öffnen …"), QKeySequence::keyBindings(QKeySequence::Open),
       QStringLiteral("Eine Textdatei ins obere Feld laden"), [this] { ChooseFileToOpen(); },
       kMenus},
      {QStringLiteral("Ausgabe speichern …"),
       {QKeySequence(Qt::CTRL | Qt::Key_S)},
       QStringLiteral("Das untere Feld als Textdatei speichern"),
       [this] { ChooseFileToSave(); },
       kMenus},
      {QStringLiteral("Arbeitsblatt drucken …"), QKeySequence::keyBindings(QKeySequence::Print),
       QStringLiteral("Das untere Feld als Arbeitsblatt drucken"),
       [this] { ChooseWorksheetToPrint(); }, kMenus},
      {QStringLiteral("Arbeitsblatt als PDF …"),
       {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P)},
       QStringLiteral("Das untere Feld als Arbeitsblatt im PDF-Format speichern"),
       [this] { ChooseWorksheetPdf(); },
       kMenus},
      {QStringLiteral("Text größer"),
       QKeySequence::keyBindings(QKeySequence::ZoomIn) << ctrl_plus_equals,
       {},
       [this] { ZoomBy(1); },
       kMenus},
      {QStringLiteral("Text kleiner"),
       QKeySequence::keyBindings(QKeySequence::ZoomOut),
       {},
       [this] { ZoomBy(-1); },
       kMenus},
      {QStringLiteral("Normale Textgröße"),
       {QKeySequence(Qt::CTRL | Qt::Key_0)},
       {},
       [this] { ResetZoom(); },
       kMenus},
  };
  QList<QAction*> bar;
  QList<int> widths;
  QList<QAction*> all;
  for (const Command& command : commands) {
    QAction* action = MakeAction(*this, command);
    all << action;
    if (command.place == kBar) {
      bar << action;
      widths << command.bar_width;
    } else {
      menuActions << action;
    }
    if (command.caption == u"Konvert") konvertButton->setToolTip(action->toolTip());
  }
  commandBar->SetCommands(bar, widths, kDesignedSize.width(), all);
  inputArea->SetMenuActions(menuActions);
  outputArea->SetMenuActions(menuActions);
}

void TForm1::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  ApplyLayout();
}

void TForm1::ApplyLayout() {
  const WindowLayout layout = LayOutWindow(size());
  commandBar->setGeometry(layout.command_bar);
  inputLabel->move(layout.input_label);
  inputFrame->setGeometry(layout.input_frame);
  inputArea->setGeometry(layout.input_area);
  konvertButton->setGeometry(layout.konvert_button);
  outputLabel->move(layout.output_label);
  outputFrame->setGeometry(layout.output_frame);
  outputArea->setGeometry(layout.output_area);
  withExceptions->setGeometry(layout.with_exceptions);
  withoutExceptions->setGeometry(layout.without_exceptions);
  settingsPanel->setGeometry(layout.settings_space);
  statusLine->setGeometry(layout.status_line);
  statusBar->setGeometry(layout.status_bar);
  fileStatus->resize(std::max(statusBar->width() - fileStatus->x(), 0), fileStatus->height());
}

// Tab visits the button, the selected mode, the settings beside the modes,
// the output area and the input area; the exclusive radio group lets Tab
// stop only at its checked button.
void TForm1::SetTabOrder() {
  const QList<QWidget*> order = QList<QWidget*>{konvertButton, withExceptions, withoutExceptions} +
                                settingsPanel->TabOrder() + QList<QWidget*>{outputArea, inputArea};
  for (qsizetype i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

// The frame is painted on the window's background, so the window repaints it
// wherever the focus leaves or arrives.
void TForm1::TrackFocusFrame() {
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
    for (const QWidget* control : {old, now}) {
      if (HasFocusFrame(control)) update(FocusFrame(*control));
    }
  });
}

bool TForm1::HasFocusFrame(const QWidget* control) const {
  return control != nullptr &&
         (control == konvertButton || control == withExceptions || control == withoutExceptions ||
          settingsPanel->TabOrder().contains(control));
}

// The kept text size, and the kept size and place where they fit the
// screen's available area. Otherwise the designed size, or the available
// size where that is smaller, centred on the area.
void TForm1::ApplySettings() {
  keptSettings = LoadWindowSettings();
  textSize = keptSettings.text_size;
  inputArea->SetTextSize(textSize);
  outputArea->SetTextSize(textSize);
  settingsPanel->Show(keptSettings.conversion);

  const QScreen* display = screen();
  const QRect available =
      display != nullptr ? display->availableGeometry() : QRect(QPoint(0, 0), kDesignedSize);
  setMinimumSize(kDesignedSize.boundedTo(available.size()));
  if (keptSettings.geometry && available.contains(*keptSettings.geometry) &&
      keptSettings.geometry->width() >= minimumWidth() &&
      keptSettings.geometry->height() >= minimumHeight()) {
    setGeometry(*keptSettings.geometry);
  } else {
    resize(minimumSize());
    move(available.center() - rect().center());
  }
  ApplyLayout();
}

void TForm1::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!firstShow) return;
  firstShow = false;
  inputArea->setFocus();
  SetInputCue();
}

void TForm1::paintEvent(QPaintEvent* /*event*/) {
  if (!iconSet) {
    // The icon is read after the first paint: the window manager shows it
    // as well a moment later.
    iconSet = true;
    QTimer::singleShot(0, this, [this] { setWindowIcon(ProgramIcon()); });
  }
  QPainter painter(this);
  painter.fillRect(rect(), Navy);
  const QWidget* focused = QApplication::focusWidget();
  if (HasFocusFrame(focused)) {
    const QRect frame = FocusFrame(*focused);
    painter.setPen(QPen(Yellow, FocusFrameWidth));
    painter.drawRect(frame.adjusted(FocusFrameWidth / 2, FocusFrameWidth / 2, -FocusFrameWidth / 2,
                                    -FocusFrameWidth / 2));
  }
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  // Return presses the focused Konvert button, as Space does; the button is
  // still not the window's default button.
  if (watched == konvertButton && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
        (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
      konvertButton->click();
      return true;
    }
  }
  // Only focus that moves inside the window counts: returning to the window
  // or closing a context menu does not change the cue.
  if (event->type() == QEvent::FocusIn) {
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
      if (watched == inputArea) SetInputCue();
      if (watched == outputArea) SetOutputCue();
    }
  }
  return QWidget::eventFilter(watched, event);
}

// A file dropped anywhere on the window opens; the areas take their own.
void TForm1::dragEnterEvent(QDragEnterEvent* event) {
  if (!DroppedFile(*event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
  const QString file = DroppedFile(*event->mimeData());
  if (file.isEmpty()) return;
  event->acceptProposedAction();
  OpenFile(file);
}

void TForm1::SetInputCue() {
  SetColor(*inputFrame, QPalette::Window, Lime);
  SetColor(*outputFrame, QPalette::Window, Blue);
}

void TForm1::SetOutputCue() {
  SetColor(*inputFrame, QPalette::Window, Blue);
  SetColor(*outputFrame, QPalette::Window, Lime);
}

void TForm1::Konvert() {
  statusLine->clear();
  statusLine->repaint();
  ConversionOptions options;
  options.mode = withExceptions->isChecked() ? ConversionOptions::Mode::kWithExceptions
                                             : ConversionOptions::Mode::kWithoutExceptions;
  settingsPanel->FillOptions(options);
  const WindowConversion result = ConvertDocument(*inputArea->document(), options);
  outputSource = OutputSource{WholeText(*inputArea), openedFile, openedEnding};
  // The old output goes at once rather than as part of the edit, which
  // would track every block it removes.
  outputArea->document()->clear();
  outputArea->ReplaceText(result.text);
  if (result.word_count == 0) return;
  statusLine->setText(result.status);
  SetOutputCue();
}

void TForm1::Quit() { QCoreApplication::quit(); }

void TForm1::ShowInstructions() {
  QString text;
  for (QStringView line : InstructionText) {
    text += line;
    text += u'\n';
  }
  inputArea->ReplaceText(text);
  ForgetOpenedFile();
}

void TForm1::PasteInput() {
  inputArea->ReplaceText(QGuiApplication::clipboard()->text());
  ForgetOpenedFile();
  SetInputCue();
}

// The input no longer comes from the file opened last: what is converted
// next is saved and titled as a text of no file.
void TForm1::ForgetOpenedFile() {
  openedFile.clear();
  openedEnding = LineEnding::kLf;
  fileStatus->clear();
}

void TForm1::CopyOutput() {
  outputArea->selectAll();
  outputArea->copy();  // nothing when the area is empty
  SetOutputCue();
}

void TForm1::ClearInput() {
  inputArea->ReplaceText(QString());
  ForgetOpenedFile();
  SetInputCue();
}

void TForm1::ClearOutput() {
  outputArea->clear();
  outputSource.reset();
  SetOutputCue();
  statusLine->clear();
}

void TForm1::ZoomBy(int steps) {
  textSize = std::clamp(textSize + steps, kSmallestTextSize, kLargestTextSize);
  inputArea->SetTextSize(textSize);
  outputArea->SetTextSize(textSize);
}

void TForm1::ResetZoom() { ZoomBy(kDefaultTextSize - textSize); }

void TForm1::ShowMessage(const QString& title, const QString& text) {
  auto* box = new QMessageBox(QMessageBox::Warning, title, text, QMessageBox::Ok, this);
  box->setObjectName(QStringLiteral("message"));
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->open();
}

void TForm1::ChooseFileToOpen() {
  const QString folder =
      openedFile.isEmpty() ? QDir::currentPath() : QFileInfo(openedFile).absolutePath();
  auto* dialog = new QFileDialog(this, QStringLiteral("Text öffnen"), folder,
                                 QStringLiteral("Textdateien (*.txt);;Alle Dateien (*)"));
  dialog->setObjectName(QStringLiteral("openDialog"));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  dialog->setFileMode(QFileDialog::ExistingFile);
  connect(dialog, &QFileDialog::fileSelected, this, &TForm1::OpenFile);
  dialog->open();
}

void TForm1::OpenFile(const QString& path) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const auto restore_cursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
  QProgressDialog progress(QStringLiteral("Lese %1 …").arg(QFileInfo(path).fileName()), QString(),
                           0, 100, this);
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(ProgressDelayMs);
  QElapsedTimer clock;
  clock.start();
  const OpenedText opened = ReadTextFile(path, [&](int done) {
    if (clock.elapsed() >= ProgressDelayMs) ShowAtOnce(progress);
    progress.setValue(done);
  });
  if (!opened.message.isEmpty()) {
    progress.reset();
    ShowMessage(QStringLiteral("Text öffnen"), opened.message);
    return;
  }
  // Showing a long text takes most of the time and tells no progress: the
  // window is up before it starts.
  if (clock.elapsed() >= ProgressDelayMs || opened.text.size() >= LongTextShownWithProgress) {
    ShowAtOnce(progress);
    progress.setValue(90);
  }
  inputArea->ReplaceText(opened.text);
  progress.setValue(100);
  openedFile = path;
  openedEnding = opened.ending;
  fileStatus->setText(EncodingNotice(opened));
  inputArea->setFocus(Qt::OtherFocusReason);
  SetInputCue();
}

void TForm1::ChooseFileToSave() {
  const QString title = QStringLiteral("Ausgabe speichern");
  if (SaysOutputIsEmpty(title, QStringLiteral("speichern"))) return;
  QFileDialog* dialog = MakeSaveDialog(*this, "saveDialog", title,
                                       ProposedPath(OutputFile(), QStringLiteral("-vertauscht.txt"),
                                                    QStringLiteral("vertauscht.txt")),
                                       QStringLiteral("Textdateien (*.txt);;Alle Dateien (*)"),
                                       QStringLiteral("txt"));
  connect(dialog, &QFileDialog::fileSelected, this, &TForm1::SaveOutput);
  dialog->open();
}

void TForm1::SaveOutput(const QString& path) {
  const QString failure = SaveTextFile(path, WholeText(*outputArea), OutputEnding());
  if (!failure.isEmpty()) ShowMessage(QStringLiteral("Ausgabe speichern"), failure);
}

// Says so and returns true when the output is empty: `nothing_to` is what
// there is nothing to do ("speichern").
bool TForm1::SaysOutputIsEmpty(const QString& title, const QString& nothing_to) {
  if (!outputArea->document()->isEmpty()) return false;
  ShowMessage(title, QStringLiteral("Die Ausgabe ist leer: Es gibt nichts zu %1.").arg(nothing_to));
  return true;
}

void TForm1::AskWorksheetSettings(const QString& title,
                                  const std::function<void(const WorksheetSettings&)>& accepted) {
  auto* dialog = new WorksheetDialog(OutputFile(), this);
  dialog->setObjectName(QStringLiteral("worksheetDialog"));
  dialog->setWindowTitle(title);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  connect(dialog, &QDialog::accepted, this, [dialog, accepted] { accepted(dialog->settings()); });
  dialog->open();
}

// The output, as its solution the text it was converted from, and the
// settings that levels and variants convert it with.
WorksheetText TForm1::CurrentWorksheetText() const {
  ConversionOptions options;
  options.mode = withExceptions->isChecked() ? ConversionOptions::Mode::kWithExceptions
                                             : ConversionOptions::Mode::kWithoutExceptions;
  settingsPanel->FillOptions(options);
  return {WorksheetParagraphs(WholeText(*outputArea)),
          WorksheetParagraphs(outputSource ? outputSource->input : WholeText(*inputArea)),
          std::move(options)};
}

const QString& TForm1::OutputFile() const { return outputSource ? outputSource->file : openedFile; }

LineEnding TForm1::OutputEnding() const {
  return outputSource ? outputSource->ending : openedEnding;
}

void TForm1::ChooseWorksheetToPrint() {
  const QString title = QStringLiteral("Arbeitsblatt drucken");
  if (SaysOutputIsEmpty(title, QStringLiteral("drucken"))) return;
  AskWorksheetSettings(title, [this](const WorksheetSettings& settings) {
    if (!printer) printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    auto* dialog = new QPrintDialog(printer.get(), this);
    dialog->setObjectName(QStringLiteral("printDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this, settings] { PrintWorksheet(settings); });
    dialog->open();
  });
}

void TForm1::PrintWorksheet(const WorksheetSettings& settings) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const auto restore_cursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
  printer->setDocName(settings.title.isEmpty() ? QStringLiteral("Arbeitsblatt") : settings.title);
  if (auto failure = PaintWorksheet(*printer, settings, CurrentWorksheetText())) {
    ShowMessage(QStringLiteral("Arbeitsblatt drucken"), *failure);
  }
}

void TForm1::ChooseWorksheetPdf() {
  const QString title = QStringLiteral("Arbeitsblatt als PDF");
  if (SaysOutputIsEmpty(title, QStringLiteral("drucken"))) return;
  AskWorksheetSettings(title, [this, title](const WorksheetSettings& settings) {
    QFileDialog* dialog = MakeSaveDialog(
        *this, "pdfDialog", title,
        ProposedPath(OutputFile(), QStringLiteral(".pdf"), QStringLiteral("Arbeitsblatt.pdf")),
        QStringLiteral("PDF-Dateien (*.pdf);;Alle Dateien (*)"), QStringLiteral("pdf"));
    connect(dialog, &QFileDialog::fileSelected, this,
            [this, settings](const QString& path) { SaveWorksheetPdf(settings, path); });
    dialog->open();
  });
}

void TForm1::SaveWorksheetPdf(const WorksheetSettings& settings, const QString& path) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const auto restore_cursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
  if (auto failure = WriteWorksheetPdf(path, settings, CurrentWorksheetText())) {
    ShowMessage(QStringLiteral("Arbeitsblatt als PDF"), *failure);
  }
}

}  // namespace zarnovel
