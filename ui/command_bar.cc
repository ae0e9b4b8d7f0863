#include "ui/command_bar.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QStandardItemModel>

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
  auto* captions = new QStandardItemModel(0, static_cast<int>(sections.size()), this);
  for (int i = 0; i < sections.size(); ++i) {
    const QAction& action = *sections[i];
    captions->setHeaderData(i, Qt::Horizontal, action.text());
    // An action without a tip of its own reports its caption as its tip.
    if (action.toolTip() != action.text()) {
      captions->setHeaderData(i, Qt::Horizontal, action.toolTip(), Qt::ToolTipRole);
    }
  }
  setModel(captions);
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
    edge = next;
  }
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
