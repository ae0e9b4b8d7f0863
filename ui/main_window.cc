#include "ui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFrame>
#include <QIcon>
#include <QImageReader>
#include <QLabel>
#include <QLibraryInfo>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTextDocument>
#include <QTimer>
#include <QTranslator>
#include <algorithm>
#include <array>
#include <functional>
#include <stop_token>
#include <utility>

#include "ui/background_task.h"
#include "ui/command_bar.h"
#include "ui/commands.h"
#include "ui/engine_bridge.h"
#include "ui/instruction_text.h"
#include "ui/look.h"
#include "ui/open_flow.h"
#include "ui/save_flow.h"
#include "ui/settings_panel.h"
#include "ui/text_area.h"
#include "ui/window_layout.h"
#include "ui/window_message.h"

namespace zarnovel {
namespace {

// A setting's change is followed once typing into the words to keep has
// paused this long, not at every key.
constexpr int kTypingPauseMs = 500;

// The focused button, mode or setting is framed in yellow on the navy around
// it, where the style's own focus mark is too faint to see: a pixel off the
// control at its sides, flush above and below, where the two modes and the
// settings' rows are stacked. In the window's coordinates.
constexpr int kFocusFrameWidth = 2;
QRect FocusFrame(const QWidget& control) {
  constexpr int side = kFocusFrameWidth + 1;
  constexpr int above = kFocusFrameWidth;
  const QRect in_window(control.mapTo(control.window(), QPoint(0, 0)), control.size());
  return in_window.adjusted(-side, -above, side, above);
}

// The status bar's panels, left to right; the last takes the rest.
struct StatusPanel {
  QStringView text;
  int width;
};
constexpr std::array<StatusPanel, 3> kFixedStatusPanels = {{
    {u" Buchstabensalat", 122},
    {u" V " ZARNOVEL_VERSION, 50},
    {u" " ZARNOVEL_RELEASE_MONTH, 50},
}};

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

// Qt's German texts name the modifiers and keys as German keyboards label
// them ("Strg", "Umschalt", "Rücktaste", "Entf"), but keep "Return", which
// they label "Eingabe". Installed after them, this is asked first.
class GermanReturnKey : public QTranslator {
 public:
  using QTranslator::QTranslator;
  bool isEmpty() const override { return false; }
  QString translate(const char* context, const char* source, const char* /*disambiguation*/,
                    int /*n*/) const override {
    if (qstrcmp(context, "QShortcut") == 0 && qstrcmp(source, "Return") == 0) {
      return QStringLiteral("Eingabe");
    }
    return {};
  }
};

}  // namespace

void InstallGermanToolkitTexts(QApplication& application) {
  auto* translator = new QTranslator(&application);
  if (translator->load(QStringLiteral("qtbase_de"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QApplication::installTranslator(translator);
    QApplication::installTranslator(new GermanReturnKey(&application));
  }
}

MainWindow::MainWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      worksheet_flow_(*this) {
  setObjectName(QStringLiteral("mainWindow"));
  setWindowTitle(QStringLiteral("   Zarnovel  -  Fimbratsch"));
  setAcceptDrops(true);

  CreateControls();
  CreateActions();
  SetTabOrder();
  TrackFocusFrame();
  ApplySettings();
  // The starting text is no edit to undo.
  input_area_->setUndoRedoEnabled(false);
  ShowInstructions();
  input_area_->setUndoRedoEnabled(true);
}

// Writes only what changed: most runs change nothing, and then the file is
// not written again at every exit.
MainWindow::~MainWindow() {
  const WindowSettings now{text_size_, geometry(), settings_panel_->Settings()};
  if (now != kept_settings_) SaveWindowSettings(now);
}

// Every control, named by its role; ApplyLayout places them.
void MainWindow::CreateControls() {
  menu_bar_ = new QMenuBar(this);
  menu_bar_->setObjectName(QStringLiteral("menuBar"));
  menu_bar_->setAccessibleName(QStringLiteral("Menüleiste"));
  command_bar_ = new CommandBar(this);
  command_bar_->setObjectName(QStringLiteral("commandBar"));
  command_bar_->setFont(SansFont(13));
  command_bar_->setAccessibleName(QStringLiteral("Befehle"));

  // The two areas, each in a frame whose colour is the cue, and their labels.
  input_label_ =
      MakeLabel(this, "inputLabel", QStringLiteral("Texteingabe:"), SansFont(19), kSilver);
  input_frame_ = MakeFrame(this, "inputFrame");
  input_area_ =
      new TextArea(input_frame_, QStringLiteral("inputArea"), QStringLiteral("Texteingabe"), kNavy);
  output_label_ =
      MakeLabel(this, "outputLabel", QStringLiteral("Permutierter Text"), SansFont(19), kSilver);
  output_frame_ = MakeFrame(this, "outputFrame");
  output_area_ = new TextArea(output_frame_, QStringLiteral("outputArea"),
                              QStringLiteral("Permutierter Text"), kBlack);
  output_area_->setReadOnly(true);
  output_area_->setUndoRedoEnabled(false);  // nothing to undo; keeps no old output
  output_area_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  output_area_->setFocusPolicy(Qt::StrongFocus);
  for (TextArea* area : {input_area_, output_area_}) {
    area->installEventFilter(this);
    connect(area, &TextArea::fileDropped, this, &MainWindow::OpenFile);
    connect(area, &TextArea::zoomRequested, this, &MainWindow::ZoomBy);
  }

  konvert_button_ = new QPushButton(QStringLiteral("V         Konvert        V"), this);
  konvert_button_->setObjectName(QStringLiteral("konvertButton"));
  konvert_button_->setFont(SansFont(16, true));
  konvert_button_->setAutoDefault(false);
  konvert_button_->setAccessibleName(QStringLiteral("Konvert"));  // not its V-framed caption
  konvert_button_->installEventFilter(this);

  settings_panel_ = new SettingsPanel(this);  // with the two modes
  follow_settings_.setSingleShot(true);
  connect(&follow_settings_, &QTimer::timeout, this, &MainWindow::FollowSettings);
  connect(settings_panel_, &SettingsPanel::changed, this, [this] {
    ++settings_changes_;
    follow_settings_.start(0);
  });
  connect(settings_panel_, &SettingsPanel::typed, this, [this] {
    ++settings_changes_;
    follow_settings_.start(kTypingPauseMs);
  });
  conversion_ = new BackgroundTask(*this, QStringLiteral("conversionTask"));
  connect(conversion_, &BackgroundTask::cancelled, this, [this] {
    if (OutputIsBehind()) {
      status_line_->setText(
          QStringLiteral("Ausgabe passt nicht zu den Einstellungen – Konvert drücken"));
    }
  });
  opening_ = new BackgroundTask(*this, QStringLiteral("openTask"));

  // The line that reports the last Konvert.
  status_line_ = MakeLabel(this, "statusLine", QString(), SansFont(11), kWhite);
  status_line_->setAlignment(Qt::AlignCenter);
  status_line_->setWordWrap(true);  // where the window is narrower than designed
  status_line_->setAccessibleDescription(QStringLiteral("Statuszeile"));

  status_bar_ = new QStatusBar(this);
  status_bar_->setObjectName(QStringLiteral("statusBar"));
  status_bar_->setSizeGripEnabled(false);
  status_bar_->setAutoFillBackground(true);
  status_bar_->setPalette(QApplication::palette(status_bar_));
  status_bar_->setFont(SansFont(11));
  status_bar_->setAccessibleName(QStringLiteral("Statusleiste"));
  // Placed by hand: the bar's own layout puts a margin before the first panel
  // and spacing between them.
  int x = 0;
  auto add_panel = [this, &x](const QString& text, int width) {
    auto* panel = new QLabel(text, status_bar_);
    panel->setGeometry(x, 0, width, 19);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setLineWidth(1);
    x += width;
    return panel;
  };
  for (const StatusPanel& panel : kFixedStatusPanels) add_panel(panel.text.toString(), panel.width);
  file_status_ = add_panel(QString(), kDesignedSize.width() - x);
  file_status_->setObjectName(QStringLiteral("fileStatus"));
}

// The window's commands, one row each: Konvert, then those of the menu bar
// in its order; the command bar shows six of them, the text areas' context
// menus some, the bar's context menu all. Every key works anywhere in the
// window.
void MainWindow::CreateActions() {
  using enum Menu;
  const QKeySequence ctrl_plus_equals(Qt::CTRL | Qt::Key_Equal);  // Ctrl++ without Shift
  const QList<Command> commands = {
      // Return alone starts a new line in the input; the keypad's Enter is
      // Qt::Key_Enter.
      {.caption = QStringLiteral("Konvert"),
       .keys = {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)},
       .handler = [this] { Konvert(); },
       .in_area_menus = true,
       .button = konvert_button_},
      {.caption = QStringLiteral("Text öffnen …"),
       .keys = QKeySequence::keyBindings(QKeySequence::Open),
       .tip = QStringLiteral("Eine Textdatei ins obere Feld laden"),
       .handler = [this] { ChooseFileToOpen(); },
       .menu = kFile,
       .in_area_menus = true},
      {.caption = QStringLiteral("Ausgabe speichern …"),
       .keys = {QKeySequence(Qt::CTRL | Qt::Key_S)},
       .tip = QStringLiteral("Das untere Feld als Textdatei speichern"),
       .handler = [this] { ChooseFileToSave(); },
       .menu = kFile,
       .in_area_menus = true},
      {.caption = QStringLiteral("Arbeitsblatt drucken …"),
       .keys = QKeySequence::keyBindings(QKeySequence::Print),
       .tip = QStringLiteral("Das untere Feld als Arbeitsblatt drucken"),
       .handler = [this] { ChooseWorksheetToPrint(); },
       .menu = kFile,
       .separated = true,
       .in_area_menus = true},
      {.caption = QStringLiteral("Arbeitsblatt als PDF …"),
       .keys = {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P)},
       .tip = QStringLiteral("Das untere Feld als Arbeitsblatt im PDF-Format speichern"),
       .handler = [this] { ChooseWorksheetPdf(); },
       .menu = kFile,
       .in_area_menus = true},
      {.caption = QStringLiteral("Beenden"),
       .keys = QKeySequence::keyBindings(QKeySequence::Quit),
       .handler = [this] { Quit(); },
       .menu = kFile,
       .separated = true,
       .bar_section = 0,
       .bar_width = 120},
      {.caption = QStringLiteral("Einfügen aus Zwischenablage"),
       .keys = {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V)},
       .handler = [this] { PasteInput(); },
       .menu = kEdit,
       .bar_section = 2,
       .bar_width = 210},
      {.caption = QStringLiteral("Kopieren in Zwischenablage"),
       .keys = {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)},
       .handler = [this] { CopyOutput(); },
       .menu = kEdit,
       .bar_section = 3,
       .bar_width = 210},
      // Ctrl+Backspace and Ctrl+Delete, which the areas keep for a word,
      // with Shift for the whole area.
      {.caption = QStringLiteral("Löschen oben"),
       .keys = {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backspace)},
       .handler = [this] { ClearInput(); },
       .menu = kEdit,
       .separated = true,
       .bar_section = 4,
       .bar_width = 120},
      {.caption = QStringLiteral("Löschen unten"),
       .keys = {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Delete)},
       .handler = [this] { ClearOutput(); },
       .menu = kEdit,
       .bar_section = 5,
       .bar_width = 120},
      {.caption = QStringLiteral("Text größer"),
       .keys = QKeySequence::keyBindings(QKeySequence::ZoomIn) << ctrl_plus_equals,
       .handler = [this] { ZoomBy(1); },
       .menu = kView,
       .in_area_menus = true},
      {.caption = QStringLiteral("Text kleiner"),
       .keys = QKeySequence::keyBindings(QKeySequence::ZoomOut),
       .handler = [this] { ZoomBy(-1); },
       .menu = kView,
       .in_area_menus = true},
      {.caption = QStringLiteral("Normale Textgröße"),
       .keys = {QKeySequence(Qt::CTRL | Qt::Key_0)},
       .handler = [this] { ResetZoom(); },
       .menu = kView,
       .in_area_menus = true},
      // The instructions, which the bar calls Hilfe.
      {.caption = QStringLiteral("Anleitung"),
       .keys = QKeySequence::keyBindings(QKeySequence::HelpContents),
       .handler = [this] { ShowInstructions(); },
       .menu = kHelp,
       .bar_section = 1,
       .bar_width = 120,
       .bar_caption = QStringLiteral("Hilfe")},
      {.caption = QStringLiteral("Über Zarnovel"),
       .tip = QStringLiteral("Version und Zweck des Programms"),
       .handler = [this] { ShowAbout(); },
       .menu = kHelp},
  };
  QList<QAction*> actions;
  QList<QAction*> area_menu;
  for (const Command& command : commands) {
    actions << MakeAction(*this, command);
    if (command.in_area_menus) area_menu << actions.last();
  }
  FillMenuBar(*menu_bar_, commands, actions);
  QList<QAction*> bar;
  QList<int> widths;
  for (int section = 0;; ++section) {
    const auto row = std::ranges::find(commands, section, &Command::bar_section);
    if (row == commands.end()) break;
    bar << actions[row - commands.begin()];
    widths << row->bar_width;
  }
  command_bar_->SetCommands(bar, widths, kDesignedSize.width(), actions);
  input_area_->SetMenuActions(area_menu);
  output_area_->SetMenuActions(area_menu);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  ApplyLayout();
}

