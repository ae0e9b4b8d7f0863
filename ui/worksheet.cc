#include "ui/worksheet.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <QTextCharFormat>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "ui/look.h"
#include "ui/save_file.h"

namespace zarnovel {

namespace {

constexpr double kMarginMm = 20;
constexpr double kFooterGapMm = 5;
constexpr double kFooterSizePt = 10;
constexpr double kSeedSizePt = 7;
constexpr double kTitleScale = 1.5;
// Wider spacing: letters 12 % of their width apart, words a third of an em.
constexpr double kWideLetterPercent = 112;
constexpr double kWideWordEm = 0.33;
// Around a timed part's box, within it, in lines of the box's text.
constexpr double kBoxPaddingLines = 0.4;
// The writing line stands this far down its row.
constexpr double kWritingLineAt = 0.85;
constexpr double kRulePt = 0.5;

// The lines to write on after "Name:", "Klasse:" and "Datum:", in
// underscores, where the width allows it.
constexpr int kNameBlanks = 16;
constexpr int kClassBlanks = 6;
constexpr int kDateBlanks = 12;

QFont SheetQFont(const SheetLook& look, double point_size, QFont::Weight weight, bool italic,
                 QPaintDevice& device) {
  QFont font;
  font.setFamilies(SheetFontFamilies(look.font));
  font.setPointSizeF(point_size);
  font.setWeight(weight);
  font.setItalic(italic);
  // Without ligatures, so that every letter reads back from the PDF as the
  // letter it is, as in the text areas.
  font.setStyleStrategy(QFont::PreferNoShaping);
  if (look.letter_spacing == LetterSpacing::kWide) {
    font.setLetterSpacing(QFont::PercentageSpacing, kWideLetterPercent);
    font.setWordSpacing(kWideWordEm * point_size * device.logicalDpiX() / 72.0);
  }
  return QFont(font, &device);
}

// A font and the distance from one line's top to the next.
struct TextStyle {
  QFont font;
  double line_height;
};

TextStyle MakeStyle(QFont font, QPaintDevice& device, double spacing) {
  const double height = QFontMetricsF(font, &device).lineSpacing() * spacing;
  return {std::move(font), height};
}

// The area of a page that the text may fill, in device pixels from the top
// left corner inside the margins; the footer lies below it.
struct PageArea {
  double width;
  double height;
};

// A paragraph's text with the ranges of its changed words, formatted as
// `marks` asks.
struct MarkedText {
  QString text;
  QList<QTextLayout::FormatRange> formats;
};

// The part of a word that a mark covers, as a start and a length: from its
// first letter to its last, with the marks of that letter, as the
// scrambling sees a word; the punctuation around it stays unmarked.
std::pair<int, int> WordCore(const QString& word) {
  const auto in_word = [](QChar c) { return c.isLetterOrNumber() || c.isSurrogate(); };
  int start = 0;
  while (start < word.size() && !in_word(word[start])) ++start;
  int end = static_cast<int>(word.size());
  while (end > start && !in_word(word[end - 1]) && !word[end - 1].isMark()) --end;
  if (start == end) return {0, static_cast<int>(word.size())};
  return {start, end - start};
}

MarkedText Marked(const SheetParagraph& paragraph, Solution marks) {
  MarkedText marked;
  QTextCharFormat format;
  if (marks == Solution::kUnderlined) format.setFontUnderline(true);
  if (marks == Solution::kBold) format.setFontWeight(QFont::Bold);
  for (const SheetWord& word : paragraph.words) {
    if (!marked.text.isEmpty()) marked.text += u' ';
    const QString text = QString::fromStdString(word.text);
    if (word.changed && marks != Solution::kLeftOut) {
      const auto [start, length] = WordCore(text);
      marked.formats.push_back({static_cast<int>(marked.text.size()) + start, length, format});
    }
    marked.text += text;
  }
  return marked;
}

// One pass over a sheet: flows its sections onto pages, and, with a
// painter, paints them. Counting the pages and painting both go through
// here, so that they cannot disagree; a paragraph's layout lives only while
// it is placed, so that a long text needs no memory for all of them.
class SheetFlow {
 public:
  // `page_done(section, page)` is called, while painting, after each page
  // but the last, before the next begins.
  SheetFlow(QPaintDevice& device, const PageArea& area, const SheetLook& look,
            const PageFlow& rules, QPainter* painter,
            std::function<void(std::size_t section, int page)> page_done)
      : device_(device),
        area_(area),
        rules_(rules),
        painter_(painter),
        page_done_(std::move(page_done)),
        body_(MakeStyle(SheetQFont(look, look.text_size_pt, QFont::Normal, false, device), device,
                        LineSpacingFactor(look.line_spacing))),
        plain_(MakeStyle(body_.font, device, 1.0)),
        strong_(MakeStyle(SheetQFont(look, look.text_size_pt, QFont::Bold, false, device), device,
                          1.0)),
        task_(MakeStyle(SheetQFont(look, look.text_size_pt, QFont::Normal, true, device), device,
                        1.0)),
        title_(
            MakeStyle(SheetQFont(look, look.text_size_pt * kTitleScale, QFont::Bold, false, device),
                      device, 1.0)) {
    option_.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  }

