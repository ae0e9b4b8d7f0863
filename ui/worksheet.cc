#include "ui/worksheet.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <QStringList>
#include <QTextLayout>
#include <QTextOption>
#include <cerrno>

#include "ui/look.h"
#include "ui/save_file.h"

namespace zarnovel {

namespace {

constexpr double kMarginMm = 20;
constexpr double kFooterGapMm = 5;
constexpr double kFooterSizePt = 10;
constexpr double kHeadingScale = 1.5;

// The serif face of the text areas, in points on `device`.
QFont WorksheetFont(double point_size, QFont::Weight weight, QPaintDevice& device) {
  QFont font;
  font.setFamilies(SerifFamilies());
  font.setPointSizeF(point_size);
  font.setWeight(weight);
  return QFont(font, &device);
}

double SpacingFactor(LineSpacing spacing) {
  switch (spacing) {
    case LineSpacing::kSingle:
      return 1.0;
    case LineSpacing::kOneAndAHalf:
      return 1.5;
    case LineSpacing::kDouble:
      return 2.0;
  }
  return 1.0;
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

// Flows the worksheet's paragraphs onto pages and calls place(line, page, y)
// for every line, in order, with y its top on page `page` (counted from 0).
// Returns the number of pages. Painting and counting the pages both go
// through here, so that they cannot disagree; a paragraph's layout lives only
// while it is placed, so that a long text needs no memory for all of them.
template <typename Place>
int FlowWorksheet(QPaintDevice& device, const PageArea& area, const WorksheetSettings& settings,
                  const WorksheetText& text, Place&& place) {
  const TextStyle body = MakeStyle(WorksheetFont(settings.text_size_pt, QFont::Normal, device),
                                   device, SpacingFactor(settings.line_spacing));
  const TextStyle heading = MakeStyle(
      WorksheetFont(settings.text_size_pt * kHeadingScale, QFont::Bold, device), device, 1.0);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);

  int page = 0;
  double y = 0;
  const auto new_page = [&] {
    ++page;
    y = 0;
  };
  const auto flow = [&](const QString& paragraph, const TextStyle& style) {
    QTextLayout layout(paragraph, style.font, &device);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(area.width);
    }
    layout.endLayout();
    // A short paragraph that does not fit below the text before goes whole
    // to the next page; a longer one starts here and goes on there, so
    // that no page is left with its heading alone.
    const double height = layout.lineCount() * style.line_height;
    if (y > 0 && y + height > area.height && height <= area.height / 2) new_page();
    for (int i = 0; i < layout.lineCount(); ++i) {
      if (y > 0 && y + style.line_height > area.height) new_page();
      place(layout.lineAt(i), page, y);
      y += style.line_height;
    }
  };
  const auto flow_text = [&](const QString& paragraphs) {
    for (const QString& paragraph : paragraphs.split(u'\n')) {
      // A blank line where a page begins would only push the page's text
      // down, or, at the text's end, make a page of its own.
      const bool begins_page = y == 0 || y + body.line_height > area.height;
      if (paragraph.isEmpty() && begins_page) continue;
      flow(paragraph, body);
    }
  };

  if (!settings.title.isEmpty()) {
    flow(settings.title, heading);
    y += body.line_height;
  }
  flow_text(text.scrambled);
  if (settings.solution == Solution::kAppended) {
    new_page();
    flow(QStringLiteral("Lösung"), heading);
    y += body.line_height;
    flow_text(text.original);
  }
  return page + 1;
}

}  // namespace

std::optional<QString> PaintWorksheet(QPagedPaintDevice& device, const WorksheetSettings& settings,
                                      const WorksheetText& text) {
  device.setPageMargins(QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                        QPageLayout::Millimeter);
  const QString refused = QStringLiteral("Der Drucker nimmt das Arbeitsblatt nicht an.");
  QPainter painter;
  if (!painter.begin(&device)) return refused;

  const QFont footer_font = WorksheetFont(kFooterSizePt, QFont::Normal, device);
  const double footer_height = QFontMetricsF(footer_font, &device).lineSpacing();
  const double footer_gap = kFooterGapMm / 25.4 * device.logicalDpiY();
  const PageArea area{static_cast<double>(device.width()),
                      device.height() - footer_height - footer_gap};
  const int pages =
      FlowWorksheet(device, area, settings, text, [](const QTextLine&, int, double) {});

  int current = 0;
  const auto draw_footer = [&] {
    painter.setFont(footer_font);
    painter.drawText(QRectF(0, device.height() - footer_height, area.width, footer_height),
                     Qt::AlignHCenter | Qt::AlignBottom,
                     QStringLiteral("Seite %1 von %2").arg(current + 1).arg(pages));
  };
  FlowWorksheet(device, area, settings, text, [&](const QTextLine& line, int page, double y) {
    if (page != current) {
      draw_footer();
      device.newPage();
      current = page;
    }
    line.draw(&painter, QPointF(0, y - line.y()));
  });
  draw_footer();
  painter.end();

  const auto* printer = dynamic_cast<const QPrinter*>(&device);
  if (printer && printer->printerState() == QPrinter::Error) return refused;
  return std::nullopt;
}

std::optional<QString> WriteWorksheetPdf(const QString& path, const WorksheetSettings& settings,
                                         const WorksheetText& text) {
  QSaveFile file(path);
  errno = 0;
  if (!file.open(QIODevice::WriteOnly)) return NotSavedMessage(path, errno != 0 ? errno : EACCES);
  QPdfWriter writer(&file);
  writer.setTitle(settings.title);
  writer.setCreator(QStringLiteral("Fimbratsch"));
  writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
  if (auto refused = PaintWorksheet(writer, settings, text)) return refused;
  if (!CommitSaveFile(file)) return NotSavedMessage(path, errno);
  return std::nullopt;
}

}  // namespace zarnovel
