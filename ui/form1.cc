#include "ui/form1.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLibraryInfo>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTranslator>
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "engine/conversion.h"
#include "engine/nfc.h"
#include "ui/instruction_text.h"

namespace zarnovel {
namespace {

constexpr QColor Navy(0, 0, 128);
constexpr QColor Silver(192, 192, 192);
constexpr QColor Cream(255, 251, 240);
constexpr QColor Lime(0, 255, 0);
constexpr QColor Blue(0, 0, 255);
constexpr QColor White(255, 255, 255);
constexpr QColor Black(0, 0, 0);
constexpr QColor Yellow(255, 255, 0);

struct Section {
  QStringView text;
  int width;
};

// The commands of the bar, left to right; each is its section's index.
enum Command { kBeenden, kHilfe, kEinfuegen, kKopieren, kLoeschenOben, kLoeschenUnten };

constexpr std::array<Section, 6> Sections = {{
    {u"Beenden", 120},
    {u"Hilfe", 120},
    {u"Einfügen aus Zwischenablage", 210},
    {u"Kopieren in Zwischenablage", 210},
    {u"Löschen oben", 120},
    {u"Löschen unten", 120},
}};

// The keys of the bar's commands; the two that empty an area have none.
QList<QKeySequence> CommandKeys(Command command) {
  switch (command) {
    case kBeenden:
      return QKeySequence::keyBindings(QKeySequence::Quit);
    case kHilfe:
      return QKeySequence::keyBindings(QKeySequence::HelpContents);
    case kEinfuegen:
      return {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V)};
    case kKopieren:
      return {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)};
    case kLoeschenOben:
    case kLoeschenUnten:
      break;
  }
  return {};
}

// Konvert from anywhere in the window, the input area included, where Return
// alone starts a new line. The keypad's Enter is Qt::Key_Enter.
QList<QKeySequence> KonvertKeys() {
  return {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)};
}

// "Hilfe (F1)": the command and its first key as the user's keyboard names it.
QString CommandToolTip(QStringView command, const QList<QKeySequence>& keys) {
  return QStringLiteral("%1 (%2)").arg(command, keys.first().toString(QKeySequence::NativeText));
}

// The focused button or mode is framed in yellow on the navy around it, where
// the style's own focus mark is too faint to see: a pixel off the control at
// its sides, flush above and below, where the two modes are stacked.
constexpr int FocusFrameWidth = 2;
QRect FocusFrame(const QWidget& control) {
  constexpr int side = FocusFrameWidth + 1;
  constexpr int above = FocusFrameWidth;
  return control.geometry().adjusted(-side, -above, side, above);
}

// The status bar's panels, left to right; a width of 0 takes the rest.
constexpr std::array<Section, 4> StatusPanels = {{
    {u" Buchstabensalat", 122},
    {u" V 1.7a", 50},
    {u" 12/2008", 50},
    {u"", 0},
}};

