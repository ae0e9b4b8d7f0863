/*
 * Turns the program's arguments into a SheetCommand and carries it out without a window, giving
 * back the exit status. One table of option rows, built from the command's own options and the
 * conversion's settings, serves the recognition of a sheet command, the parser and the help text,
 * so the three agree on which options exist. ParseSheetCommand applies the options from left to
 * right to one command and stops at the first problem; a problem travels as a string, empty for
 * success. RunSheetCommand then prints the help, the version or the problem, or reads the text,
 * builds the sheet and writes the PDF.
 */
#include "ui/sheet_command.h"

#include <sys/stat.h>

#include <QFileInfo>
#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <string_view>

#include "cli/kept_words.h"
#include "engine/conversion_settings.h"
#include "text/file_message.h"
#include "ui/text_file.h"

namespace zarnovel {

namespace {

// Opens the help and also follows the message of a usage error; both append to it directly and
// rely on its closing newline.
constexpr const char* kUsage = "Aufruf: zarnovel --arbeitsblatt=BLATT.pdf [OPTION ...] TEXT.txt\n";

constexpr const char* kIntroduction =
    "Ohne Optionen öffnet zarnovel das Fenster. Mit --arbeitsblatt schreibt es das\n"
    "Arbeitsblatt zur Textdatei TEXT.txt als PDF-Datei BLATT.pdf, wie es der Dialog\n"
    "„Arbeitsblatt als PDF …“ tut, ohne Fenster und ohne Bildschirm: den Text\n"
    "vertauscht, mit Kopfzeile, Titel und Aufgabe, danach die Lösung.\n"
    "\n";

// The statuses named here are the ones WriteSheet and RunSheetCommand return, so a change there
// has to be made here too. An unusable --behalten-datei counts as 2 because it is found while
// parsing.
constexpr const char* kClosing =
    "\n"
    "Rückgabewert: 0 bei Erfolg, 1 bei einer unlesbaren oder leeren Textdatei,\n"
    "einer fehlenden Schrift oder einem Arbeitsblatt, das sich nicht speichern\n"
    "ließ, 2 bei falschem Aufruf oder einer unbrauchbaren Datei zu --behalten-datei.\n";

// Where the help texts of the options begin.
constexpr std::size_t kHelpColumn = 25;

using Problem = std::string;  // empty when there is none

// Parses a whole decimal number from `min` to `max`.
template <typename Number>
bool ParseNumber(std::string_view text, Number min, Number max, Number& value) {
  // from_chars stops at the first character that does not fit, so "14pt" is refused because `at`
  // falls short of `end`; leading blanks and a plus sign are refused as well. A number that parses
  // but lies outside the range has already been stored in `value`, so a caller must not use it
  // after false.
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, value);
  return error == std::errc() && at == end && !text.empty() && value >= min && value <= max;
}

// Changes just the ASCII letters, whatever the locale; the bytes of a UTF-8 "Ö" are outside A to Z
// and pass through unharmed.
std::string Lower(std::string text) {
  std::ranges::transform(text, text.begin(), [](unsigned char c) {
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  });
  return text;
}

// "a, b oder c"
template <typename Choices>
std::string Alternatives(const Choices& choices) {
  std::string text;
  for (std::size_t i = 0; i < choices.size(); ++i) {
    if (i > 0) text += i + 1 == choices.size() ? " oder " : ", ";
    text += choices[i].name;
  }
  return text;
}

// Finds `value` among `choices` (case does not matter, and a decimal point
// counts as the comma), or says what is allowed.
template <typename Choice, std::size_t N>
Problem Choose(const std::string& value, const std::array<NamedChoice<Choice>, N>& choices,
               const char* what, Choice& choice) {
  // Both changes are made to the typed value alone, so a name in `choices` must be in lower case
  // and without a point to be found: "1.5" becomes "1,5", "Andika" becomes "andika". The message
  // below quotes the value as it was typed.
  std::string wanted = Lower(value);
  std::ranges::replace(wanted, '.', ',');
  for (const NamedChoice<Choice>& named : choices) {
    if (wanted == named.name) {
      choice = named.choice;
      return {};
    }
  }
  return std::string(what) + " „" + value + "“ (erlaubt: " + Alternatives(choices) + ")";
}

// One of the command's own options.
struct OwnOption {
  const char* name;
  const char* value;  // as the help shows it; nullptr when it takes none
  const char* help;   // lines after the first indented as they are printed
  // Stores `value` in the command and returns an empty Problem, or says why it cannot. A plain
  // function pointer, which a lambda without captures converts to, lets the tables be constexpr.
  Problem (*apply)(const std::string& value, SheetCommand& command);
};

// An option as the parser and --help see it: one of the command's own, or
// one of a conversion setting (for a setting given by its choices, the
// option of one choice), as the filter has them.
struct OptionRow {
  std::string_view name;
  std::string_view value;  // empty when it takes none
  std::string_view help;
  // Exactly one of `own` and `setting` is set; Apply decides by `own`.
  const OwnOption* own;
  const ConversionSetting* setting;
  std::string_view choice;  // the value the option gives the setting, if it takes none
};

// The sheet's options, before the conversion's.
constexpr OwnOption kSheetOptions[] = {
    {"arbeitsblatt", "BLATT.pdf",
     "das Arbeitsblatt als PDF-Datei BLATT.pdf schreiben;\n"
     "eine vorhandene Datei wird erst ersetzt, wenn das\n"
     "neue Blatt ganz geschrieben ist",
     [](const std::string& value, SheetCommand& c) {
       // ParseSheetCommand takes an empty pdf to mean that the option was not given, so
       // "--arbeitsblatt=" is caught here, with a message of its own.
       if (value.empty()) return Problem("der Name der PDF-Datei fehlt");
       c.pdf = value;
       return Problem();
     }},
    {"titel", "TEXT",
     "Titel des Blatts (Voreinstellung: der Name der\n"
     "Textdatei ohne Endung; leer: kein Titel)",
     [](const std::string& value, SheetCommand& c) {
       c.settings.title = QString::fromStdString(value);
       // Tells an empty title that was asked for, which leaves the sheet without one, from no
       // --titel at all, where WriteSheet takes the name of the text file.
       c.title_given = true;
       return Problem();
     }},
    {"aufgabe", "TEXT",
     "Aufgabe unter dem Titel (Voreinstellung je Übung,\n"
     "z. B. „Lies den Text.“; leer: keine Aufgabe)",
     [](const std::string& value, SheetCommand& c) {
       c.settings.task = QString::fromStdString(value);
       return Problem();
     }},
    {"kopfzeile", nullptr, "die Zeile für Name, Klasse und Datum (Voreinstellung)",
     [](const std::string&, SheetCommand& c) {
       // The same field as --ohne-kopfzeile sets, so of the two the later one on the command line
       // holds.
       c.settings.name_line = NameLine::kShown;
       return Problem();
     }},
    {"ohne-kopfzeile", nullptr, "keine Zeile für Name, Klasse und Datum",
     [](const std::string&, SheetCommand& c) {
       c.settings.name_line = NameLine::kLeftOut;
       return Problem();
     }},
    {"schrift", "SCHRIFT",
     "serif (Voreinstellung), sans (Liberation Sans),\n"
     "andika (eine Schrift für Leseanfänger) oder\n"
     "opendyslexic (eine Schrift bei Legasthenie)",
     [](const std::string& value, SheetCommand& c) {
       return Choose(value, kFontNames, "unbekannte Schrift", c.settings.font);
     }},
    {"schriftgroesse", "PT", "Schriftgröße in Punkt, 10 bis 36 (Voreinstellung: 14)",
     [](const std::string& value, SheetCommand& c) {
       if (!ParseNumber(value, kMinSheetTextSizePt, kMaxSheetTextSizePt, c.settings.text_size_pt)) {
         return "ungültige Schriftgröße „" + value +
                "“ (erlaubt: " + std::to_string(kMinSheetTextSizePt) + " bis " +
                std::to_string(kMaxSheetTextSizePt) + ")";
       }
       return Problem();
     }},
    {"zeilenabstand", "N", "1, 1,5 (Voreinstellung), 2 oder 2,5",
     [](const std::string& value, SheetCommand& c) {
       return Choose(value, kLineSpacingNames, "ungültiger Zeilenabstand", c.settings.line_spacing);
     }},
    {"weite-abstaende", nullptr, "weitere Buchstaben- und Wortabstände",
     [](const std::string&, SheetCommand& c) {
       c.settings.letter_spacing = LetterSpacing::kWide;
       return Problem();
     }},
    {"uebung", "UEBUNG",
     "lesetext (Voreinstellung), abschreiben (eine\n"
     "Schreiblinie unter jeder Zeile) oder lesetempo\n"
     "(der Text normal und vertauscht, je mit einem\n"
     "Kasten für die Lesezeit)",
     [](const std::string& value, SheetCommand& c) {
       return Choose(value, kExerciseNames, "unbekannte Übung", c.settings.exercise);
     }},
    {"stufen", "N",
     "N Stufen des Texts, 1 bis 4, jede auf neuen Seiten\n"
     "mit eigener Lösung; sie vertauschen die N größten\n"
     "von 25, 50, 75 und 100 % der Wörter",
     [](const std::string& value, SheetCommand& c) {
       if (!ParseNumber(value, 1, kMaxLevels, c.settings.levels)) {
         return "ungültige Zahl der Stufen „" + value + "“ (erlaubt: 1 bis " +
                std::to_string(kMaxLevels) + ")";
       }
       return Problem();
     }},
    {"varianten", "N",
     "ein Klassensatz von N Varianten, 1 bis 40, jede mit\n"
     "eigener Lösung; Variante n hat den Startwert\n"
     "--seed plus n - 1, klein in der Fußzeile",
     [](const std::string& value, SheetCommand& c) {
       if (!ParseNumber(value, 1, kMaxVariants, c.settings.variants)) {
         return "ungültige Zahl der Varianten „" + value + "“ (erlaubt: 1 bis " +
                std::to_string(kMaxVariants) + ")";
       }
       return Problem();
     }},
    {"loesung", "ART",
     "die vertauschten Wörter der Lösung unterstrichen\n"
     "(Voreinstellung) oder fett, oder ohne Lösung",
     [](const std::string& value, SheetCommand& c) {
       return Choose(value, kSolutionNames, "ungültige Lösung", c.settings.solution);
     }},
};

// After the conversion's settings, as in the filter.
constexpr OwnOption kRunOptions[] = {
    {"behalten-datei", "DATEI",
     "die Wörter der DATEI behalten (UTF-8, eines je\n"
     "Zeile); mehrfach möglich",
     [](const std::string& value, SheetCommand& c) {
       // Starts from the words kept so far, so that a second --behalten-datei does not discard
       // those of the first. When the file gives a problem, the function returns before the
       // options are changed.
       const auto kept = c.options.kept_words.words();
       std::vector<std::u32string> words(kept.begin(), kept.end());
       if (auto problem = AddKeptWordsFromFile(value, words)) return *problem;
       c.options.kept_words = KeptWords(std::move(words));
       return Problem();
     }},
    {"seed", "N",
     "fester Startwert des Zufalls, von 0 bis\n"
     "18446744073709551615: gleicher Startwert und gleicher\n"
     "Text, gleiches Blatt",
     [](const std::string& value, SheetCommand& c) {
       std::uint64_t seed = 0;
       // The type is named because the literal 0 is an int and would contradict the other
       // arguments in the deduction. Parsing into a local leaves command.seed unset until the
       // number is known to be good.
       if (!ParseNumber<std::uint64_t>(value, 0, UINT64_MAX, seed)) {
         return "ungültiger Startwert „" + value + "“ (erlaubt: 0 bis 18446744073709551615)";
       }
       c.seed = seed;
       return Problem();
     }},
    {"help", nullptr, "diese Hilfe zeigen und beenden",
     [](const std::string&, SheetCommand& c) {
       // Any action other than kSheet makes ParseSheetCommand return at once, so neither a PDF nor
       // a text file has to be named.
       c.action = SheetCommand::Action::kHelp;
       return Problem();
     }},
    {"version", nullptr, "Versionsangabe zeigen und beenden",
     [](const std::string&, SheetCommand& c) {
       c.action = SheetCommand::Action::kVersion;
       return Problem();
     }},
};

// ZARNOVEL_VERSION must be a string literal, since it is joined to its neighbours at compile time.
constexpr const char* kVersion =
    "zarnovel " ZARNOVEL_VERSION
    "\n"
    "Copyright (c) 2026 The Zarnovel authors\n"
    "Lizenz MIT: <https://opensource.org/licenses/MIT>.\n"
    "Dies ist freie Software: Sie dürfen sie verändern und weitergeben.\n"
    "Es gibt KEINE GARANTIE, soweit gesetzlich zulässig.\n";

// Built on the first call and not changed afterwards, so the pointers FindOption returns stay
// valid. The rows hold addresses and views into the option tables and the conversion's settings,
// which therefore have to stay in place as long as the program runs. The order of the rows is the
// order of the help.
const std::vector<OptionRow>& OptionRows() {
  static const std::vector<OptionRow> rows = [] {
    std::vector<OptionRow> all;
    auto add_own = [&all](const auto& options) {
      for (const OwnOption& own : options) {
        // A string_view must not be made from a null pointer, so an option without a value gets ""
        // here, which the parser and the help read as taking none.
        all.push_back(
            {own.name, own.value != nullptr ? own.value : "", own.help, &own, nullptr, {}});
      }
    };
    add_own(kSheetOptions);
    for (const ConversionSetting& setting : ConversionSettings()) {
      if (setting.given == ConversionSetting::Given::kByChoice) {
        for (const SettingChoice& choice : setting.choices) {
          // Each choice becomes an option without a value, named after itself: "--mit-ausnahmen"
          // gives its setting the value "mit-ausnahmen", which the row carries in `choice`.
          all.push_back({choice.value, {}, choice.help, nullptr, &setting, choice.value});
        }
      } else {
        all.push_back({setting.name, setting.value_name, setting.help, nullptr, &setting, {}});
      }
    }
    add_own(kRunOptions);
    return all;
  }();
  return rows;
}

const OptionRow* FindOption(std::string_view argument) {
  if (!argument.starts_with("--")) return nullptr;
  // In "--seed=7" the "=" is at 6, so 4 characters from position 2 give "seed". Without "=", find
  // returns npos; npos - 2 is still far longer than any argument and substr cuts it at the end.
  // The whole name has to match, so "--tit" does not find "titel".
  const std::string_view name = argument.substr(2, argument.find('=') - 2);
  const std::vector<OptionRow>& rows = OptionRows();
  const auto row = std::ranges::find_if(rows, [&](const OptionRow& r) { return name == r.name; });
  return row == rows.end() ? nullptr : &*row;
}

Problem Apply(const OptionRow& row, const std::string& value, SheetCommand& command) {
  if (row.own != nullptr) return row.own->apply(value, command);
  // The value is the one typed, unless the row stands for one choice of a setting, in which case
  // `value` is empty and the choice itself is handed on.
  const std::string_view given = row.choice.empty() ? std::string_view(value) : row.choice;
  return SetFromCommandLine(*row.setting, given, command.options).value_or(Problem());
}

std::string Help() {
  std::string help = std::string(kUsage) + "       zarnovel --help\n" + kIntroduction;
  for (const OptionRow& row : OptionRows()) {
    std::string names = "      --" + std::string(row.name) +
                        (row.value.empty() ? "" : "=" + std::string(row.value));
    // Keeps at least two blanks before the help text. "      --seed=N" has 14 characters and is
    // filled up with 11 blanks to column 25; "      --arbeitsblatt=BLATT.pdf" has 30, so its help
    // starts on the next line.
    help += names.size() + 2 <= kHelpColumn ? names + std::string(kHelpColumn - names.size(), ' ')
                                            : names + "\n" + std::string(kHelpColumn, ' ');
    for (const char c : row.help) {
      help += c;
      // Indents every further line to the same column; a help text must therefore not end in a
      // newline, or a line of blanks would follow.
      if (c == '\n') help += std::string(kHelpColumn, ' ');
    }
    help += '\n';
  }
  return help + kClosing;
}

// Begins with a fresh command, so nothing the options before the faulty one had stored is carried
// along.
SheetCommand UsageError(std::string problem) {
  SheetCommand command;
  command.action = SheetCommand::Action::kUsageError;
  command.problem = std::move(problem);
  return command;
}

// Prints `message` as the program's, on the standard error output.
int Fail(const std::string& message, int status) {
  // The message is an argument and not the format, so a "%" in a file name is printed as it
  // stands.
  std::fprintf(stderr, "zarnovel: %s\n", message.c_str());
  return status;
}

// Whether `pdf` names the file `text`, under another spelling or through a
// link, so that saving the sheet would replace the text it is made of.
bool IsTheTextFile(const std::string& pdf, const std::string& text) {
  struct stat sheet_file {};
  struct stat text_file {};
  // stat follows symbolic links, and device and inode together identify a file, so hard links and
  // spellings such as "./a.txt" are recognised too. A PDF that does not exist yet makes the first
  // stat fail and counts as a different file.
  return ::stat(pdf.c_str(), &sheet_file) == 0 && ::stat(text.c_str(), &text_file) == 0 &&
         sheet_file.st_dev == text_file.st_dev && sheet_file.st_ino == text_file.st_ino;
}

// The checks come before WriteSheetPdf, so a missing font, an unreadable text or an empty one ends
// with status 1 before the writing of the PDF begins.
int WriteSheet(const SheetCommand& command) {
  if (!SheetFontInstalled(command.settings.font)) {
    return Fail("die Schrift " + SheetFontName(command.settings.font).toStdString() +
                    " ist nicht installiert (Paket " +
                    SheetFontPackage(command.settings.font).toStdString() +
                    "); kein Arbeitsblatt gespeichert",
                1);
  }
  if (IsTheTextFile(command.pdf, command.text)) {
    return Fail(
        QuotedName(command.pdf) + ": ist die Textdatei selbst; kein Arbeitsblatt gespeichert", 1);
  }
  // Qt takes the path as a QString, while IsTheTextFile and QuotedName work on the bytes of the
  // argument.
  const QString text_file = QString::fromLocal8Bit(command.text.c_str());
  const OpenedText opened = ReadTextFile(text_file, [](int) {});
  if (!opened.message.isEmpty()) return Fail(opened.message.toStdString(), 1);
  // A text of nothing but white space counts as empty; trimming is for this test alone, and the
  // sheet is built from the text as read.
  if (opened.text.trimmed().isEmpty()) {
    return Fail(QuotedName(command.text) + ": enthält keinen Text; kein Arbeitsblatt gespeichert",
                1);
  }
  WorksheetSettings settings = command.settings;
  // Just the last extension goes: "hase.teil1.txt" gives the title "hase.teil1". It is set on a
  // copy, as the command is const, and before the settings are used for the content and the look.
  if (!command.title_given) settings.title = QFileInfo(text_file).completeBaseName();
  // Testing whether a seed is there, not its value, keeps "--seed=0" a fixed seed; without the
  // option the seed comes from ClockSeed().
  const Sheet sheet = BuildSheet(opened.text.toStdString(), command.options,
                                 command.seed ? *command.seed : ConversionRun::ClockSeed(),
                                 ContentSettings(settings));
  if (const auto failure = WriteSheetPdf(QString::fromLocal8Bit(command.pdf.c_str()),
                                         settings.title, Look(settings), sheet)) {
    return Fail(failure->toStdString(), 1);
  }
  return 0;
}

}  // namespace

