#include <QApplication>

#include "ui/font_preload.h"
#include "ui/main_window.h"

int main(int argc, char* argv[]) {
  // Read while the application connects to the display.
  std::future<void> fonts = zarnovel::PreloadFontConfiguration();
  QApplication application(argc, argv);
  QGuiApplication::setDesktopFileName(QStringLiteral("de.zarnovel.Fimbratsch"));
  zarnovel::InstallGermanToolkitTexts(application);
  fonts.wait();
  zarnovel::MainWindow window;
  window.show();
  return QApplication::exec();
}