// The original fonts where they are installed, otherwise Liberation Sans and
// Liberation Serif, which keep their metrics and so wrap text at nearly the
// same places. The text areas skip kerning and ligatures, as classic Windows
// text does; that also halves the time to wrap a long input into rows.
QFont SansFont(int pixels, bool bold = false) {
  QFont font;
  font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")});
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

QFont SerifFont(int pixels) {
  QFont font;
  font.setFamilies({QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif")});
  font.setPixelSize(pixels);
  font.setStyleStrategy(QFont::PreferNoShaping);
  return font;
}

void SetColor(QWidget& widget, QPalette::ColorRole role, QColor color) {
  QPalette palette = widget.palette();
  palette.setColor(role, color);
  widget.setPalette(palette);
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, const QFont& font,
                  QColor color) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QLatin1StringView(name));
  label->setFont(font);
  SetColor(*label, QPalette::WindowText, color);
  return label;
}

QRadioButton* MakeRadioButton(QWidget* parent, const char* name, const QString& text,
                              QRect geometry) {
  auto* button = new QRadioButton(text, parent);
  button->setObjectName(QLatin1StringView(name));
  button->setFont(SansFont(11));
  SetColor(*button, QPalette::WindowText, Silver);
  button->setGeometry(geometry);
  return button;
}

QFrame* MakePanel(QWidget* parent, const char* name, QRect geometry) {
  auto* panel = new QFrame(parent);
  panel->setObjectName(QLatin1StringView(name));
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel->setLineWidth(1);
  panel->setAutoFillBackground(true);
  panel->setGeometry(geometry);
  return panel;
}

// A text area whose copies (Ctrl+C, the context menu, dragging) carry plain
// text only, exactly as shown: Qt's own adds HTML and turns non-breaking
// spaces into spaces.
class PlainTextArea : public QPlainTextEdit {
 public:
  using QPlainTextEdit::QPlainTextEdit;

 protected:
  QMimeData* createMimeDataFromSelection() const override {
    auto* data = new QMimeData;
    data->setText(textCursor().selectedText().replace(QChar::ParagraphSeparator, u'\n'));
    return data;
  }
};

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

// The document announces an edit before it lays the text out, so the wrap
// mode is right before any row is made.
void WrapAnywhereWhileRunsAreLong(QPlainTextEdit& area) {
  QObject::connect(area.document(), &QTextDocument::contentsChange, &area,
                   [&area](int from, int /*removed*/, int added) {
                     const QTextDocument& document = *area.document();
                     const bool wraps_anywhere = area.wordWrapMode() == QTextOption::WrapAnywhere;
                     const bool long_run =
                         MarkLongRuns(document.findBlock(from), document.findBlock(from + added)) ||
                         (wraps_anywhere && AnyMarkedLongRun(document));
                     if (long_run != wraps_anywhere) {
                       area.setWordWrapMode(long_run ? QTextOption::WrapAnywhere
                                                     : QTextOption::WrapAtWordBoundaryOrAnywhere);
                     }
                   });
}

// Replaces the whole text of `area` as one edit, which Ctrl+Z undoes where the
// area keeps its edits. Unlike setPlainText, which selects the new text
// before the document announces it, nothing is laid out before the wrap mode
// suits the new text.
void ReplaceText(QPlainTextEdit& area, const QString& text) {
  QTextCursor cursor(area.document());
  cursor.beginEditBlock();
  cursor.select(QTextCursor::Document);
  cursor.insertText(text);
  cursor.endEditBlock();
  cursor.movePosition(QTextCursor::Start);
  area.setTextCursor(cursor);
}

QPlainTextEdit* MakeTextArea(QFrame* panel, const char* name, int height, QColor text_color,
                             const QString& accessible_name) {
  auto* area = new PlainTextArea(panel);
  area->setObjectName(QLatin1StringView(name));
  area->setGeometry(3, 3, 874, height);
  area->setFont(SerifFont(15));
  QPalette palette = area->palette();
  palette.setColor(QPalette::Base, Cream);
  palette.setColor(QPalette::Text, text_color);
  area->setPalette(palette);
  area->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  area->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  WrapAnywhereWhileRunsAreLong(*area);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  area->setTabChangesFocus(true);
  area->setAccessibleName(accessible_name);
  return area;
}

// The code points of `text`, a lone surrogate as U+FFFD; and the lines as
// UTF-16, each followed by a line break. Both in one pass over the text,
// written in place, for the window converts a megabyte of it in one click.
void DecodeUtf16(QStringView text, std::u32string& out) {
  out.resize(static_cast<std::size_t>(text.size()));
  std::size_t length = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i].unicode();
    if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      out[length++] = QChar::surrogateToUcs4(unit, text[++i].unicode());
    } else {
      out[length++] = QChar::isSurrogate(unit) ? U'\uFFFD' : unit;
    }
  }
  out.resize(length);
}

QString LinesAsUtf16(const std::vector<std::u32string>& lines) {
  qsizetype length = 0;
  for (const std::u32string& line : lines) {
    length += std::ssize(line) + 1;
    length += std::ranges::count_if(line, [](char32_t c) { return QChar::requiresSurrogates(c); });
  }
  QString text(length, Qt::Uninitialized);
  QChar* out = text.data();
  for (const std::u32string& line : lines) {
    for (const char32_t c : line) {
      if (QChar::requiresSurrogates(c)) {
        *out++ = QChar(QChar::highSurrogate(c));
        *out++ = QChar(QChar::lowSurrogate(c));
      } else {
        *out++ = QChar(static_cast<char16_t>(c));
      }
    }
    *out++ = u'\n';
  }
  return text;
}

