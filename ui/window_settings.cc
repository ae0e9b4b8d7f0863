/*
 * Keeps the window's settings in a QSettings store between starts. Loading begins with a default
 * WindowSettings and replaces a field only where its key holds a usable value, so one damaged
 * entry costs only that field. Saving writes the same keys, which must stay spelled alike in both
 * functions.
 */
#include "ui/window_settings.h"

#include <QSettings>

namespace zarnovel {
namespace {

// Both names select the store, so changing either makes the program start from defaults.
constexpr char kOrganisation[] = "zarnovel";
constexpr char kProgram[] = "fimbratsch";

// The number kept under `key` if it lies in [min, max].
std::optional<int> KeptNumber(const QSettings& kept, const QString& key, int min, int max) {
  // A missing key or text that is no number leaves `valid` false; without the flag it would pass
  // as 0 wherever 0 is in range.
  bool valid = false;
  const int number = kept.value(key).toInt(&valid);
  if (!valid || number < min || number > max) return std::nullopt;
  return number;
}

}  // namespace

WindowSettings LoadWindowSettings() {
  const QSettings kept(QString::fromLatin1(kOrganisation), QString::fromLatin1(kProgram));
  WindowSettings settings;
  if (const auto size =
          KeptNumber(kept, QStringLiteral("textSize"), kSmallestTextSize, kLargestTextSize)) {
    settings.text_size = *size;
  }
  const QRect geometry = kept.value(QStringLiteral("geometry")).toRect();
  if (geometry.isValid()) settings.geometry = geometry;

  ConversionSettings& conversion = settings.conversion;
  if (const auto percent = KeptNumber(kept, QStringLiteral("share"), 0, 100)) {
    // The share is stored as its enum value. 101 is already refused above; a number within 0 to
    // 100 that equals no entry of kShares leaves the default.
    for (const ConversionOptions::Share share : ConversionOptions::kShares) {
      if (static_cast<int>(share) == *percent) conversion.share = share;
    }
  }
  if (const auto length =
          KeptNumber(kept, QStringLiteral("minLength"), ConversionOptions::kShortestMinLength,
                     ConversionOptions::kLongestMinLength)) {
    conversion.min_length = *length;
  }
  conversion.kept_words = kept.value(QStringLiteral("keptWords")).toString();
  return settings;
}

void SaveWindowSettings(const WindowSettings& settings) {
  QSettings kept(QString::fromLatin1(kOrganisation), QString::fromLatin1(kProgram));
  kept.setValue(QStringLiteral("textSize"), settings.text_size);
  // Without a geometry the key is not touched, so a rectangle stored earlier remains.
  if (settings.geometry) kept.setValue(QStringLiteral("geometry"), *settings.geometry);
  kept.setValue(QStringLiteral("share"), static_cast<int>(settings.conversion.share));
  kept.setValue(QStringLiteral("minLength"), settings.conversion.min_length);
  kept.setValue(QStringLiteral("keptWords"), settings.conversion.kept_words);
}

}  // namespace zarnovel
