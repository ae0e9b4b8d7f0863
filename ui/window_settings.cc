#include "ui/window_settings.h"

#include <QSettings>
#include <algorithm>
#include <utility>

#include "engine/conversion_settings.h"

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

// A setting is kept under its name; those the window kept before the
// settings had names keep their keys, so that their values carry over.
QString KeyOf(const ConversionSetting& setting) {
  static constexpr std::pair<std::string_view, const char*> kEarlierKeys[] = {
      {"anteil", "share"}, {"mindestlaenge", "minLength"}, {"behalten", "keptWords"}};
  const auto* earlier = std::ranges::find_if(
      kEarlierKeys, [&](const auto& key) { return key.first == setting.name; });
  return QString::fromLatin1(earlier != std::end(kEarlierKeys) ? std::string_view(earlier->second)
                                                               : setting.name);
}

// The UTF-8 kept under `key`, or none. QSettings reads a file's bytes that
// are not UTF-8 as U+FFFD, and a value written as bytes as a QByteArray.
std::optional<QByteArray> KeptText(const QSettings& kept, const QString& key) {
  const QVariant value = kept.value(key);
  if (!value.isValid()) return std::nullopt;
  if (value.typeId() == QMetaType::QByteArray) return value.toByteArray();
  const QString text = value.toString();
  if (text.contains(QChar::ReplacementCharacter)) return std::nullopt;
  return text.toUtf8();
}

// The value kept for `setting` where its setter takes it and the window
// offers it; otherwise the default.
QString KeptValue(const QSettings& kept, const ConversionSetting& setting) {
  if (const std::optional<QByteArray> text = KeptText(kept, KeyOf(setting))) {
    const std::string_view value(text->constData(), static_cast<std::size_t>(text->size()));
    ConversionOptions options;
    const bool offered =
        setting.choices.empty() ||
        std::ranges::find(setting.choices, value, &SettingChoice::value) != setting.choices.end();
    if (offered && !setting.Set(value, options)) return QString::fromUtf8(*text);
  }
  return QString::fromUtf8(setting.default_value);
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

  for (const ConversionSetting& setting : ConversionSettings()) {
    if (setting.kept == ConversionSetting::Kept::kAcrossStarts) {
      settings.conversion[setting.name] = KeptValue(kept, setting);
    }
  }
  return settings;
}

void SaveWindowSettings(const WindowSettings& settings) {
  QSettings kept(QString::fromLatin1(kOrganisation), QString::fromLatin1(kProgram));
  kept.setValue(QStringLiteral("textSize"), settings.text_size);
  if (settings.geometry) kept.setValue(QStringLiteral("geometry"), *settings.geometry);
  for (const auto& [name, value] : settings.conversion) {
    if (const ConversionSetting* setting = FindConversionSetting(name)) {
      kept.setValue(KeyOf(*setting), value);
    }
  }
}

}  // namespace zarnovel
