#ifndef ZARNOVEL_UI_COMMAND_BAR_H_
#define ZARNOVEL_UI_COMMAND_BAR_H_

// The bar of commands across the top of the window: one section per action,
// captioned with the action's icon text (on two rows where the section is
// too narrow for one) and tipped as the action is, which a click triggers.
// Its context menu offers every command of the window.

#include <QHeaderView>
#include <QList>

class QAction;
class QStandardItemModel;

namespace zarnovel {

class CommandBar : public QHeaderView {
  Q_OBJECT

 public:
  explicit CommandBar(QWidget* parent);

  // Shows `sections`, each `widths[i]` wide when the bar is `designed_width`
  // wide and in that proportion at any other width; `menu` in the context
  // menu. REQUIRES: sections.size() == widths.size().
  void SetCommands(const QList<QAction*>& sections, const QList<int>& widths, int designed_width,
                   const QList<QAction*>& menu);

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void StretchSections();
  QString FittedCaption(const QString& caption, int section_width) const;

  QList<QAction*> sections_;
  QList<int> widths_;
  int designed_width_ = 1;
  QList<QAction*> menu_;
  QStandardItemModel* captions_ = nullptr;
};

}  // namespace zarnovel

#endif  // ZARNOVEL_UI_COMMAND_BAR_H_