  // The number of pages of each section.
  std::vector<int> Run(const Sheet& sheet) {
    std::vector<int> pages;
    for (std::size_t i = 0; i < sheet.sections.size(); ++i) {
      if (i > 0) NewPage();
      section_ = i;
      page_ = 0;
      FlowSection(sheet.sections[i]);
      pages.push_back(page_ + 1);
    }
    return pages;
  }

 private:
  void NewPage() {
    if (painter_) page_done_(section_, page_);
    ++page_;
    y_ = 0;
  }

  std::unique_ptr<QTextLayout> Layout(const QString& text, const TextStyle& style,
                                      const QList<QTextLayout::FormatRange>& formats = {},
                                      double width = -1) const {
    auto layout = std::make_unique<QTextLayout>(text, style.font, &device_);
    layout->setTextOption(option_);
    layout->setFormats(formats);
    layout->beginLayout();
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
      line.setLineWidth(width < 0 ? area_.width : width);
    }
    layout->endLayout();
    return layout;
  }

  // The lines of a row of `row` height that fit below y.
  int RowsLeft(double row) const {
    return static_cast<int>(std::floor((area_.height - y_) / row + 1e-9));
  }

  void DrawLine(const QTextLine& line, double x) {
    if (painter_) line.draw(painter_, QPointF(x, y_ - line.y()));
  }

  void DrawWritingLine() {
    if (!painter_) return;
    const double at = y_ + body_.line_height * kWritingLineAt;
    painter_->save();
    painter_->setPen(QPen(Qt::black, kRulePt * device_.logicalDpiY() / 72.0));
    painter_->drawLine(QPointF(0, at), QPointF(area_.width, at));
    painter_->restore();
  }

  // Places lines [first, first + count) of `layout`, one row each; a
  // writing row under each with `writing`.
  void PlaceLines(const QTextLayout& layout, int first, int count, const TextStyle& style,
                  bool writing) {
    for (int i = first; i < first + count; ++i) {
      DrawLine(layout.lineAt(i), 0);
      y_ += style.line_height;
      if (writing) {
        DrawWritingLine();
        y_ += body_.line_height;
      }
    }
  }

  double RowHeight(const TextStyle& style, bool writing) const {
    return style.line_height + (writing ? body_.line_height : 0);
  }

  // Places a whole paragraph, split between pages only with at least
  // min_lines_at_split lines on each side; its last lines stand on the page
  // of what `trailing` high follows them.
  void PlaceParagraph(const QTextLayout& layout, const TextStyle& style, bool writing,
                      double trailing = 0) {
    const int least = rules_.min_lines_at_split;
    const double row = RowHeight(style, writing);
    for (int next = 0; next < layout.lineCount();) {
      const int remaining = layout.lineCount() - next;
      const int fit = RowsLeft(row);
      const bool trailing_fits = y_ + remaining * row + trailing <= area_.height;
      if (remaining <= fit && (trailing_fits || (y_ == 0 && remaining < 2 * least))) {
        PlaceLines(layout, next, remaining, style, writing);
        return;
      }
      int count = std::min(fit, remaining - least);
      if (count < least) {
        if (y_ > 0) {
          NewPage();
          continue;
        }
        // A page too short for the rule takes what it can.
        count = std::max(std::min(fit, remaining), 1);
      }
      PlaceLines(layout, next, count, style, writing);
      next += count;
      NewPage();
    }
  }

