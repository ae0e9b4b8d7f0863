// zarnovel-cli: scrambles the inner letters of every word of text files.

#include <getopt.h>
#include <sched.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "cli/filter.h"
#include "cli/input_file.h"
#include "cli/kept_words.h"
#include "cli/signals.h"
#include "cli/thread_memory.h"
#include "engine/conversion_settings.h"
#include "engine/utf8.h"

namespace {

using zarnovel::ConversionOptions;

// Shown both at the top of the help and after a usage error. Both put more text directly behind
// it, so it has to end with a line break.
constexpr const char* kUsage = "Aufruf: zarnovel-cli [OPTION ...] [DATEI ...]\n";

constexpr const char* kIntroduction =
    "Vertauscht in jedem Wort die inneren Buchstaben; der erste und der letzte\n"
    "Buchstabe bleiben stehen, Satzzeichen behalten ihren Platz. Liest die DATEIen\n"
    "der Reihe nach, ohne DATEI oder bei - die Standardeingabe, als UTF-8 und\n"
    "schreibt zu jeder Zeile genau eine Zeile auf die Standardausgabe.\n"
    "\n";

constexpr const char* kClosing =
    "\n"
    "Eigennamen der eingebauten Liste (siehe --namen) bleiben in beiden Arten\n"
    "unverändert, ebenso die Wörter zum Behalten.\n"
    "\n"
    "Rückgabewert: 0 bei Erfolg, 1 bei einer unlesbaren Datei, ungültigem UTF-8,\n"
    "zu wenig Arbeitsspeicher, einer Eingabedatei, die die Ausgabedatei ist,\n"
    "einem Schreibfehler oder einer Zählung, die sich nicht schreiben ließ,\n"
    "2 bei falschem Aufruf oder einer unbrauchbaren Datei zu --behalten-datei,\n"
    "128 plus die Nummer des Signals nach SIGINT, SIGTERM, SIGHUP oder SIGPIPE.\n";

// ZARNOVEL_VERSION has to be a string literal, since it is joined to its neighbours by the
// compiler.
constexpr const char* kVersion =
    "zarnovel-cli " ZARNOVEL_VERSION
    "\n"
    "Copyright (c) 2026 The Zarnovel authors\n"
    "Lizenz MIT: <https://opensource.org/licenses/MIT>.\n"
    "Dies ist freie Software: Sie dürfen sie verändern und weitergeben.\n"
    "Es gibt KEINE GARANTIE, soweit gesetzlich zulässig.\n";

// Unsigned like the 1u and the n it is parsed with, because ParseNumber() deduces a single type
// from all three. The help text of --jobs repeats the 64 as plain text.
constexpr unsigned kMaxJobs = 64;

// The processors this process may run on (taskset and container limits
// included), at most kMaxJobs: each more worker was faster on every core
// measured (15).
unsigned UsableCores() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  const int count = ::sched_getaffinity(0, sizeof allowed, &allowed) == 0
                        ? CPU_COUNT(&allowed)
                        : static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(static_cast<unsigned>(std::max(count, 1)), 1u, kMaxJobs);
}

// Parses a whole decimal number from `min` to `max`.
template <typename Number>
bool ParseNumber(const char* text, Number min, Number max, Number& value) {
  const char* end = text + std::strlen(text);
  // from_chars skips no blanks and takes no plus sign, and no minus sign for an unsigned type, so
  // " 5", "+5" and, for a seed, "-1" all fail.
  const auto [at, error] = std::from_chars(text, end, value);
  // For "12x" parsing stops at the x, so `at` is not `end` and the text is refused. A number
  // outside the range has already been stored in `value` by then: callers must not use it after
  // false.
  return error == std::errc() && at == end && at != text && value >= min && value <= max;
}

// What the command line asks for.
struct Settings {
  enum class Action { kFilter, kHelp, kVersion, kNames };
  Action action = Action::kFilter;
  zarnovel::FilterOptions filter;
  std::optional<unsigned> jobs;
  std::vector<std::u32string> kept_words;  // as given, built into the set after parsing
};

// A problem with a value, in German; empty when there is none.
using Problem = std::string;

// One of the filter's own options: its names, its value as the help shows
// it (empty when it takes none), its help text (lines after the first
// indented as they are printed), and what it does to the settings with its
// value.
struct FilterOption {
  std::string_view name;
  char short_name;  // 0: none
  std::string_view value;
  std::string_view help;
  // A plain function pointer, so the lambdas in the table must not capture anything. `value` is
  // null for an option that takes none.
  Problem (*apply)(const char* value, Settings& settings);
};

// An option as getopt_long and --help see it: one of the filter's own, or
// one of a conversion setting (for a setting given by its choices, the
// option of one choice).
struct OptionRow {
  std::string_view name;
  char short_name;
  std::string_view value;
  std::string_view help;
  const FilterOption* own;
  const zarnovel::ConversionSetting* setting;
  std::string_view choice;  // the value the option gives the setting, if it takes none
};

