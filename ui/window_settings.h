#ifndef ZARNOVEL_UI_WINDOW_SETTINGS_H_
#define ZARNOVEL_UI_WINDOW_SETTINGS_H_

// What the window keeps across starts, in the user's settings (QSettings,
// in ~/.config/zarnovel/fimbratsch.conf).

#include <QRect>
#include <QString>
#include <map>
#include <optional>
#include <string_view>

#include "ui/text_area.h"

namespace zarnovel {

// The values of the conversion's settings that the window keeps across
// starts (engine/conversion_settings.h), each as the text its setter takes,
// by the setting's name.
using SettingValues = std::map<std::string_view, QString>;

struct WindowSettings {
  int text_size = kDefaultTextSize;  // kSmallestTextSize to kLargestTextSize
  std::optional<QRect> geometry;     // the client area on the desktop, if kept
  SettingValues conversion;

  bool operator==(const WindowSettings&) const = default;
};

// The kept settings; a value out of range or none gives the default. A
// conversion setting's value is the default unless its setter takes it
// and, where the setting offers choices, it is one of them; a value that
// is not text (the settings file's bytes not UTF-8) counts as none.
WindowSettings LoadWindowSettings();
// Keeps `settings` for the next start; the caller writes them only when they
// differ from those it loaded, so that a run that changes nothing writes
// nothing.
void SaveWindowSettings(const WindowSettings& settings);

}  // namespace zarnovel

#endif  // ZARNOVEL_UI_WINDOW_SETTINGS_H_