  // A line of the header, or a part's label: never split, kept together.
  void PlaceHeaderLine(const QString& text, const TextStyle& style) {
    const auto layout = Layout(text, style);
    if (y_ > 0 && y_ + layout->lineCount() * style.line_height > area_.height) NewPage();
    PlaceLines(*layout, 0, layout->lineCount(), style, false);
  }

  void Gap(double height) {
    if (y_ > 0) y_ += height;
  }

  // The rows that the first lines of `paragraph` need to stand on a page:
  // all of them when it cannot be split, otherwise as many as a split
  // leaves at least.
  double LeadHeight(const SheetParagraph& paragraph, const TextStyle& style, bool writing) const {
    const int lines = Layout(Marked(paragraph, Solution::kLeftOut).text, style)->lineCount();
    const int least = rules_.min_lines_at_split;
    return RowHeight(style, writing) * (lines < 2 * least ? lines : least);
  }

  // The height of a timed part, label, text and box, as it stands on one
  // page; or more than a page, counted no further.
  double TimedPartHeight(const SheetSection& section, const SheetPart& part, double gap) const {
    double height = 2 * gap + TimeBoxHeight(*part.timed_words);
    if (!part.label.empty()) {
      height +=
          Layout(QString::fromStdString(part.label), strong_)->lineCount() * strong_.line_height;
    }
    for (const SheetParagraph& paragraph : part.paragraphs) {
      if (height > area_.height) break;
      height += paragraph.words.empty()
                    ? body_.line_height
                    : gap + Layout(Marked(paragraph, Solution::kLeftOut).text, body_)->lineCount() *
                                RowHeight(body_, section.writing_lines);
    }
    return height;
  }

  void FlowPart(const SheetSection& section, const SheetPart& part) {
    const double gap = rules_.paragraph_gap_lines * body_.line_height;
    // A text to be timed is read from one page where one holds it; the
    // first stays below the section's header.
    if (part.timed_words && y_ > 0 && &part != &section.parts.front()) {
      const double height = TimedPartHeight(section, part, gap);
      if (height <= area_.height && y_ + height > area_.height) NewPage();
    }
    if (!part.label.empty()) {
      Gap(gap);
      const auto label = Layout(QString::fromStdString(part.label), strong_);
      const auto first =
          std::find_if(part.paragraphs.begin(), part.paragraphs.end(),
                       [](const SheetParagraph& paragraph) { return !paragraph.words.empty(); });
      const double lead =
          first == part.paragraphs.end() ? 0 : LeadHeight(*first, body_, section.writing_lines);
      if (y_ > 0 && y_ + label->lineCount() * strong_.line_height + gap + lead > area_.height) {
        NewPage();
      }
      PlaceLines(*label, 0, label->lineCount(), strong_, false);
    }
    bool after_text = !part.label.empty();
    for (std::size_t i = 0; i < part.paragraphs.size(); ++i) {
      const SheetParagraph& paragraph = part.paragraphs[i];
      if (paragraph.words.empty()) {
        // A blank line where a page begins would only push the page's text
        // down, or, at the text's end, make a page of its own.
        if (y_ == 0 || y_ + body_.line_height > area_.height) continue;
        y_ += body_.line_height;
        after_text = false;
        continue;
      }
      if (after_text) Gap(gap);
      const MarkedText marked = Marked(paragraph, section.marks);
      const auto layout = Layout(marked.text, body_, marked.formats);
      if (paragraph.keep_with_next && y_ > 0) {
        const double needed = layout->lineCount() * RowHeight(body_, section.writing_lines) + gap +
                              LeadHeight(part.paragraphs[i + 1], body_, section.writing_lines);
        if (y_ + needed > area_.height && needed <= area_.height) NewPage();
      }
      const bool last = i + 1 == part.paragraphs.size();
      PlaceParagraph(*layout, body_, section.writing_lines,
                     last && part.timed_words ? gap + TimeBoxHeight(*part.timed_words) : 0);
      after_text = true;
    }
    if (part.timed_words) PlaceTimeBox(*part.timed_words, gap);
  }

  static QString TimeBoxText(std::uint64_t words) {
    return QStringLiteral("Zeit: ________ Sekunden     Wörter: %1     Wörter pro Minute: ________")
        .arg(words);
  }

  double TimeBoxHeight(std::uint64_t words) const {
    const double padding = kBoxPaddingLines * plain_.line_height;
    return Layout(TimeBoxText(words), plain_, {}, area_.width - 2 * padding)->lineCount() *
               plain_.line_height +
           2 * padding;
  }