// The filter's options beyond the conversion's settings.
constexpr FilterOption kFilterOptions[] = {
    {"behalten-datei", 0, "DATEI",
     "die Wörter der DATEI behalten (UTF-8, eines je\n"
     "Zeile, höchstens 1 MB = 1.000.000 Bytes; leere\n"
     "Zeilen und Zeilen, die mit # beginnen, zählen\n"
     "nicht); mehrfach möglich",
     [](const char* value, Settings& s) {
       if (value == zarnovel::kStandardInput) {
         return Problem(
             "die Wörter zum Behalten kommen aus einer Datei, nicht von der "
             "Standardeingabe");
       }
       return zarnovel::AddKeptWordsFromFile(value, s.kept_words).value_or("");
     }},
    {"namen",
     0,
     {},
     "die eingebauten Eigennamen zeigen, einen je Zeile",
     [](const char*, Settings& s) {
       s.action = Settings::Action::kNames;
       return Problem();
     }},
    {"seed", 0, "N",
     "fester Startwert des Zufalls, von 0 bis\n"
     "18446744073709551615: gleicher Startwert und gleiche\n"
     "Eingabe, gleiche Ausgabe",
     [](const char* value, Settings& s) {
       std::uint64_t seed = 0;
       // The type is named because 0 and UINT64_MAX have different types, from which it could not
       // be deduced.
       if (!ParseNumber<std::uint64_t>(value, 0, UINT64_MAX, seed)) {
         return Problem("ungültiger Startwert „") + value +
                "“ (erlaubt: 0 bis 18446744073709551615)";
       }
       s.filter.seed = seed;
       return Problem();
     }},
    {"statistik",
     0,
     {},
     "nach dem Lauf die Zählung auf die\n"
     "Standardfehlerausgabe, z. B.\n"
     "„12 Wörter   -  5 Wörter ohne Vertauschungen“",
     [](const char*, Settings& s) {
       s.filter.statistics = true;
       return Problem();
     }},
    {"jobs", 'j', "N",
     "Dateien mit N Threads umwandeln (1 bis 64;\n"
     "Voreinstellung: die nutzbaren Prozessorkerne,\n"
     "höchstens 64); die Ausgabe ist für jedes N dieselbe",
     [](const char* value, Settings& s) {
       if (unsigned n = 0; ParseNumber(value, 1u, kMaxJobs, n)) {
         s.jobs = n;
         return Problem();
       }
       return Problem("ungültige Anzahl Threads „") + value + "“ (erlaubt: 1 bis " +
              std::to_string(kMaxJobs) + ")";
     }},
    {"help",
     'h',
     {},
     "diese Hilfe anzeigen und beenden",
     [](const char*, Settings& s) {
       s.action = Settings::Action::kHelp;
       return Problem();
     }},
    {"version",
     'V',
     {},
     "Versionsangabe anzeigen und beenden",
     [](const char*, Settings& s) {
       s.action = Settings::Action::kVersion;
       return Problem();
     }},
};

// The conversion's settings first, as the engine describes them (a setting
// given by its choices has an option for each), then the filter's own.
const std::vector<OptionRow>& OptionRows() {
  static const std::vector<OptionRow> rows = [] {
    std::vector<OptionRow> all;
    for (const zarnovel::ConversionSetting& setting : zarnovel::ConversionSettings()) {
      if (setting.given == zarnovel::ConversionSetting::Given::kByChoice) {
        for (const zarnovel::SettingChoice& choice : setting.choices) {
          all.push_back({choice.value, 0, {}, choice.help, nullptr, &setting, choice.value});
        }
      } else {
        all.push_back({setting.name, 0, setting.value_name, setting.help, nullptr, &setting, {}});
      }
    }
    for (const FilterOption& own : kFilterOptions) {
      all.push_back({own.name, own.short_name, own.value, own.help, &own, nullptr, {}});
    }
    return all;
  }();
  return rows;
}

Problem Apply(const OptionRow& row, const char* value, Settings& settings) {
  if (row.own != nullptr) return row.own->apply(value, settings);
  ConversionOptions& options = settings.filter.conversion;
  const std::string_view given = row.choice.empty() ? std::string_view(value) : row.choice;
  return zarnovel::SetFromCommandLine(*row.setting, given, options).value_or(Problem());
}

// Where the help texts of the options begin.
constexpr std::size_t kHelpColumn = 25;

std::string Help() {
  std::string help = std::string(kUsage) + kIntroduction;
  for (const OptionRow& row : OptionRows()) {
    std::string names = row.short_name != 0 ? std::string("  -") + row.short_name + ", " : "      ";
    names += "--" + std::string(row.name) + (row.value.empty() ? "" : "=" + std::string(row.value));
    help += names.size() + 2 <= kHelpColumn ? names + std::string(kHelpColumn - names.size(), ' ')
                                            : names + "\n" + std::string(kHelpColumn, ' ');
    for (const char c : row.help) {
      help += c;
      if (c == '\n') help += std::string(kHelpColumn, ' ');
    }
    help += '\n';
  }
  return help + kClosing;
}

