/*
 * Turns rows of the command table into shared actions and sorts those into the menu bar.
 * MakeAction runs first for each command; FillMenuBar then takes the resulting actions, paired
 * with their commands by index, and creates none itself.
 */
#include "ui/commands.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>
#include <array>

namespace zarnovel {
namespace {

// In the order of Menu; each menu's objectName, then its title with the
// letter that Alt opens it with.
struct MenuTitle {
  const char* name;
  const char* title;
};
constexpr std::array<MenuTitle, 4> kMenuTitles = {{
    {"fileMenu", "&Datei"},
    {"editMenu", "&Bearbeiten"},
    {"viewMenu", "&Ansicht"},
    {"helpMenu", "&Hilfe"},
}};

}  // namespace

QString CommandToolTip(const Command& command) {
  // The first text that is not empty wins: tip, then bar caption, then menu caption.
  const QString tip = !command.tip.isEmpty()           ? command.tip
                      : !command.bar_caption.isEmpty() ? command.bar_caption
                                                       : command.caption;
  if (command.keys.isEmpty()) return tip;
  // Both values go into one arg call, so a "%2" within the tip is not taken for the key's place.
  return QStringLiteral("%1 (%2)").arg(tip,
                                       command.keys.first().toString(QKeySequence::NativeText));
}

QAction* MakeAction(QWidget& window, const Command& command) {
  auto* action = new QAction(command.caption, &window);
  if (!command.bar_caption.isEmpty()) action->setIconText(command.bar_caption);
  action->setShortcuts(command.keys);
  action->setShortcutContext(Qt::WindowShortcut);
  action->setToolTip(CommandToolTip(command));
  QObject::connect(action, &QAction::triggered, &window, command.handler);
  // Lets the keys work even for a command with Menu::kNone, which no menu holds.
  window.addAction(action);
  if (command.button != nullptr) {
    // Copied once, so the action's tooltip must be set before.
    command.button->setToolTip(action->toolTip());
    QObject::connect(command.button, &QAbstractButton::clicked, action, &QAction::trigger);
  }
  return action;
}

void FillMenuBar(QMenuBar& bar, const QList<Command>& commands, const QList<QAction*>& actions) {
  std::array<QMenu*, kMenuTitles.size()> menus{};
  for (std::size_t i = 0; i < menus.size(); ++i) {
    menus[i] = bar.addMenu(QString::fromUtf8(kMenuTitles[i].title));
    menus[i]->setObjectName(QLatin1StringView(kMenuTitles[i].name));
  }
  for (qsizetype i = 0; i < commands.size(); ++i) {
    // Must precede the lookup: kNone has the value 4, one past the last index of `menus`.
    if (commands[i].menu == Menu::kNone) continue;
    QMenu& menu = *menus[static_cast<std::size_t>(commands[i].menu)];
    if (commands[i].separated) menu.addSeparator();
    menu.addAction(actions[i]);
  }
}

}  // namespace zarnovel
