/*
 * Starts the font read before Qt is up and waits for it before building the form, so that the two
 * start-up costs overlap.
 */
#include <QApplication>

#include "ui/font_preload.h"
#include "ui/form1.h"

int main(int argc, char* argv[]) {
  // Read while the application connects to the display.
  std::future<void> fonts = zarnovel::PreloadFontConfiguration();
  QApplication application(argc, argv);
  QGuiApplication::setDesktopFileName(QStringLiteral("de.zarnovel.Fimbratsch"));
  zarnovel::InstallGermanToolkitTexts(application);
  fonts.wait();
  zarnovel::TForm1 Form1;
  Form1.show();
  return QApplication::exec();
}
