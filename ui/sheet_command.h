#ifndef ZARNOVEL_UI_SHEET_COMMAND_H_
#define ZARNOVEL_UI_SHEET_COMMAND_H_

// The window's program as a command: `zarnovel --arbeitsblatt=BLATT.pdf
// [OPTION ...] TEXT.txt` writes the worksheet that the dialog would, from
// a text file, without a window; `zarnovel --help` lists the options.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/conversion.h"
#include "ui/worksheet.h"

namespace zarnovel {

struct SheetCommand {
  enum class Action { kHelp, kVersion, kSheet, kUsageError };
  Action action = Action::kSheet;
  std::string problem;  // kUsageError: what is wrong, in German

  std::string pdf;   // where the sheet goes
  std::string text;  // the text file it is made of
  WorksheetSettings settings;
  bool title_given = false;  // otherwise the text file's name without its extension
  ConversionOptions options;
  std::optional<std::uint64_t> seed;  // otherwise one from the clock
};

// Whether `arguments` (without the program's name) ask for the command
// rather than the window: one of them is --help, -h, --version or one of the
// command's options. Qt's own options (-platform, -style ...) do not.
bool IsSheetCommand(const std::vector<std::string>& arguments);

// Reads the command's options in the filter's manner: --name=VALUE or
// --name VALUE, the last of two given counts, "--" ends the options. A
// --help anywhere asks for the help. Words to keep from --behalten-datei are
// read here.
SheetCommand ParseSheetCommand(const std::vector<std::string>& arguments);

// Carries out `command`: prints the help, or the usage error and how to get
// the help on the standard error output, or reads the text file and writes
// the sheet. Returns the exit status: 0 on success; 1 when the text file
// cannot be read or holds no text, the chosen font is not installed, or the
// PDF cannot be saved (each with a German message naming what failed); 2
// on a usage error. REQUIRES: a QGuiApplication exists for kSheet.
int RunSheetCommand(const SheetCommand& command);

}  // namespace zarnovel

#endif  // ZARNOVEL_UI_SHEET_COMMAND_H_
