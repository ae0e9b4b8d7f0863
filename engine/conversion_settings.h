#ifndef ZARNOVEL_ENGINE_CONVERSION_SETTINGS_H_
#define ZARNOVEL_ENGINE_CONVERSION_SETTINGS_H_

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/conversion.h"

// The conversion's settings as the user meets them, described once: for
// each field of ConversionOptions its name, the values it takes, its
// default, the German texts that present it, and a setter that checks a
// value given as text. The filter's options, the window's panel and the
// page's controls are all made from this list, so that a setting added
// here needs no more in a front end than its place there.

namespace zarnovel {

// One of the values of a setting that offers a fixed set.
struct SettingChoice {
  std::string_view value;  // as the setter takes it, e.g. "75", "ohne-ausnahmen"
  std::string_view label;  // as the window and the page show it, e.g. "75 %"
  // For a setting given to the filter by its choices (kByChoice), the
  // help of this choice's option, with its lines as --help prints them.
  std::string_view help;
};

struct ConversionSetting {
  // How the filter takes the setting.
  enum class Given : std::uint8_t {
    kAsValue,   // one option with a value: --anteil=75
    kByChoice,  // one option without a value for each choice: --ohne-ausnahmen
  };
  // Whether the window and the page keep the setting for the next start.
  enum class Kept : std::uint8_t { kUntilClosed, kAcrossStarts };

  // What is wrong with a value, in German, as the filter words it.
  using Problem = std::string;
  using Setter = std::optional<Problem> (*)(std::string_view value, ConversionOptions& options);

  // The filter's option (kAsValue), the key of the setting in the page's
  // options, and the key the window and the page keep it under (unless it
  // had another before); lowercase ASCII and hyphens.
  std::string_view name;
  Given given;
  std::string_view value_name;  // the value as --help names it, e.g. "PROZENT"; kAsValue only
  // The filter's help of its option (kAsValue), lines as --help prints them.
  std::string_view help;
  std::string_view label;    // as the window and the page show it, e.g. "Anteil"
  std::string_view tooltip;  // empty where the front ends show none
  // The values offered, in the order shown; empty for free text.
  std::span<const SettingChoice> choices;
  std::string_view default_value;  // the value of a ConversionOptions as made
  Kept kept;

  // Checks `value`, given as UTF-8 text as the filter's option takes it,
  // and puts it into `options`; for a value that is not allowed returns
  // what is wrong and leaves `options` as they were. The words to keep
  // are added to those already in `options`, as a repeated --behalten adds
  // them; every other setting replaces its field. Every choice's value and
  // the default are allowed.
  Setter set;

  std::optional<Problem> Set(std::string_view value, ConversionOptions& options) const {
    return set(value, options);
  }
};

// Every setting, in the order the front ends present them: the mode
// ("art"), the share ("anteil"), the minimum length ("mindestlaenge") and
// the words to keep ("behalten").
std::span<const ConversionSetting> ConversionSettings();

// The setting named `name`, or nullptr.
const ConversionSetting* FindConversionSetting(std::string_view name);

// As setting.Set, for a value given as a command-line option (the filter's,
// zarnovel --arbeitsblatt's): there a --behalten that keeps no word is a
// mistake too, where the window's and the page's empty field is none.
std::optional<ConversionSetting::Problem> SetFromCommandLine(const ConversionSetting& setting,
                                                             std::string_view value,
                                                             ConversionOptions& options);

}  // namespace zarnovel

#endif  // ZARNOVEL_ENGINE_CONVERSION_SETTINGS_H_
