/*
 * Each of the two entry points opens its own X connection for the length of the call and gives up
 * early when there is none. Sending keys turns the text into a modifier mask and a keycode, then
 * posts a press and a release. Finding a class walks the root window's direct children until one
 * carries the process id and has a class hint. Memory from Xlib is held in owning pointers, so
 * every early return frees it.
 */
#include "ui/x11_probe.h"

#include <QStringList>
#include <memory>
#include <optional>
#include <utility>

// Xlib last: its macros (None, KeyPress, Status ...) clash with Qt's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace zarnovel {
namespace {

struct CloseDisplay {
  void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayConnection = std::unique_ptr<Display, CloseDisplay>;

struct FreeX {
  void operator()(void* data) const { XFree(data); }
};
template <typename T>
using XData = std::unique_ptr<T, FreeX>;

// An empty list gives mask 0, which is how a lone key such as "F1" passes; one unknown name
// rejects the whole list.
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

// A window without the property, or with one of another type, still yields Success but no items,
// hence the checks on the value below.
bool HasPid(Display* display, Window window, Atom pid_property, qint64 pid) {
  Atom type = 0;
  int format = 0;
  unsigned long items = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, pid_property, 0, 1, False, XA_CARDINAL, &type, &format,
                         &items, &remaining, &data) != Success) {
    return false;
  }
  const XData<unsigned char> value(data);
  // Xlib hands 32-bit properties over as longs.
  return value && format == 32 && items == 1 &&
         static_cast<qint64>(*reinterpret_cast<const unsigned long*>(value.get())) == pid;
}

}  // namespace

bool SendKeysThroughX(WId window, const QString& keys) {
  const DisplayConnection display(XOpenDisplay(nullptr));
  if (!display) return false;
  // For "Ctrl+Shift+v", takeLast() removes "v" and leaves the two modifiers in the list.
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
  // The event type and the mask must change together, as the mask selects which clients receive
  // the event.
  for (const auto& [type, mask] :
       {std::pair{KeyPress, KeyPressMask}, {KeyRelease, KeyReleaseMask}}) {
    event.xkey.type = type;
    if (XSendEvent(display.get(), window, True, mask, &event) == 0) return false;
  }
  // Waits until the server has processed both events, not until the receiving window has handled
  // them.
  XSync(display.get(), False);
  return true;
}

QString WindowClassOfProcess(qint64 pid) {
  const DisplayConnection display(XOpenDisplay(nullptr));
  if (!display) return {};
  // True means the atom is not created: None says that no client has named this property yet, so
  // no window can carry it.
  const Atom pid_property = XInternAtom(display.get(), "_NET_WM_PID", True);
  if (pid_property == None) return {};
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (XQueryTree(display.get(), DefaultRootWindow(display.get()), &root, &parent, &children,
                 &count) == 0) {
    return {};
  }
  const XData<Window> windows(children);
  for (unsigned i = 0; i < count; ++i) {
    XClassHint hint{};
    // The class is asked for only once the pid matches; a matching window without one is skipped,
    // as a later window of the process may have it.
    if (!HasPid(display.get(), windows.get()[i], pid_property, pid) ||
        XGetClassHint(display.get(), windows.get()[i], &hint) == 0) {
      continue;
    }
    // Held only so that it is freed; Xlib allocates both strings of the hint.
    const XData<char> name(hint.res_name);
    const XData<char> window_class(hint.res_class);
    return QString::fromLocal8Bit(window_class.get());
  }
  return {};
}

}  // namespace zarnovel
