#ifndef ZARNOVEL_UI_WINDOW_SETTINGS_H_
#define ZARNOVEL_UI_WINDOW_SETTINGS_H_

// What the window keeps across starts, in the user's settings (QSettings,
// in ~/.config/zarnovel/fimbratsch.conf).

#include <QRect>
#include <optional>

#include "ui/text_area.h"

namespace zarnovel {

struct WindowSettings {
  int text_size = kDefaultTextSize;  // kSmallestTextSize to kLargestTextSize
  std::optional<QRect> geometry;     // the client area on the desktop, if kept
};

// The kept settings; a text size out of range or none gives the default.
WindowSettings LoadWindowSettings();
void SaveWindowSettings(const WindowSettings& settings);

}  // namespace zarnovel

#endif  // ZARNOVEL_UI_WINDOW_SETTINGS_H_