// The designed window below the menu bar.
void MainWindow::ApplyLayout() {
  const int top = MenuBarHeight();
  menu_bar_->setGeometry(0, 0, width(), top);
  const WindowLayout layout = LayOutWindow(size() - QSize(0, top));
  const QPoint below(0, top);
  command_bar_->setGeometry(layout.command_bar.translated(below));
  input_label_->move(layout.input_label + below);
  input_frame_->setGeometry(layout.input_frame.translated(below));
  input_area_->setGeometry(layout.input_area);
  konvert_button_->setGeometry(layout.konvert_button.translated(below));
  output_label_->move(layout.output_label + below);
  output_frame_->setGeometry(layout.output_frame.translated(below));
  output_area_->setGeometry(layout.output_area);
  settings_panel_->PlaceModes(layout.with_exceptions.translated(below),
                              layout.without_exceptions.translated(below));
  settings_panel_->setGeometry(layout.settings_space.translated(below));
  status_line_->setGeometry(layout.status_line.translated(below));
  status_bar_->setGeometry(layout.status_bar.translated(below));
  file_status_->resize(std::max(status_bar_->width() - file_status_->x(), 0),
                       file_status_->height());
}

int MainWindow::MenuBarHeight() const { return menu_bar_->sizeHint().height(); }

