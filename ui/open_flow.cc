#include "ui/open_flow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QProgressDialog>
#include <QScopeGuard>
#include <QWindow>

#include "ui/window_message.h"

namespace zarnovel {
namespace {

// Shows, after half a second, how far opening a file has come; a text of
// this many characters takes about that long to show.
constexpr int kProgressDelayMs = 500;
constexpr qsizetype kLongTextShownWithProgress = 6 * 1024 * 1024;

// Shows `dialog` while the caller keeps the event loop waiting, for a
// moment at most: until the window system has put it on the screen.
void ShowAtOnce(QWidget& dialog) {
  if (dialog.isVisible()) return;
  dialog.show();
  QElapsedTimer waited;
  waited.start();
  while (!(dialog.windowHandle() && dialog.windowHandle()->isExposed()) && waited.elapsed() < 200) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  dialog.repaint();
}

}  // namespace

void AskFileToOpen(QWidget& window, const QString& folder,
                   const std::function<void(const QString&)>& chosen) {
  auto* dialog = new QFileDialog(&window, QStringLiteral("Text öffnen"), folder,
                                 QStringLiteral("Textdateien (*.txt);;Alle Dateien (*)"));
  dialog->setObjectName(QStringLiteral("openDialog"));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  dialog->setFileMode(QFileDialog::ExistingFile);
  QObject::connect(dialog, &QFileDialog::fileSelected, &window, chosen);
  dialog->open();
}

void OpenTextFile(QWidget& window, const QString& path,
                  const std::function<void(const OpenedText&)>& show) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const auto restore_cursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
  QProgressDialog progress(QStringLiteral("Lese %1 …").arg(QFileInfo(path).fileName()), QString(),
                           0, 100, &window);
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(kProgressDelayMs);
  QElapsedTimer clock;
  clock.start();
  const OpenedText opened = ReadTextFile(path, [&](int done) {
    if (clock.elapsed() >= kProgressDelayMs) ShowAtOnce(progress);
    progress.setValue(done);
  });
  if (!opened.message.isEmpty()) {
    progress.reset();
    ShowMessage(window, QStringLiteral("Text öffnen"), opened.message);
    return;
  }
  // Showing a long text takes most of the time and tells no progress: the
  // window is up before it starts.
  if (clock.elapsed() >= kProgressDelayMs || opened.text.size() >= kLongTextShownWithProgress) {
    ShowAtOnce(progress);
    progress.setValue(90);
  }
  show(opened);
  progress.setValue(100);
}

}  // namespace zarnovel