// The paragraphs of `area`, each one line for the engine however many rows
// it is wrapped over, so that no line break is added to the user's text. An
// empty last paragraph after the final line break is not a line, so an empty
// area has none. Each goes to the engine in NFC.
std::vector<std::u32string> Paragraphs(const QPlainTextEdit& area) {
  // The whole text at once, its paragraphs separated by U+2029, which no
  // paragraph holds: one copy instead of one per paragraph.
  const QString text = area.document()->toRawText();
  std::vector<std::u32string> lines;
  for (qsizetype begin = 0; begin < text.size();) {
    qsizetype end = text.indexOf(QChar::ParagraphSeparator, begin);
    if (end < 0) end = text.size();
    DecodeUtf16(QStringView(text).sliced(begin, end - begin), lines.emplace_back());
    NormalizeNfc(lines.back());
    begin = end + 1;  // past the last break: the empty paragraph there is no line
  }
  return lines;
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
                          Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("   Zarnovel  -  Fimbratsch"));
  setWindowIcon(QIcon(QStringLiteral(":/icons/zarnovel.png")));
  setFixedSize(kClientSize);
  PlaceOnScreen();

  CreateCommandBar();
  CreateTextAreas();
  CreateKonvertButton();
  CreateModeButtons();
  CreateStatusBar();
  SetTabOrder();
  CreateShortcuts();
  TrackFocusFrame();
  FormCreate();
}

// Centred on the screen's available area; a window larger than that area
// keeps its top-left corner, and with it the caption and the command bar, on
// the area.
void TForm1::PlaceOnScreen() {
  const QScreen* display = screen();
  if (display == nullptr) return;
  const QRect area = display->availableGeometry();
  const QPoint centred = area.center() - rect().center();
  move(std::max(centred.x(), area.left()), std::max(centred.y(), area.top()));
}

void TForm1::CreateCommandBar() {
  HeaderControl1 = new QHeaderView(Qt::Horizontal, this);
  HeaderControl1->setObjectName(QStringLiteral("HeaderControl1"));
  auto* commands = new QStandardItemModel(0, static_cast<int>(Sections.size()), HeaderControl1);
  for (int i = 0; i < static_cast<int>(Sections.size()); ++i) {
    commands->setHeaderData(i, Qt::Horizontal, Sections[i].text.toString());
    const QList<QKeySequence> keys = CommandKeys(static_cast<Command>(i));
    if (!keys.isEmpty()) {
      commands->setHeaderData(i, Qt::Horizontal, CommandToolTip(Sections[i].text, keys),
                              Qt::ToolTipRole);
    }
  }
  HeaderControl1->setModel(commands);
  HeaderControl1->setGeometry(0, 0, kClientSize.width(), 32);
  HeaderControl1->setFont(SansFont(13));
  HeaderControl1->setDefaultAlignment(Qt::AlignCenter);
  HeaderControl1->setSectionsClickable(true);
  HeaderControl1->setSectionsMovable(false);
  HeaderControl1->setHighlightSections(false);
  HeaderControl1->setStretchLastSection(false);
  HeaderControl1->setMinimumSectionSize(0);
  HeaderControl1->setSectionResizeMode(QHeaderView::Fixed);
  for (int i = 0; i < static_cast<int>(Sections.size()); ++i) {
    HeaderControl1->resizeSection(i, Sections[i].width);
  }
  HeaderControl1->setFocusPolicy(Qt::NoFocus);
  HeaderControl1->setAccessibleName(QStringLiteral("Befehle"));
  connect(HeaderControl1, &QHeaderView::sectionClicked, this, &TForm1::HeaderControl1SectionClick);
}