// Tab visits the button, the selected mode, the settings beside the modes,
// the output area and the input area; the exclusive radio group lets Tab
// stop only at its checked button.
void MainWindow::SetTabOrder() {
  const QList<QWidget*> order = QList<QWidget*>{konvert_button_} + settings_panel_->TabOrder() +
                                QList<QWidget*>{output_area_, input_area_};
  for (qsizetype i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

// The frame is painted on the window's background, so the window repaints it
// wherever the focus leaves or arrives.
void MainWindow::TrackFocusFrame() {
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
    for (const QWidget* control : {old, now}) {
      if (HasFocusFrame(control)) update(FocusFrame(*control));
    }
  });
}

bool MainWindow::HasFocusFrame(const QWidget* control) const {
  return control != nullptr &&
         (control == konvert_button_ || settings_panel_->TabOrder().contains(control));
}

// The kept text size, and the kept size and place where they fit the
// screen's available area. Otherwise the designed size, or the available
// size where that is smaller, centred on the area.
void MainWindow::ApplySettings() {
  kept_settings_ = LoadWindowSettings();
  text_size_ = kept_settings_.text_size;
  input_area_->SetTextSize(text_size_);
  output_area_->SetTextSize(text_size_);
  settings_panel_->Show(kept_settings_.conversion);

  const QScreen* display = screen();
  const QRect available =
      display != nullptr ? display->availableGeometry() : QRect(QPoint(0, 0), kDesignedSize);
  setMinimumSize((kDesignedSize + QSize(0, MenuBarHeight())).boundedTo(available.size()));
  if (kept_settings_.geometry && available.contains(*kept_settings_.geometry) &&
      kept_settings_.geometry->width() >= minimumWidth() &&
      kept_settings_.geometry->height() >= minimumHeight()) {
    setGeometry(*kept_settings_.geometry);
  } else {
    resize(minimumSize());
    move(available.center() - rect().center());
  }
  ApplyLayout();
}

void MainWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!first_show_) return;
  first_show_ = false;
  input_area_->setFocus();
  SetInputCue();
}

void MainWindow::paintEvent(QPaintEvent* /*event*/) {
  if (!icon_set_) {
    // The icon is read after the first paint: the window manager shows it
    // as well a moment later.
    icon_set_ = true;
    QTimer::singleShot(0, this, [this] { setWindowIcon(ProgramIcon()); });
  }
  QPainter painter(this);
  painter.fillRect(rect(), kNavy);
  const QWidget* focused = QApplication::focusWidget();
  if (HasFocusFrame(focused)) {
    const QRect frame = FocusFrame(*focused);
    painter.setPen(QPen(kYellow, kFocusFrameWidth));
    painter.drawRect(frame.adjusted(kFocusFrameWidth / 2, kFocusFrameWidth / 2,
                                    -kFocusFrameWidth / 2, -kFocusFrameWidth / 2));
  }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  // Return presses the focused Konvert button, as Space does; the button is
  // still not the window's default button.
  if (watched == konvert_button_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
        (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
      konvert_button_->click();
      return true;
    }
  }
  // Only focus that moves inside the window counts: returning to the window
  // or closing a context menu does not change the cue.
  if (event->type() == QEvent::FocusIn) {
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
      if (watched == input_area_) SetInputCue();
      if (watched == output_area_) SetOutputCue();
    }
  }
  return QWidget::eventFilter(watched, event);
}