  void PlaceTimeBox(std::uint64_t words, double gap) {
    const double padding = kBoxPaddingLines * plain_.line_height;
    const auto layout = Layout(TimeBoxText(words), plain_, {}, area_.width - 2 * padding);
    const double height = TimeBoxHeight(words);
    Gap(gap);
    if (y_ > 0 && y_ + height > area_.height) NewPage();
    if (painter_) {
      painter_->save();
      painter_->setPen(QPen(Qt::black, kRulePt * device_.logicalDpiY() / 72.0));
      painter_->drawRect(QRectF(0, y_, area_.width, height));
      painter_->restore();
    }
    y_ += padding;
    for (int i = 0; i < layout->lineCount(); ++i) {
      DrawLine(layout->lineAt(i), padding);
      y_ += plain_.line_height;
    }
    y_ += padding;
  }

  // "Name: ____  Klasse: ____  Datum: ____" on one line, its blanks
  // shortened where large or wide letters need it.
  QString NameLine() const {
    const QFontMetricsF metrics(plain_.font, &device_);
    QString line;
    for (int tenths = 10; tenths >= 2; --tenths) {
      const auto blanks = [&](int count) {
        return QString(std::max(2, count * tenths / 10), u'_');
      };
      line = QStringLiteral("Name: %1   Klasse: %2   Datum: %3")
                 .arg(blanks(kNameBlanks), blanks(kClassBlanks), blanks(kDateBlanks));
      if (metrics.horizontalAdvance(line) <= area_.width) break;
    }
    return line;
  }

  void FlowSection(const SheetSection& section) {
    const double gap = rules_.paragraph_gap_lines * body_.line_height;
    if (section.name_line) {
      PlaceHeaderLine(NameLine(), plain_);
      y_ += gap;
    }
    if (!section.heading.empty()) PlaceHeaderLine(QString::fromStdString(section.heading), strong_);
    if (!section.title.empty()) PlaceHeaderLine(QString::fromStdString(section.title), title_);
    if (!section.task.empty()) {
      Gap(gap);
      PlaceHeaderLine(QString::fromStdString(section.task), task_);
    }
    if (y_ > 0) y_ += body_.line_height;
    for (const SheetPart& part : section.parts) FlowPart(section, part);
  }

  QPaintDevice& device_;
  const PageArea area_;
  const PageFlow rules_;
  QPainter* const painter_;
  const std::function<void(std::size_t, int)> page_done_;
  const TextStyle body_;    // the text
  const TextStyle plain_;   // the name line and the box, in single spacing
  const TextStyle strong_;  // headings and labels
  const TextStyle task_;
  const TextStyle title_;
  QTextOption option_;
  std::size_t section_ = 0;
  int page_ = 0;
  double y_ = 0;
};

}  // namespace

SheetSettings ContentSettings(const WorksheetSettings& settings) {
  SheetSettings content;
  content.title = settings.title.toStdString();
  if (settings.task) content.task = settings.task->toStdString();
  content.name_line = settings.name_line;
  content.exercise = settings.exercise;
  content.levels = settings.levels;
  content.variants = settings.variants;
  content.solution = settings.solution;
  return content;
}

SheetLook Look(const WorksheetSettings& settings) {
  return {settings.font, settings.text_size_pt, settings.line_spacing, settings.letter_spacing};
}

Sheet WorksheetContent(const WorksheetSettings& settings, const WorksheetText& text) {
  const SheetSettings content = ContentSettings(settings);
  if (settings.levels == 1 && settings.variants == 1) {
    return SheetOfConvertedText(text.scrambled.toStdString(), text.original.toStdString(), content);
  }
  return BuildSheet(text.original.toStdString(), text.options, ConversionRun::ClockSeed(), content);
}

QStringList SheetFontFamilies(SheetFont font) {
  switch (font) {
    case SheetFont::kSerif:
      return SerifFamilies();
    case SheetFont::kSans:
      return {QStringLiteral("Liberation Sans")};
    case SheetFont::kLiteracy:
      return {QStringLiteral("Andika")};
    case SheetFont::kDyslexia:
      return {QStringLiteral("OpenDyslexic")};
  }
  return SerifFamilies();
}

