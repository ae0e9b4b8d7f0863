#include <QApplication>

#include "ui/form1.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QGuiApplication::setDesktopFileName(QStringLiteral("de.zarnovel.Fimbratsch"));
  zarnovel::InstallGermanToolkitTexts(application);
  zarnovel::TForm1 Form1;
  Form1.show();
  return QApplication::exec();
}
