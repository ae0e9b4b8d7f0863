// zarnovel-cli: scrambles the inner letters of every word of text files.

#include <getopt.h>
#include <sched.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string>
#include <thread>

#include "cli/filter.h"
#include "cli/input_file.h"

namespace {

constexpr const char* kUsage =
    "Aufruf: zarnovel-cli [--mit-ausnahmen | --ohne-ausnahmen] [--seed N] [--statistik] "
    "[--jobs N] [DATEI ...]\n";

constexpr const char* kHelp =
    "Vertauscht in jedem Wort die inneren Buchstaben; der erste und der letzte\n"
    "Buchstabe bleiben stehen, Satzzeichen behalten ihren Platz. Liest die DATEIen\n"
    "der Reihe nach, ohne DATEI oder bei - die Standardeingabe, als UTF-8 und\n"
    "schreibt zu jeder Zeile genau eine Zeile auf die Standardausgabe.\n"
    "\n"
    "      --mit-ausnahmen    Zahlen bleiben stehen, Vor- und Nachsilben werden\n"
    "                         getrennt vertauscht (Voreinstellung)\n"
    "      --ohne-ausnahmen   auch Ziffern werden vertauscht, keine Silbengrenzen;\n"
    "                         ab vier inneren Buchstaben volle Zufallsfolge;\n"
    "                         von beiden Arten gilt die zuletzt genannte\n"
    "      --seed=N           fester Startwert des Zufalls (0 bis 18446744073709551615):\n"
    "                         gleicher Startwert und gleiche Eingabe, gleiche Ausgabe\n"
    "      --statistik        nach dem Lauf die Zählung auf die Standardfehlerausgabe,\n"
    "                         z. B. „12 Wörter   -  5 Wörter ohne Vertauschungen“\n"
    "  -j, --jobs=N           Dateien mit N Threads umwandeln (1 bis 64; Voreinstellung:\n"
    "                         die nutzbaren Prozessorkerne, höchstens 8); die Ausgabe\n"
    "                         ist für jedes N dieselbe\n"
    "  -h, --help             diese Hilfe anzeigen und beenden\n"
    "  -V, --version          Versionsangabe anzeigen und beenden\n"
    "\n"
    "Eigennamen der eingebauten Liste bleiben in beiden Arten unverändert.\n"
    "\n"
    "Rückgabewert: 0 bei Erfolg, 1 bei einer unlesbaren Datei, ungültigem UTF-8,\n"
    "zu wenig Arbeitsspeicher oder einem Schreibfehler, 2 bei falschem Aufruf.\n";

constexpr const char* kVersion =
    "zarnovel-cli " ZARNOVEL_VERSION
    "\n"
    "Copyright (c) 2026 The Zarnovel authors\n"
    "Lizenz MIT: <https://opensource.org/licenses/MIT>.\n"
    "Dies ist freie Software: Sie dürfen sie verändern und weitergeben.\n"
    "Es gibt KEINE GARANTIE, soweit gesetzlich zulässig.\n";

// Beyond this many threads, writing the units in order is the bottleneck.
constexpr unsigned kDefaultMaxJobs = 8;
constexpr unsigned kMaxJobs = 64;

// The processors this process may run on (taskset and container limits
// included), at most kDefaultMaxJobs.
unsigned UsableCores() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  const int count = ::sched_getaffinity(0, sizeof allowed, &allowed) == 0
                        ? CPU_COUNT(&allowed)
                        : static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(static_cast<unsigned>(std::max(count, 1)), 1u, kDefaultMaxJobs);
}

int UsageError(const std::string& problem) {
  std::fprintf(stderr, "zarnovel-cli: %s\n%sWeitere Informationen mit „zarnovel-cli --help“.\n",
               problem.c_str(), kUsage);
  return 2;
}

// Parses a whole decimal number from `min` to `max`.
template <typename Number>
bool ParseNumber(const char* text, Number min, Number max, Number& value) {
  const char* end = text + std::strlen(text);
  const auto [at, error] = std::from_chars(text, end, value);
  return error == std::errc() && at == end && at != text && value >= min && value <= max;
}

// Prints the help or the version; output that cannot be written is an
// error here as for the filter's own output.
int PrintAndEnd(std::initializer_list<const char*> texts) {
  for (const char* text : texts) std::fputs(text, stdout);
  if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return 0;
  std::fprintf(stderr, "zarnovel-cli: Schreibfehler: %s\n",
               zarnovel::ErrorText(errno != 0 ? errno : EIO).c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  enum Option { kWith = 1000, kWithout, kSeed, kStatistics };
  static const option kOptions[] = {
      {"mit-ausnahmen", no_argument, nullptr, kWith},
      {"ohne-ausnahmen", no_argument, nullptr, kWithout},
      {"seed", required_argument, nullptr, kSeed},
      {"statistik", no_argument, nullptr, kStatistics},
      {"jobs", required_argument, nullptr, 'j'},
      {"help", no_argument, nullptr, 'h'},
      {"version", no_argument, nullptr, 'V'},
      {nullptr, 0, nullptr, 0},
  };

  zarnovel::FilterOptions options;
  std::optional<unsigned> jobs;
  opterr = 0;  // our own messages, in German
  for (;;) {
    const int c = getopt_long(argc, argv, ":hVj:", kOptions, nullptr);
    if (c == -1) break;
    switch (c) {
      case kWith:
      case kWithout:
        // The last one given counts.
        options.conversion.mode = c == kWith
                                      ? zarnovel::ConversionOptions::Mode::kWithExceptions
                                      : zarnovel::ConversionOptions::Mode::kWithoutExceptions;
        break;
      case kSeed: {
        std::uint64_t seed = 0;
        if (!ParseNumber<std::uint64_t>(optarg, 0, UINT64_MAX, seed)) {
          return UsageError(std::string("ungültiger Startwert „") + optarg +
                            "“ (erlaubt: 0 bis 18446744073709551615)");
        }
        options.seed = seed;
        break;
      }
      case kStatistics:
        options.statistics = true;
        break;
      case 'j':
        if (unsigned n = 0; ParseNumber(optarg, 1u, kMaxJobs, n)) {
          jobs = n;
        } else {
          return UsageError(std::string("ungültige Anzahl Threads „") + optarg +
                            "“ (erlaubt: 1 bis " + std::to_string(kMaxJobs) + ")");
        }
        break;
      case 'h':
        return PrintAndEnd({kUsage, kHelp});
      case 'V':
        return PrintAndEnd({kVersion});
      case ':':
        return UsageError(std::string("Option „") + argv[optind - 1] + "“ braucht einen Wert");
      default: {
        // getopt_long gives a long option that was handed a value it does not
        // take by its code, an unknown short option by its letter, and an
        // unknown long option as 0.
        const std::string given = argv[optind - 1];
        const auto* known = std::find_if(std::begin(kOptions), std::end(kOptions),
                                         [](const option& o) { return o.name && o.val == optopt; });
        if (given.starts_with("--") && optopt != 0 && known != std::end(kOptions)) {
          return UsageError(std::string("Option „--") + known->name + "“ erlaubt keinen Wert");
        }
        if (optopt > 0 && optopt < 128) {
          return UsageError(std::string("unbekannte Option „-") + static_cast<char>(optopt) + "“");
        }
        return UsageError("unbekannte Option „" + given + "“");
      }
    }
  }
  options.workers = jobs ? *jobs : UsableCores();
  options.files.assign(argv + optind, argv + argc);
  if (options.files.empty()) options.files.push_back("-");  // standard input
  return zarnovel::RunFilter(options);
}
