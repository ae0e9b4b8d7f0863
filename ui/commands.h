#ifndef ZARNOVEL_UI_COMMANDS_H_
#define ZARNOVEL_UI_COMMANDS_H_

// The window's commands: each is one row of the window's table and becomes
// one QAction, which the command bar, the context menus and the keys share,
// so that a key does exactly what choosing the command does.

#include <QKeySequence>
#include <QList>
#include <QString>
#include <functional>

class QAbstractButton;
class QAction;
class QWidget;

namespace zarnovel {

// Where a command is shown besides its keys: a section of the command bar
// (and the bar's context menu), or the context menus of the bar and of both
// text areas.
enum class CommandPlace { kBar, kMenus };

struct Command {
  QString caption;
  QList<QKeySequence> keys;  // the first is the one the tooltip names
  QString tip;               // what the tooltip says before the key; the caption if empty
  std::function<void()> handler;
  CommandPlace place;
  int bar_width = 0;  // kBar: the section's width at the window's designed size
  // A button that gives the command when pressed and shows its tooltip.
  QAbstractButton* button = nullptr;
};

// "Hilfe (F1)": the tip and the first key as the user's keyboard names it;
// the tip alone where the command has no key, empty where it has neither.
QString CommandToolTip(const Command& command);

// An action of `window` for `command`, its keys working anywhere in the
// window, triggered by the command's button if it has one.
QAction* MakeAction(QWidget& window, const Command& command);

}  // namespace zarnovel

#endif  // ZARNOVEL_UI_COMMANDS_H_
