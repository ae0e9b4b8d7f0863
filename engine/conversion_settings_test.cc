/*
 * Checks the settings list through the text setters: which values each one takes, the exact German
 * wording of a refusal, and that nothing but the intended field changes. The tests for single
 * settings go through one table-driven helper, which starts each case from options that differ
 * from the defaults and compares all fields afterwards. Two further tests cover what holds across
 * the whole list and the stricter rule for command lines. The refusal texts are compared word for
 * word, so a change of wording in the setters has to be made here too.
 */
#include "engine/conversion_settings.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace zarnovel {
namespace {

using Mode = ConversionOptions::Mode;
using Share = ConversionOptions::Share;

// The kept words are copied into a vector, so the tuple stays valid after the options are gone,
// and they compare in the order words() gives. A new field of ConversionOptions has to be added
// here, or the tests won't notice a setter that touches it.
auto Fields(const ConversionOptions& options) {
  const auto kept = options.kept_words.words();
  return std::make_tuple(options.mode, options.share, options.min_length,
                         std::vector<std::u32string>(kept.begin(), kept.end()));
}

// Options unlike the defaults in every field, so that a setter that writes
// a field it should not, or writes on a bad value, shows.
ConversionOptions Unusual() {
  ConversionOptions options;
  options.mode = Mode::kWithoutExceptions;
  options.share = Share::kQuarter;
  options.min_length = 9;
  options.kept_words = KeptWords({U"Anna"});
  return options;
}

// An unknown name fails the test but doesn't stop it; the first setting then stands in, so that
// the caller still has something to refer to. That needs a list that isn't empty.
const ConversionSetting& Setting(std::string_view name) {
  const ConversionSetting* setting = FindConversionSetting(name);
  EXPECT_NE(setting, nullptr) << name;
  return setting != nullptr ? *setting : ConversionSettings().front();
}

// With neither a function nor a problem, the value must be accepted and still change nothing, as
// "25" for a share that is a quarter already.
struct Case {
  std::string value;
  // What the setter makes of Unusual(): the fields it changes...
  void (*expect)(ConversionOptions& options);
  // ...or what it says is wrong, with the options left as they were.
  std::string problem;
};

// Each case starts from fresh options, so words added by one case don't reach the next. An
// accepted value yields no problem, which is compared as the empty string.
void Check(std::string_view name, const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    ConversionOptions options = Unusual();
    const auto problem = Setting(name).Set(c.value, options);
    ConversionOptions expected = Unusual();
    if (c.expect != nullptr) c.expect(expected);
    EXPECT_EQ(problem.value_or(""), c.problem) << name << " = " << c.value;
    EXPECT_TRUE(Fields(options) == Fields(expected)) << name << " = " << c.value;
  }
}

TEST(ConversionSettingsTest, ModeTakesTheFiltersOptionNames) {
  const std::string wrong = " (erlaubt: mit-ausnahmen oder ohne-ausnahmen)";
  Check("art", {
                   {"mit-ausnahmen", [](auto& o) { o.mode = Mode::kWithExceptions; }, ""},
                   {"ohne-ausnahmen", [](auto& o) { o.mode = Mode::kWithoutExceptions; }, ""},
                   {"mit", nullptr, "ungültige Art „mit“" + wrong},
                   {"Mit-Ausnahmen", nullptr, "ungültige Art „Mit-Ausnahmen“" + wrong},
                   {"", nullptr, "ungültige Art „“" + wrong},
               });
}

TEST(ConversionSettingsTest, ShareTakesTheFourPercentages) {
  const std::string wrong = "“ (erlaubt: 100, 75, 50 oder 25)";
  // A single percent sign directly after the number is allowed, so "50%" means 50, while "50 %"
  // and "75%%" are refused. "25" expects no change because Unusual() has that share already.
  Check("anteil", {
                      {"100", [](auto& o) { o.share = Share::kAll; }, ""},
                      {"75", [](auto& o) { o.share = Share::kThreeQuarters; }, ""},
                      {"50%", [](auto& o) { o.share = Share::kHalf; }, ""},
                      {"25", nullptr, ""},
                      {"33", nullptr, "ungültiger Anteil „33" + wrong},
                      {"0", nullptr, "ungültiger Anteil „0" + wrong},
                      {"halb", nullptr, "ungültiger Anteil „halb" + wrong},
                      {"50 %", nullptr, "ungültiger Anteil „50 %" + wrong},
                      {"75%%", nullptr, "ungültiger Anteil „75%%" + wrong},
                      {"-25", nullptr, "ungültiger Anteil „-25" + wrong},
                      {"%", nullptr, "ungültiger Anteil „%" + wrong},
                      {"", nullptr, "ungültiger Anteil „" + wrong},
                  });
}

