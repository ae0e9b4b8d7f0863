#ifndef ZARNOVEL_UI_X11_PROBE_H_
#define ZARNOVEL_UI_X11_PROBE_H_

// What the window's tests ask of the X server itself, past Qt: keys sent to a
// window as a keyboard sends them, and the class by which a dock matches a
// running window with its launcher.

#include <QString>
#include <QWindow>

namespace zarnovel {

// Presses and releases `keys` on the X window `window` through the X server:
// Qt receives them as from a keyboard and routes them itself, shortcuts
// included. `keys` is X key names joined by "+", the modifiers Ctrl and Shift
// first: "F1", "Ctrl+Shift+v", "Ctrl+KP_Enter". Returns false when there is no
// X server or a name is unknown.
bool SendKeysThroughX(WId window, const QString& keys);

// The class part of WM_CLASS of a top-level window of process `pid`; empty
// while the process shows no window.
QString WindowClassOfProcess(qint64 pid);

}  // namespace zarnovel

#endif  // ZARNOVEL_UI_X11_PROBE_H_
