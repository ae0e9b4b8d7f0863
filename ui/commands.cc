#include "ui/commands.h"

#include <QAbstractButton>
#include <QAction>
#include <QWidget>

namespace zarnovel {

QString CommandToolTip(const Command& command) {
  if (command.keys.isEmpty()) return command.tip;
  const QString tip = command.tip.isEmpty() ? command.caption : command.tip;
  return QStringLiteral("%1 (%2)").arg(tip,
                                       command.keys.first().toString(QKeySequence::NativeText));
}

QAction* MakeAction(QWidget& window, const Command& command) {
  auto* action = new QAction(command.caption, &window);
  action->setShortcuts(command.keys);
  action->setShortcutContext(Qt::WindowShortcut);
  action->setToolTip(CommandToolTip(command));
  QObject::connect(action, &QAction::triggered, &window, command.handler);
  window.addAction(action);
  if (command.button != nullptr) {
    command.button->setToolTip(action->toolTip());
    QObject::connect(command.button, &QAbstractButton::clicked, action, &QAction::trigger);
  }
  return action;
}

}  // namespace zarnovel