// The two areas, each in a panel whose colour is the cue, and their labels.
void TForm1::CreateTextAreas() {
  Label7 = MakeLabel(this, "Label7", QStringLiteral("Texteingabe:"), SansFont(19), Silver);
  Label7->move(64, 34);
  Label7->adjustSize();

  PanelSource = MakePanel(this, "PanelSource", QRect(8, 64, 880, 250));
  MemoSource = MakeTextArea(PanelSource, "MemoSource", 243, Navy, QStringLiteral("Texteingabe"));

  Label8 = MakeLabel(this, "Label8", QStringLiteral("Permutierter Text"), SansFont(19), Silver);
  Label8->move(64, 344);
  Label8->adjustSize();

  PanelDestination = MakePanel(this, "PanelDestination", QRect(8, 376, 880, 250));
  MemoDestination = MakeTextArea(PanelDestination, "MemoDestination", 244, Black,
                                 QStringLiteral("Permutierter Text"));
  MemoDestination->setReadOnly(true);
  MemoDestination->setUndoRedoEnabled(false);  // nothing to undo; keeps no old output
  MemoDestination->setTextInteractionFlags(Qt::TextSelectableByMouse |
                                           Qt::TextSelectableByKeyboard);
  MemoDestination->setFocusPolicy(Qt::StrongFocus);

  MemoSource->installEventFilter(this);
  MemoDestination->installEventFilter(this);
}

// The button and the status label that reports its last run.
void TForm1::CreateKonvertButton() {
  ButtonKonvert = new QPushButton(QStringLiteral("V         Konvert        V"), this);
  ButtonKonvert->setObjectName(QStringLiteral("ButtonKonvert"));
  ButtonKonvert->setGeometry(312, 328, 201, 33);
  ButtonKonvert->setFont(SansFont(16, true));
  ButtonKonvert->setAutoDefault(false);
  ButtonKonvert->setToolTip(CommandToolTip(u"Konvert", KonvertKeys()));
  ButtonKonvert->installEventFilter(this);
  connect(ButtonKonvert, &QPushButton::clicked, this, &TForm1::ButtonKonvertClick);

  Label1 = MakeLabel(this, "Label1", QString(), SansFont(11), White);
  Label1->setGeometry(424, 640, 393, 13);
  Label1->setAlignment(Qt::AlignCenter);
  Label1->setAccessibleDescription(QStringLiteral("Statuszeile"));
}

void TForm1::CreateModeButtons() {
  RBcontr =
      MakeRadioButton(this, "RBcontr", QStringLiteral("mit Ausnahmen"), QRect(12, 628, 109, 17));
  RBuncont =
      MakeRadioButton(this, "RBuncont", QStringLiteral("ohne Ausnahmen"), QRect(12, 644, 109, 19));
  RBcontr->setChecked(true);
}

void TForm1::CreateStatusBar() {
  StatusBar1 = new QStatusBar(this);
  StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
  StatusBar1->setGeometry(0, kClientSize.height() - 19, kClientSize.width(), 19);
  StatusBar1->setSizeGripEnabled(false);
  StatusBar1->setAutoFillBackground(true);
  StatusBar1->setPalette(QApplication::palette(StatusBar1));
  StatusBar1->setFont(SansFont(11));
  StatusBar1->setAccessibleName(QStringLiteral("Statusleiste"));
  // Placed by hand: the bar's own layout puts a margin before the first panel
  // and spacing between them.
  int x = 0;
  for (const Section& panel : StatusPanels) {
    auto* text = new QLabel(panel.text.toString(), StatusBar1);
    const int width = panel.width > 0 ? panel.width : StatusBar1->width() - x;
    text->setGeometry(x, 0, width, StatusBar1->height());
    text->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    text->setLineWidth(1);
    x += width;
  }
}

// Tab visits the button, the selected mode, the output area and the input
// area; the exclusive radio group lets Tab stop only at its checked button.
void TForm1::SetTabOrder() {
  setTabOrder(ButtonKonvert, RBcontr);
  setTabOrder(RBcontr, RBuncont);
  setTabOrder(RBuncont, MemoDestination);
  setTabOrder(MemoDestination, MemoSource);
}

