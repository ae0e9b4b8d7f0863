#ifndef ZARNOVEL_UI_COMMANDS_H_
#define ZARNOVEL_UI_COMMANDS_H_

// The window's commands: each is one row of the window's table and becomes
// one QAction, which the menu bar, the command bar, the context menus and the
// keys share, so that a key does exactly what choosing the command does.

#include <QKeySequence>
#include <QList>
#include <QString>
#include <functional>

class QAbstractButton;
class QAction;
class QMenuBar;
class QWidget;

namespace zarnovel {

// The menus of the menu bar, left to right.
enum class Menu { kFile, kEdit, kView, kHelp, kNone };

struct Command {
  QString caption{};           // in the menus, and in the command bar unless bar_caption
  QList<QKeySequence> keys{};  // the first is the one the tooltip names
  QString tip{};               // what the tooltip says before the key; the bar's caption if empty
  std::function<void()> handler{};
  Menu menu = Menu::kNone;
  bool separated = false;  // a line above it in its menu
  // Its section in the command bar, counted from the left, or -1 for none;
  // the section's width at the window's designed size; its caption there
  // where it differs from the menus'.
  int bar_section = -1;
  int bar_width = 0;
  QString bar_caption{};
  bool in_area_menus = false;  // in the context menus of the text areas
  // A button that gives the command when pressed and shows its tooltip.
  QAbstractButton* button = nullptr;
};

// "Hilfe (F1)": the tip and the first key as the user's keyboard names it
// (through the German texts of InstallGermanToolkitTexts: "Strg+Eingabe"); the
// tip alone where the command has no key.
QString CommandToolTip(const Command& command);

// An action of `window` for `command`, its keys working anywhere in the
// window, triggered by the command's button if it has one; its icon text is
// the command bar's caption.
QAction* MakeAction(QWidget& window, const Command& command);

// The menu bar's menus, "Datei", "Bearbeiten", "Ansicht" and "Hilfe", each
// with the actions of its commands in the table's order. REQUIRES:
// actions[i] was made for commands[i].
void FillMenuBar(QMenuBar& bar, const QList<Command>& commands, const QList<QAction*>& actions);

}  // namespace zarnovel

#endif  // ZARNOVEL_UI_COMMANDS_H_
