/*
 * Opening runs in two steps that the caller joins: a dialog that yields a path, then a read on the
 * task, whose result is a closure that shows either the text or the reason for failure.
 */
#include "ui/open_flow.h"

#include <QFileDialog>
#include <QFileInfo>
#include <stop_token>
#include <utility>

#include "ui/background_task.h"
#include "ui/text_area.h"
#include "ui/window_message.h"

namespace zarnovel {

void AskFileToOpen(QWidget& window, const QString& folder,
                   const std::function<void(const QString&)>& chosen) {
  auto* dialog = new QFileDialog(&window, QStringLiteral("Text öffnen"), folder,
                                 QStringLiteral("Textdateien (*.txt);;Alle Dateien (*)"));
  dialog->setObjectName(QStringLiteral("openDialog"));
  // `open()` returns at once and no pointer is kept here, so the dialog must delete itself.
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  dialog->setFileMode(QFileDialog::ExistingFile);
  QObject::connect(dialog, &QFileDialog::fileSelected, &window, chosen);
  dialog->open();
}

void OpenTextFile(QWidget& window, BackgroundTask& task, const QString& path,
                  std::function<void(const OpenedText&)> show) {
  task.Start(
      QStringLiteral("Lese %1 …").arg(QFileInfo(path).fileName()),
      [&window, &task, path, show = std::move(show)](
          std::stop_token stop, const std::function<void(int)>& progress) -> std::function<void()> {
        OpenedText opened = ReadTextFile(path, progress);
        // Looked at only after the read has returned; the empty function leaves nothing to show.
        if (stop.stop_requested()) return {};
        return [&window, &task, show, opened = std::move(opened)] {
          if (opened.message.isEmpty()) {
            // Must come before `show`, which occupies the window's thread until it returns.
            if (opened.text.size() >= kLongTextToShow) task.ShowProgressAtOnce();
            show(opened);
          } else {
            ShowMessage(window, QStringLiteral("Text öffnen"), opened.message);
          }
        };
      });
}

}  // namespace zarnovel
