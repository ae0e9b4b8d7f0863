#ifndef ZARNOVEL_UI_WINDOW_SETTINGS_H_
#define ZARNOVEL_UI_WINDOW_SETTINGS_H_

// What the window keeps across starts, in the user's settings (QSettings,
// in ~/.config/zarnovel/fimbratsch.conf).

#include <QRect>
#include <QString>
#include <optional>

#include "engine/conversion.h"
#include "ui/text_area.h"

namespace zarnovel {

// The conversion's settings that the window shows beside the modes.
struct ConversionSettings {
  ConversionOptions::Share share = ConversionOptions::Share::kAll;
  // kShortestMinLength to kLongestMinLength
  int min_length = ConversionOptions::kShortestMinLength;
  QString kept_words;  // as the user typed them

  bool operator==(const ConversionSettings&) const = default;
};

struct WindowSettings {
  int text_size = kDefaultTextSize;  // kSmallestTextSize to kLargestTextSize
  std::optional<QRect> geometry;     // the client area on the desktop, if kept
  ConversionSettings conversion;

  bool operator==(const WindowSettings&) const = default;
};

// The kept settings; a value out of range or none gives the default.
WindowSettings LoadWindowSettings();
// Keeps `settings` for the next start; the caller writes them only when they
// differ from those it loaded, so that a run that changes nothing writes
// nothing.
void SaveWindowSettings(const WindowSettings& settings);

}  // namespace zarnovel

#endif  // ZARNOVEL_UI_WINDOW_SETTINGS_H_