int UsageError(const std::string& problem) {
  std::fprintf(stderr, "zarnovel-cli: %s\n%sWeitere Informationen mit „zarnovel-cli --help“.\n",
               problem.c_str(), kUsage);
  return 2;
}

// Prints a text that ends the program; output that cannot be written is an
// error here as for the filter's own output.
int PrintAndEnd(const std::string& text) {
  // The result needs no check: a failed write sets the stream's error flag, which ferror() still
  // sees below even if fflush() has nothing left to write.
  std::fputs(text.c_str(), stdout);
  if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return 0;
  // EIO stands in when errno is 0, so that the message does not report success as the reason.
  std::fprintf(stderr, "zarnovel-cli: Schreibfehler: %s\n",
               zarnovel::ErrorText(errno != 0 ? errno : EIO).c_str());
  return 1;
}

std::string NamesList() {
  std::string list;
  for (const std::u32string_view name : zarnovel::BuiltInNames()) {
    zarnovel::AppendUtf8(name, list);
    list += '\n';
  }
  return list;
}

// The message for what getopt_long could not take: a long option that was
// handed a value it does not take comes by its code, an unknown short option
// by its letter, and an unknown long option as 0.
std::string UnknownOption(const std::string& given) {
  const std::vector<OptionRow>& rows = OptionRows();
  const auto known = std::ranges::find_if(rows, [&](const OptionRow& row) {
    return optopt == (row.short_name != 0 ? row.short_name : 1000 + (&row - rows.data()));
  });
  if (given.starts_with("--") && optopt != 0 && known != rows.end()) {
    return "Option „--" + std::string(known->name) + "“ erlaubt keinen Wert";
  }
  if (optopt > 0 && optopt < 128) {
    return std::string("unbekannte Option „-") + static_cast<char>(optopt) + "“";
  }
  return "unbekannte Option „" + given + "“";
}

}  // namespace

int main(int argc, char** argv) try {
  // getopt_long's table from ours: an option without a short name has the
  // code 1000 + its row.
  const std::vector<OptionRow>& rows = OptionRows();
  std::vector<std::string> long_names;
  long_names.reserve(rows.size());  // getopt_long keeps pointers to them
  std::vector<option> options;
  std::string short_options = ":";
  for (const OptionRow& row : rows) {
    const int code =
        row.short_name != 0 ? row.short_name : 1000 + static_cast<int>(&row - rows.data());
    long_names.emplace_back(row.name);
    options.push_back({long_names.back().c_str(),
                       row.value.empty() ? no_argument : required_argument, nullptr, code});
    if (row.short_name != 0) {
      short_options += row.short_name;
      if (!row.value.empty()) short_options += ':';
    }
  }
  options.push_back({nullptr, 0, nullptr, 0});

  Settings settings;
  opterr = 0;  // our own messages, in German
  for (;;) {
    int index = -1;
    const int c = getopt_long(argc, argv, short_options.c_str(), options.data(), &index);
    if (c == -1) break;
    if (c == ':') {
      return UsageError(std::string("Option „") + argv[optind - 1] + "“ braucht einen Wert");
    }
    const auto row = std::ranges::find_if(rows, [&](const OptionRow& r) {
      return c == (r.short_name != 0 ? r.short_name : 1000 + (&r - rows.data()));
    });
    if (c == '?' || row == rows.end()) return UsageError(UnknownOption(argv[optind - 1]));
    if (const Problem problem = Apply(*row, optarg, settings); !problem.empty()) {
      return UsageError(problem);
    }
    switch (settings.action) {
      case Settings::Action::kFilter:
        break;
      case Settings::Action::kHelp:
        return PrintAndEnd(Help());
      case Settings::Action::kVersion:
        return PrintAndEnd(kVersion);
      case Settings::Action::kNames:
        return PrintAndEnd(NamesList());
    }
  }
  zarnovel::FilterOptions& filter = settings.filter;
  // Those of --behalten-datei join those of --behalten in one set, built once.
  const auto given = filter.conversion.kept_words.words();
  settings.kept_words.insert(settings.kept_words.end(), given.begin(), given.end());
  filter.conversion.kept_words = zarnovel::KeptWords(std::move(settings.kept_words));
  filter.workers = settings.jobs ? *settings.jobs : UsableCores();
  filter.files.assign(argv + optind, argv + argc);
  if (filter.files.empty()) filter.files.push_back("-");  // standard input
  zarnovel::KeepThreadsSmall();
  const auto& stop = zarnovel::CatchStopSignals();
  const int status = zarnovel::RunFilter(filter, {.stop = &stop});
  if (const int signal = zarnovel::CaughtStopSignal()) return zarnovel::EndBySignal(signal);
  return status;
} catch (const std::bad_alloc&) {
  // Before the run, as while reading a file of words to keep.
  std::fputs("zarnovel-cli: zu wenig Arbeitsspeicher\n", stderr);
  return 1;
}
