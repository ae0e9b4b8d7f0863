#include "ui/command_bar.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QStandardItemModel>
#include <QStyle>

namespace zarnovel {

CommandBar::CommandBar(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
  setDefaultAlignment(Qt::AlignCenter);
  setSectionsClickable(true);
  setSectionsMovable(false);
  setHighlightSections(false);
  setStretchLastSection(false);
  setMinimumSectionSize(0);
  setSectionResizeMode(QHeaderView::Fixed);
  setFocusPolicy(Qt::NoFocus);
  connect(this, &QHeaderView::sectionClicked, this,
          [this](int section) { sections_[section]->trigger(); });
}

void CommandBar::SetCommands(const QList<QAction*>& sections, const QList<int>& widths,
                             int designed_width, const QList<QAction*>& menu) {
  sections_ = sections;
  widths_ = widths;
  designed_width_ = designed_width;
  menu_ = menu;
  captions_ = new QStandardItemModel(0, static_cast<int>(sections.size()), this);
  for (int i = 0; i < sections.size(); ++i) {
    const QAction& action = *sections[i];
    // An action without a tip of its own reports its caption as its tip.
    if (action.toolTip() != action.iconText()) {
      captions_->setHeaderData(i, Qt::Horizontal, action.toolTip(), Qt::ToolTipRole);
    }
  }
  setModel(captions_);
  StretchSections();
}

// Each section's edges stand where they stand at the designed width, scaled,
// so that the sections fill the same share of the bar at any width.
void CommandBar::StretchSections() {
  int designed_edge = 0;
  int edge = 0;
  for (int i = 0; i < widths_.size() && i < count(); ++i) {
    designed_edge += widths_[i];
    const int next =
        static_cast<int>(static_cast<qint64>(designed_edge) * width() / designed_width_);
    resizeSection(i, next - edge);
    captions_->setHeaderData(i, Qt::Horizontal,
                             FittedCaption(sections_[i]->iconText(), next - edge));
    edge = next;
  }
}

// Where a caption is wider than its section (a window narrower than
// designed), it goes on two rows, parted at the blank nearest its middle.
QString CommandBar::FittedCaption(const QString& caption, int section_width) const {
  const int room = section_width - 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
  if (fontMetrics().horizontalAdvance(caption) <= room) return caption;
  qsizetype best = -1;
  for (qsizetype at = caption.indexOf(u' '); at != -1; at = caption.indexOf(u' ', at + 1)) {
    if (best == -1 || qAbs(caption.size() - 2 * at) < qAbs(caption.size() - 2 * best)) best = at;
  }
  if (best == -1) return caption;
  return caption.left(best) + u'\n' + caption.mid(best + 1);
}

void CommandBar::resizeEvent(QResizeEvent* event) {
  QHeaderView::resizeEvent(event);
  StretchSections();
}

void CommandBar::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu;
  menu.addActions(menu_);
  menu.exec(event->globalPos());
}

}  // namespace zarnovel
