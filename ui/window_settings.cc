#include "ui/window_settings.h"

#include <QSettings>

namespace zarnovel {
namespace {

constexpr char kOrganisation[] = "zarnovel";
constexpr char kProgram[] = "fimbratsch";

}  // namespace

WindowSettings LoadWindowSettings() {
  const QSettings kept(QString::fromLatin1(kOrganisation), QString::fromLatin1(kProgram));
  WindowSettings settings;
  bool valid = false;
  const int size = kept.value(QStringLiteral("textSize")).toInt(&valid);
  if (valid && size >= kSmallestTextSize && size <= kLargestTextSize) settings.text_size = size;
  const QRect geometry = kept.value(QStringLiteral("geometry")).toRect();
  if (geometry.isValid()) settings.geometry = geometry;
  return settings;
}

// Writes only what changed: most runs change nothing, and then the file is
// not written again at every exit.
void SaveWindowSettings(const WindowSettings& settings) {
  const WindowSettings before = LoadWindowSettings();
  if (before.text_size == settings.text_size && before.geometry == settings.geometry) return;
  QSettings kept(QString::fromLatin1(kOrganisation), QString::fromLatin1(kProgram));
  kept.setValue(QStringLiteral("textSize"), settings.text_size);
  if (settings.geometry) kept.setValue(QStringLiteral("geometry"), *settings.geometry);
}

}  // namespace zarnovel