// A file dropped anywhere on the window opens; the areas take their own.
void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (!DroppedFile(*event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
  const QString file = DroppedFile(*event->mimeData());
  if (file.isEmpty()) return;
  event->acceptProposedAction();
  OpenFile(file);
}

void MainWindow::SetInputCue() {
  SetColor(*input_frame_, QPalette::Window, kLime);
  SetColor(*output_frame_, QPalette::Window, kBlue);
}

void MainWindow::SetOutputCue() {
  SetColor(*input_frame_, QPalette::Window, kBlue);
  SetColor(*output_frame_, QPalette::Window, kLime);
}

// A press while a conversion runs is ignored, not queued.
void MainWindow::Konvert() {
  if (conversion_->Running()) return;
  follow_settings_.stop();
  ConvertIntoOutput(OutputSource{WholeText(*input_area_), opened_file_, opened_ending_});
}

void MainWindow::ConvertIntoOutput(const OutputSource& source) {
  converting_ = source;
  conversion_->Start(
      QStringLiteral("Konvert …"),
      [this, source, options = CurrentOptions(), changes = settings_changes_](
          std::stop_token stop, const std::function<void(int)>& progress) -> std::function<void()> {
        std::optional<WindowConversion> result =
            ConvertParagraphs(source.input, options, std::nullopt, stop, progress);
        if (!result) return {};
        return [this, source, changes, result = std::move(*result)] {
          if (result.text.size() >= kLongTextToShow) conversion_->ShowProgressAtOnce();
          output_source_ = source;
          output_changes_ = changes;
          // The old output goes at once rather than as part of the edit,
          // which would track every block it removes.
          output_area_->document()->clear();
          output_area_->ReplaceText(result.text);
          status_line_->setText(result.status);
          if (result.word_count > 0) SetOutputCue();
        };
      });
}

// A cancelled conversion leaves the output as it was; a setting changed
// while it ran starts it anew with that setting.
void MainWindow::FollowSettings() {
  if (conversion_->Running()) {
    conversion_->Cancel();
    if (conversion_->Running()) {  // being shown: follow once it is
      follow_settings_.start(kTypingPauseMs / 10);
      return;
    }
    ConvertIntoOutput(converting_);
  } else if (output_source_) {
    ConvertIntoOutput(*output_source_);
  }
}

bool MainWindow::OutputIsBehind() const {
  return output_source_ && output_changes_ != settings_changes_ && !follow_settings_.isActive() &&
         !conversion_->Running();
}

void MainWindow::WithOutputReady(const QString& title, const std::function<void()>& command) {
  if (follow_settings_.isActive()) {
    follow_settings_.stop();
    FollowSettings();
  }
  if (conversion_->Running()) {
    ShowMessage(*this, title,
                QStringLiteral("Die Ausgabe wird noch umgewandelt. Bitte warten, bis sie fertig "
                               "ist, oder die Umwandlung abbrechen."));
    return;
  }
  if (!OutputIsBehind()) {
    command();
    return;
  }
  auto* question = new QMessageBox(
      QMessageBox::Question, title,
      QStringLiteral("Die Ausgabe passt nicht zu den Einstellungen: ihre Umwandlung mit ihnen "
                     "wurde abgebrochen. Jetzt neu umwandeln, oder die Ausgabe so nehmen, wie "
                     "sie ist?"),
      QMessageBox::Cancel, this);
  question->setObjectName(QStringLiteral("outputBehindQuestion"));
  question->setAttribute(Qt::WA_DeleteOnClose);
  QAbstractButton* anew =
      question->addButton(QStringLiteral("Neu umwandeln"), QMessageBox::AcceptRole);
  QAbstractButton* as_it_is =
      question->addButton(QStringLiteral("So nehmen"), QMessageBox::DestructiveRole);
  question->setDefaultButton(qobject_cast<QPushButton*>(anew));
  connect(question, &QMessageBox::buttonClicked, this,
          [this, anew, as_it_is, command](QAbstractButton* button) {
            if (button == anew) FollowSettings();
            if (button == as_it_is) command();
          });
  question->open();
}

// Through close(), so that the key, the bar, the menu and the window's close
// box all ask first where a typed text would be lost.
void MainWindow::Quit() {
  if (close()) QCoreApplication::quit();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (HoldsTextOfNoFile() &&
      QMessageBox::question(this, QStringLiteral("Beenden"),
                            QStringLiteral("Der Text im oberen Feld ist in keiner Datei "
                                           "gespeichert und geht beim Beenden verloren.\n\n"
                                           "Zarnovel trotzdem beenden?"),
                            QMessageBox::Yes | QMessageBox::No,
                            QMessageBox::No) != QMessageBox::Yes) {
    event->ignore();
    return;
  }
  QWidget::closeEvent(event);
}

// The input's document is unmodified while it holds the instructions or the
// file opened last as it was read (also after undo returns to them).
bool MainWindow::HoldsTextOfNoFile() const {
  const QTextDocument& input = *input_area_->document();
  return !input.isEmpty() && input.isModified();
}

void MainWindow::ShowInstructions() {
  QString text;
  for (QStringView line : kInstructionText) {
    text += line;
    text += u'\n';
  }
  input_area_->ReplaceText(text);
  input_area_->document()->setModified(false);
  ForgetOpenedFile();
}

void MainWindow::ShowAbout() {
  auto* box = new QMessageBox(
      QMessageBox::NoIcon, QStringLiteral("Über Zarnovel"),
      QStringLiteral("Zarnovel – Fimbratsch\nVersion %1, %2\n\nVertauscht die inneren Buchstaben "
                     "jedes Wortes eines Textes; der erste und der letzte Buchstabe bleiben, "
                     "wo sie sind.")
          .arg(QStringLiteral(ZARNOVEL_VERSION), QStringLiteral(ZARNOVEL_RELEASE_MONTH)),
      QMessageBox::Ok, this);
  box->setObjectName(QStringLiteral("about"));
  box->setIconPixmap(windowIcon().pixmap(32, 32));
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->open();
}

void MainWindow::PasteInput() {
  input_area_->ReplaceText(QGuiApplication::clipboard()->text());
  ForgetOpenedFile();
  SetInputCue();
}

// The input no longer comes from the file opened last: what is converted
// next is saved and titled as a text of no file.
void MainWindow::ForgetOpenedFile() {
  opened_file_.clear();
  opened_ending_ = LineEnding::kLf;
  file_status_->clear();
}

void MainWindow::CopyOutput() {
  output_area_->selectAll();
  output_area_->copy();  // nothing when the area is empty
  SetOutputCue();
}

void MainWindow::ClearInput() {
  input_area_->ReplaceText(QString());
  ForgetOpenedFile();
  SetInputCue();
}

void MainWindow::ClearOutput() {
  output_area_->clear();
  output_source_.reset();
  SetOutputCue();
  status_line_->clear();
}

void MainWindow::ZoomBy(int steps) {
  text_size_ = std::clamp(text_size_ + steps, kSmallestTextSize, kLargestTextSize);
  input_area_->SetTextSize(text_size_);
  output_area_->SetTextSize(text_size_);
}

void MainWindow::ResetZoom() { ZoomBy(kDefaultTextSize - text_size_); }

void MainWindow::ChooseFileToOpen() {
  const QString folder =
      opened_file_.isEmpty() ? QDir::currentPath() : QFileInfo(opened_file_).absolutePath();
  AskFileToOpen(*this, folder, [this](const QString& path) { OpenFile(path); });
}

// A file dropped or chosen while another is read is not opened.
void MainWindow::OpenFile(const QString& path) {
  if (opening_->Running()) return;
  OpenTextFile(*this, *opening_, path, [this, path](const OpenedText& opened) {
    input_area_->ReplaceText(opened.text);
    input_area_->document()->setModified(false);
    opened_file_ = path;
    opened_ending_ = opened.ending;
    file_status_->setText(EncodingNotice(opened));
    input_area_->setFocus(Qt::OtherFocusReason);
    SetInputCue();
  });
}

void MainWindow::ChooseFileToSave() {
  WithOutputReady(QStringLiteral("Ausgabe speichern"), [this] {
    SaveOutput(*this, WholeText(*output_area_), OutputFile(), OutputEnding());
  });
}

void MainWindow::ChooseWorksheetToPrint() {
  WithOutputReady(QStringLiteral("Arbeitsblatt drucken"), [this] {
    worksheet_flow_.Print(OutputFile(), WholeText(*output_area_), OutputSourceText(),
                          CurrentOptions());
  });
}

void MainWindow::ChooseWorksheetPdf() {
  WithOutputReady(QStringLiteral("Arbeitsblatt als PDF"), [this] {
    worksheet_flow_.SavePdf(OutputFile(), WholeText(*output_area_), OutputSourceText(),
                            CurrentOptions());
  });
}

ConversionOptions MainWindow::CurrentOptions() const {
  ConversionOptions options;
  settings_panel_->FillOptions(options);
  return options;
}

QString MainWindow::OutputSourceText() const {
  return output_source_ ? output_source_->input : WholeText(*input_area_);
}

const QString& MainWindow::OutputFile() const {
  return output_source_ ? output_source_->file : opened_file_;
}

LineEnding MainWindow::OutputEnding() const {
  return output_source_ ? output_source_->ending : opened_ending_;
}

}  // namespace zarnovel