// Window-wide keys; each goes through the handler that a click runs.
void TForm1::CreateShortcuts() {
  auto* konvert = new QShortcut(this);
  konvert->setKeys(KonvertKeys());
  connect(konvert, &QShortcut::activated, ButtonKonvert, &QPushButton::click);
  for (int i = 0; i < static_cast<int>(Sections.size()); ++i) {
    const QList<QKeySequence> keys = CommandKeys(static_cast<Command>(i));
    if (keys.isEmpty()) continue;
    auto* command = new QShortcut(this);
    command->setKeys(keys);
    connect(command, &QShortcut::activated, this, [this, i] { HeaderControl1SectionClick(i); });
  }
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
         (control == ButtonKonvert || control == RBcontr || control == RBuncont);
}

void TForm1::FormCreate() {
  ShowInstructions();
  MemoSource->document()->clearUndoRedoStacks();
  FirstShow = true;
}

void TForm1::FormShow() {
  if (!FirstShow) return;
  FirstShow = false;
  MemoSource->setFocus();
  SetInputCue();
}

void TForm1::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  FormShow();
}

void TForm1::paintEvent(QPaintEvent* /*event*/) {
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
  if (watched == ButtonKonvert && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
        (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
      ButtonKonvert->click();
      return true;
    }
  }
  // Only focus that moves inside the window counts: returning to the window
  // or closing a context menu does not change the cue.
  if (event->type() == QEvent::FocusIn) {
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
      if (watched == MemoSource) MemoSourceEnter();
      if (watched == MemoDestination) MemoDestinationEnter();
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TForm1::MemoSourceEnter() { SetInputCue(); }

void TForm1::MemoDestinationEnter() { SetOutputCue(); }

void TForm1::SetInputCue() {
  SetColor(*PanelSource, QPalette::Window, Lime);
  SetColor(*PanelDestination, QPalette::Window, Blue);
}

void TForm1::SetOutputCue() {
  SetColor(*PanelSource, QPalette::Window, Blue);
  SetColor(*PanelDestination, QPalette::Window, Lime);
}

void TForm1::ButtonKonvertClick() {
  Label1->clear();
  Label1->repaint();

  ConversionOptions options;
  options.mode = RBcontr->isChecked() ? ConversionOptions::Mode::kWithExceptions
                                      : ConversionOptions::Mode::kWithoutExceptions;
  const ConversionResult result = RunConversion(Paragraphs(*MemoSource), options);
  const QString output = LinesAsUtf16(result.lines);
  // The old output goes at once rather than as part of the edit, which
  // would track every block it removes.
  MemoDestination->document()->clear();
  ReplaceText(*MemoDestination, output);

  if (result.WordCount == 0) return;
  Label1->setText(
      QString::fromStdU32String(SharedStatusLine(result.WordCount, result.UnchangedCount)));
  SetOutputCue();
}

// Each command is found by the clicked section's text, not by its position;
// every comparison is made on every click.
void TForm1::HeaderControl1SectionClick(int logical_index) {
  const QString clicked =
      HeaderControl1->model()->headerData(logical_index, Qt::Horizontal).toString();
  if (clicked == Sections[kBeenden].text) {
    QCoreApplication::quit();
  }
  if (clicked == Sections[kHilfe].text) {
    ShowInstructions();
  }
  if (clicked == Sections[kLoeschenOben].text) {
    ReplaceText(*MemoSource, QString());
    SetInputCue();
  }
  if (clicked == Sections[kLoeschenUnten].text) {
    MemoDestination->clear();
    SetOutputCue();
    Label1->clear();
  }
  if (clicked == Sections[kEinfuegen].text) {
    ReplaceText(*MemoSource, QGuiApplication::clipboard()->text());
    SetInputCue();
  }
  if (clicked == Sections[kKopieren].text) {
    MemoDestination->selectAll();
    MemoDestination->copy();  // nothing when the area is empty
    SetOutputCue();
  }
}

void TForm1::ShowInstructions() {
  QString text;
  for (QStringView line : InstructionText) {
    text += line;
    text += u'\n';
  }
  ReplaceText(*MemoSource, text);
}

}  // namespace zarnovel
