// Measures the worksheet as a PDF file:
//   worksheet_perftest SCRAMBLED ORIGINAL OUT.pdf
// writes the worksheet of the two UTF-8 texts with the settings that the
// dialog proposes (the title from ORIGINAL's file name, the solution
// appended) five times to OUT.pdf, and prints the median time in
// milliseconds and the file's size in bytes.

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "ui/worksheet.h"
#include "ui/worksheet_dialog.h"

namespace {

QString ReadText(const char* path) {
  QFile file(QString::fromLocal8Bit(path));
  if (!file.open(QIODevice::ReadOnly)) qFatal("cannot read %s", path);
  QString text = QString::fromUtf8(file.readAll());
  if (text.endsWith(u'\n')) text.chop(1);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  if (argc != 4) {
    std::fprintf(stderr, "usage: worksheet_perftest SCRAMBLED ORIGINAL OUT.pdf\n");
    return 2;
  }
  const zarnovel::WorksheetText text{ReadText(argv[1]), ReadText(argv[2]), {}};
  const QString out = QString::fromLocal8Bit(argv[3]);
  const zarnovel::WorksheetSettings settings =
      zarnovel::WorksheetDialog(QString::fromLocal8Bit(argv[2])).settings();

  std::vector<double> ms;
  for (int round = 0; round < 5; ++round) {
    QElapsedTimer timer;
    timer.start();
    if (const auto error = zarnovel::WriteWorksheetPdf(out, settings, text)) {
      std::fprintf(stderr, "%s\n", qPrintable(*error));
      return 1;
    }
    ms.push_back(timer.nsecsElapsed() / 1e6);
  }
  std::sort(ms.begin(), ms.end());
  std::printf("pdf_ms %.1f\nbytes %lld\n", ms[ms.size() / 2], QFile(out).size());
  return 0;
}