QString SheetFontName(SheetFont font) {
  switch (font) {
    case SheetFont::kSerif:
      return QStringLiteral("Serifenschrift");
    case SheetFont::kSans:
      return QStringLiteral("Liberation Sans");
    case SheetFont::kLiteracy:
      return QStringLiteral("Andika");
    case SheetFont::kDyslexia:
      return QStringLiteral("OpenDyslexic");
  }
  return {};
}

QString SheetFontPackage(SheetFont font) {
  switch (font) {
    case SheetFont::kSerif:
    case SheetFont::kSans:
      return QStringLiteral("fonts-liberation");
    case SheetFont::kLiteracy:
      return QStringLiteral("fonts-sil-andika");
    case SheetFont::kDyslexia:
      return QStringLiteral("fonts-opendyslexic");
  }
  return {};
}

bool SheetFontInstalled(SheetFont font) {
  if (font == SheetFont::kSerif) return true;
  const QStringList installed = QFontDatabase::families();
  const QStringList wanted = SheetFontFamilies(font);
  return std::any_of(wanted.begin(), wanted.end(),
                     [&](const QString& family) { return installed.contains(family); });
}

std::optional<QString> PaintSheet(QPagedPaintDevice& device, const SheetLook& look,
                                  const Sheet& sheet) {
  device.setPageMargins(QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                        QPageLayout::Millimeter);
  const QString refused = QStringLiteral("Der Drucker nimmt das Arbeitsblatt nicht an.");
  QPainter painter;
  if (!painter.begin(&device)) return refused;

  const QFont footer_font = SheetQFont({look.font}, kFooterSizePt, QFont::Normal, false, device);
  const QFont seed_font = SheetQFont({look.font}, kSeedSizePt, QFont::Normal, false, device);
  const double footer_height = QFontMetricsF(footer_font, &device).lineSpacing();
  const double footer_gap = kFooterGapMm / 25.4 * device.logicalDpiY();
  const PageArea area{static_cast<double>(device.width()),
                      device.height() - footer_height - footer_gap};
  const std::vector<int> pages = SheetFlow(device, area, look, sheet.flow, nullptr, {}).Run(sheet);

  const auto draw_footer = [&](std::size_t section, int page) {
    const QRectF box(0, device.height() - footer_height, area.width, footer_height);
    painter.setFont(footer_font);
    painter.drawText(box, Qt::AlignHCenter | Qt::AlignBottom,
                     QStringLiteral("%1 %2 von %3")
                         .arg(QString::fromStdString(sheet.sections[section].page_label))
                         .arg(page + 1)
                         .arg(pages[section]));
    if (const auto seed = sheet.sections[section].seed) {
      painter.setFont(seed_font);
      painter.drawText(box, Qt::AlignRight | Qt::AlignBottom,
                       QStringLiteral("Startwert %1").arg(*seed));
    }
  };
  SheetFlow(device, area, look, sheet.flow, &painter, [&](std::size_t section, int page) {
    draw_footer(section, page);
    device.newPage();
  }).Run(sheet);
  if (!sheet.sections.empty()) draw_footer(sheet.sections.size() - 1, pages.back() - 1);
  painter.end();

  const auto* printer = dynamic_cast<const QPrinter*>(&device);
  if (printer && printer->printerState() == QPrinter::Error) return refused;
  return std::nullopt;
}

std::optional<QString> WriteSheetPdf(const QString& path, const QString& title,
                                     const SheetLook& look, const Sheet& sheet) {
  QSaveFile file(path);
  errno = 0;
  if (!file.open(QIODevice::WriteOnly)) return NotSavedMessage(path, errno != 0 ? errno : EACCES);
  QPdfWriter writer(&file);
  writer.setTitle(title);
  writer.setCreator(QStringLiteral("Fimbratsch"));
  writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
  if (auto refused = PaintSheet(writer, look, sheet)) return refused;
  if (!CommitSaveFile(file)) return NotSavedMessage(path, errno);
  return std::nullopt;
}

std::optional<QString> PaintWorksheet(QPagedPaintDevice& device, const WorksheetSettings& settings,
                                      const WorksheetText& text) {
  return PaintSheet(device, Look(settings), WorksheetContent(settings, text));
}

std::optional<QString> WriteWorksheetPdf(const QString& path, const WorksheetSettings& settings,
                                         const WorksheetText& text) {
  return WriteSheetPdf(path, settings.title, Look(settings), WorksheetContent(settings, text));
}

}  // namespace zarnovel