// One known option anywhere is enough, with or without "=value"; a bare file name is not. "-h" is
// tested by itself because FindOption knows just the names after "--".
bool IsSheetCommand(const std::vector<std::string>& arguments) {
  return std::ranges::any_of(arguments, [](const std::string& argument) {
    return argument == "-h" || FindOption(argument) != nullptr;
  });
}

SheetCommand ParseSheetCommand(const std::vector<std::string>& arguments) {
  SheetCommand command;
  std::vector<std::string> files;
  bool options_ended = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // A lone "-" counts as a file name, and after "--" everything does, so that a text called
    // "-a.txt" can be named.
    if (options_ended || argument == "-" || !argument.starts_with('-')) {
      files.push_back(argument);
      continue;
    }
    if (argument == "--") {
      options_ended = true;
      continue;
    }
    if (argument == "-h") {
      command.action = SheetCommand::Action::kHelp;
      return command;
    }
    const OptionRow* row = FindOption(argument);
    if (row == nullptr) return UsageError("unbekannte Option „" + argument + "“");
    // The first "=" separates name and value, so "--titel=a=b" gives the title "a=b", and
    // "--titel=" an empty value without touching the next argument.
    const std::size_t equals = argument.find('=');
    std::string value;
    if (row->value.empty()) {
      if (equals != std::string::npos) {
        return UsageError("Option „--" + std::string(row->name) + "“ erlaubt keinen Wert");
      }
    } else if (equals != std::string::npos) {
      value = argument.substr(equals + 1);
    } else if (i + 1 < arguments.size()) {
      // The next argument is the value whatever it looks like, so "--titel --seed" sets the title
      // "--seed"; moving `i` on keeps it from being read again as an option or a file.
      value = arguments[++i];
    } else {
      return UsageError("Option „" + argument + "“ braucht einen Wert");
    }
    if (Problem problem = Apply(*row, value, command); !problem.empty()) {
      return UsageError(std::move(problem));
    }
    if (command.action != SheetCommand::Action::kSheet) return command;
  }
  // Checked after the loop because options and the text file may come in any order.
  if (command.pdf.empty()) return UsageError("es fehlt --arbeitsblatt=BLATT.pdf");
  if (files.empty()) return UsageError("keine Textdatei angegeben");
  if (files.size() > 1) return UsageError("mehr als eine Textdatei: „" + files[1] + "“");
  command.text = files.front();
  return command;
}

int RunSheetCommand(const SheetCommand& command) {
  switch (command.action) {
    case SheetCommand::Action::kHelp:
    case SheetCommand::Action::kVersion: {
      const std::string text =
          command.action == SheetCommand::Action::kHelp ? Help() : std::string(kVersion);
      std::fputs(text.c_str(), stdout);
      // fputs may have done no more than fill the buffer, so a full disk can show up as late as
      // the flush; without it the program would report success. EIO stands in when errno gives no
      // reason.
      if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return 0;
      return Fail("Schreibfehler: " + ErrorText(errno != 0 ? errno : EIO), 1);
    }
    case SheetCommand::Action::kUsageError:
      std::fprintf(stderr, "zarnovel: %s\n%sWeitere Informationen mit „zarnovel --help“.\n",
                   command.problem.c_str(), kUsage);
      return 2;
    case SheetCommand::Action::kSheet:
      return WriteSheet(command);
  }
  // Reached when `action` holds none of the values above, which the language permits for an enum.
  return 2;
}

}  // namespace zarnovel