TEST(ConversionSettingsTest, MinimumLengthTakesFourToTen) {
  const std::string wrong = "“ (erlaubt: 4 bis 10)";
  // Both ends of the range are allowed, and the text must be the bare number: a sign, a leading
  // space or a fraction is refused, even where the number itself would fit, as in "+5".
  Check("mindestlaenge", {
                             {"4", [](auto& o) { o.min_length = 4; }, ""},
                             {"10", [](auto& o) { o.min_length = 10; }, ""},
                             {"3", nullptr, "ungültige Mindestlänge „3" + wrong},
                             {"11", nullptr, "ungültige Mindestlänge „11" + wrong},
                             {"4.5", nullptr, "ungültige Mindestlänge „4.5" + wrong},
                             {"+5", nullptr, "ungültige Mindestlänge „+5" + wrong},
                             {" 5", nullptr, "ungültige Mindestlänge „ 5" + wrong},
                             {"", nullptr, "ungültige Mindestlänge „" + wrong},
                         });
}

// Added to those there, trimmed of punctuation at their edges, in NFC.
TEST(ConversionSettingsTest, WordsToKeepAreAddedAsTyped) {
  // Commas and semicolons separate words, while a hyphen stays inside one. Bad UTF-8 refuses the
  // whole list: in "Wort,\xC3" the good first word isn't added either. A list without words is
  // accepted here and adds nothing.
  Check("behalten", {
                        {"Karl-Heinz, Maria;„Leipzig.“",
                         [](auto& o) {
                           // Anna comes from Unusual() and must survive, since this setter adds
                           // rather than replaces.
                           o.kept_words = KeptWords({U"Anna", U"Karl-Heinz", U"Maria", U"Leipzig"});
                         },
                         ""},
                        {"Mu\u0308nchen",
                         [](auto& o) {
                           o.kept_words = KeptWords({U"Anna", U"M\u00fcnchen"});
                         },
                         ""},
                        {"", nullptr, ""},
                        {", ;", nullptr, ""},
                        {"Wort,\xC3", nullptr, "ungültiges UTF-8 in den Wörtern zum Behalten"},
                        {"\xFF", nullptr, "ungültiges UTF-8 in den Wörtern zum Behalten"},
                    });
}

// What the front ends build from the description holds together: each
// choice and each default is taken, the defaults are the options as made,
// and the choices of a setting give values of their own.
TEST(ConversionSettingsTest, ChoicesAndDefaultsAreAllowed) {
  std::set<std::string_view> names;
  for (const ConversionSetting& setting : ConversionSettings()) {
    EXPECT_TRUE(names.insert(setting.name).second) << setting.name;
    // Compares addresses, so the lookup must return the very element of the list, not an equal
    // copy.
    EXPECT_EQ(FindConversionSetting(setting.name), &setting);
    ConversionOptions made;
    EXPECT_EQ(setting.Set(setting.default_value, made), std::nullopt) << setting.name;
    EXPECT_TRUE(Fields(made) == Fields(ConversionOptions())) << setting.name;
    std::set<std::tuple<Mode, Share, int>> given;
    for (const SettingChoice& choice : setting.choices) {
      ConversionOptions options;
      EXPECT_EQ(setting.Set(choice.value, options), std::nullopt) << choice.value;
      // Two choices with the same effect would collapse into one entry and leave the set smaller
      // than the list of choices. A setting without choices compares 0 with 0.
      given.insert({options.mode, options.share, options.min_length});
      EXPECT_EQ(choice.help.empty(), setting.given != ConversionSetting::Given::kByChoice)
          << choice.value;
    }
    EXPECT_EQ(given.size(), setting.choices.size()) << setting.name;
  }
  // The lookup takes the bare name, without the dashes of the option.
  EXPECT_EQ(FindConversionSetting("--anteil"), nullptr);
}

// On a command line a list of words to keep that keeps none is a mistake;
// every other value is taken or refused as the setter takes or refuses it.
TEST(ConversionSettingsTest, ACommandLineListKeepsAtLeastOneWord) {
  // The same options run through all the calls below, so Anna is already kept when she is given
  // again. Acceptance therefore can't depend on whether the list grew.
  ConversionOptions options = Unusual();
  EXPECT_EQ(SetFromCommandLine(Setting("behalten"), ", ;", options),
            "kein Wort zum Behalten in „, ;“");
  EXPECT_TRUE(Fields(options) == Fields(Unusual()));
  EXPECT_EQ(SetFromCommandLine(Setting("behalten"), "Anna", options), std::nullopt)
      << "a word kept before is still a word given";
  EXPECT_EQ(SetFromCommandLine(Setting("behalten"), "Maria", options), std::nullopt);
  EXPECT_EQ(SetFromCommandLine(Setting("anteil"), "50", options), std::nullopt);
  EXPECT_EQ(SetFromCommandLine(Setting("anteil"), "33", options),
            "ungültiger Anteil „33“ (erlaubt: 100, 75, 50 oder 25)");
}

}  // namespace
}  // namespace zarnovel
