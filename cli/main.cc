// zarnovel-cli: scrambles the inner letters of every word of text files.

#include <getopt.h>
#include <sched.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "cli/filter.h"

namespace {

constexpr const char* kUsage =
    "Aufruf: zarnovel-cli [--mit-ausnahmen | --ohne-ausnahmen] [--seed N] [--statistik] "
    "[DATEI ...]\n";

constexpr const char* kHelp =
    "Vertauscht in jedem Wort die inneren Buchstaben; der erste und der letzte\n"
    "Buchstabe bleiben stehen, Satzzeichen behalten ihren Platz. Liest die DATEIen\n"
    "der Reihe nach, ohne DATEI oder bei - die Standardeingabe, als UTF-8 und\n"
    "schreibt zu jeder Zeile genau eine Zeile auf die Standardausgabe.\n"
    "\n"
    "      --mit-ausnahmen    Zahlen bleiben stehen, Vor- und Nachsilben werden\n"
    "                         getrennt vertauscht (Voreinstellung)\n"
    "      --ohne-ausnahmen   auch Ziffern werden vertauscht, keine Silbengrenzen;\n"
    "                         ab vier inneren Buchstaben volle Zufallsfolge\n"
    "      --seed=N           fester Startwert des Zufalls (0 bis 18446744073709551615):\n"
    "                         gleicher Startwert und gleiche Eingabe, gleiche Ausgabe\n"
    "      --statistik        nach dem Lauf die Zählung auf die Standardfehlerausgabe,\n"
    "                         z. B. „12 Wörter   -  5 Wörter ohne Vertauschungen“\n"
    "      --help             diese Hilfe anzeigen und beenden\n"
    "      --version          Versionsangabe anzeigen und beenden\n"
    "\n"
    "Eigennamen der eingebauten Liste bleiben in beiden Arten unverändert.\n"
    "\n"
    "Rückgabewert: 0 bei Erfolg, 1 bei einer unlesbaren Datei oder ungültigem\n"
    "UTF-8, 2 bei falschem Aufruf.\n";

// Beyond this many threads, writing the units in order is the bottleneck.
constexpr unsigned kDefaultMaxJobs = 8;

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

// The option that getopt_long just rejected, as the user wrote it.
std::string OffendingOption(char** argv) {
  if (optopt > 0 && optopt < 128) return std::string("-") + static_cast<char>(optopt);
  return argv[optind - 1];
}

}  // namespace

int main(int argc, char** argv) {
  enum Option { kWith = 1000, kWithout, kSeed, kStatistics, kHelpOption, kVersion };
  static const option kOptions[] = {
      {"mit-ausnahmen", no_argument, nullptr, kWith},
      {"ohne-ausnahmen", no_argument, nullptr, kWithout},
      {"seed", required_argument, nullptr, kSeed},
      {"statistik", no_argument, nullptr, kStatistics},
      {"help", no_argument, nullptr, kHelpOption},
      {"version", no_argument, nullptr, kVersion},
      {nullptr, 0, nullptr, 0},
  };

  zarnovel::FilterOptions options;
  bool mode_given[2] = {false, false};
  opterr = 0;  // our own messages, in German
  for (;;) {
    const int c = getopt_long(argc, argv, ":", kOptions, nullptr);
    if (c == -1) break;
    switch (c) {
      case kWith:
      case kWithout:
        options.with_exceptions = c == kWith;
        mode_given[c - kWith] = true;
        break;
      case kSeed: {
        std::uint64_t seed = 0;
        const char* end = optarg + std::strlen(optarg);
        const auto [at, error] = std::from_chars(optarg, end, seed);
        if (error != std::errc() || at != end || at == optarg) {
          return UsageError(std::string("ungültiger Startwert „") + optarg +
                            "“ (erlaubt: 0 bis 18446744073709551615)");
        }
        options.seed = seed;
        break;
      }
      case kStatistics:
        options.statistics = true;
        break;
      case kHelpOption:
        std::fputs(kUsage, stdout);
        std::fputs(kHelp, stdout);
        return 0;
      case kVersion:
        std::puts("zarnovel-cli " ZARNOVEL_VERSION);
        return 0;
      case ':':
        return UsageError(std::string("Option „") + argv[optind - 1] + "“ braucht einen Wert");
      default:
        return UsageError(std::string("unbekannte Option „") + OffendingOption(argv) + "“");
    }
  }
  if (mode_given[0] && mode_given[1]) {
    return UsageError("--mit-ausnahmen und --ohne-ausnahmen schließen einander aus");
  }
  options.workers = UsableCores();
  options.files.assign(argv + optind, argv + argc);
  if (options.files.empty()) options.files.push_back("-");  // standard input
  return zarnovel::RunFilter(options);
}
