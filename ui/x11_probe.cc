#include "ui/x11_probe.h"

#include <QStringList>
#include <memory>
#include <optional>
#include <utility>

// Xlib last: its macros (None, KeyPress, Status ...) clash with Qt's names.
#include <X11/Xlib.h>

namespace zarnovel {
namespace {

struct CloseDisplay {
  void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayConnection = std::unique_ptr<Display, CloseDisplay>;

std::optional<unsigned> ModifierMask(const QStringList& names) {
  unsigned mask = 0;
  for (const QString& name : names) {
    if (name == u"Ctrl") {
      mask |= ControlMask;
    } else if (name == u"Shift") {
      mask |= ShiftMask;
    } else {
      return std::nullopt;
    }
  }
  return mask;
}

}  // namespace

bool SendKeysThroughX(WId window, const QString& keys) {
  const DisplayConnection display(XOpenDisplay(nullptr));
  if (!display) return false;
  QStringList names = keys.split(u'+');
  const KeySym symbol = XStringToKeysym(names.takeLast().toLatin1().constData());
  const std::optional<unsigned> state = ModifierMask(names);
  const KeyCode code = symbol == NoSymbol ? 0 : XKeysymToKeycode(display.get(), symbol);
  if (code == 0 || !state) return false;

  XEvent event{};
  event.xkey.display = display.get();
  event.xkey.window = window;
  event.xkey.root = DefaultRootWindow(display.get());
  event.xkey.time = CurrentTime;
  event.xkey.same_screen = True;
  event.xkey.state = *state;
  event.xkey.keycode = code;
  for (const auto& [type, mask] :
       {std::pair{KeyPress, KeyPressMask}, {KeyRelease, KeyReleaseMask}}) {
    event.xkey.type = type;
    if (XSendEvent(display.get(), window, True, mask, &event) == 0) return false;
  }
  XSync(display.get(), False);
  return true;
}

}  // namespace zarnovel
