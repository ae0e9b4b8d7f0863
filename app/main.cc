/*
 * Runs either a sheet command, whose return value becomes the exit status, or the main window with
 * its event loop, depending on the arguments.
 */
#include <QApplication>
#include <string>
#include <vector>

#include "ui/font_preload.h"
#include "ui/main_window.h"
#include "ui/sheet_command.h"

int main(int argc, char* argv[]) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (zarnovel::IsSheetCommand(arguments)) {
    const zarnovel::SheetCommand command = zarnovel::ParseSheetCommand(arguments);
    // Other actions run and return before any Qt application object exists.
    if (command.action != zarnovel::SheetCommand::Action::kSheet) {
      return zarnovel::RunSheetCommand(command);
    }
    // The sheet needs fonts, not a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt picks its platform plugin in this constructor, so the variable must be set before it.
    QGuiApplication application(argc, argv);
    return zarnovel::RunSheetCommand(command);
  }
  // Read while the application connects to the display.
  std::future<void> fonts = zarnovel::PreloadFontConfiguration();
  QApplication application(argc, argv);
  QGuiApplication::setDesktopFileName(QStringLiteral("de.zarnovel.Fimbratsch"));
  zarnovel::InstallGermanToolkitTexts(application);
  // The window is built only once the preload has finished.
  fonts.wait();
  zarnovel::MainWindow window;
  window.show();
  return QApplication::exec();
}
