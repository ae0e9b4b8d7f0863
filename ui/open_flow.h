#ifndef ZARNOVEL_UI_OPEN_FLOW_H_
#define ZARNOVEL_UI_OPEN_FLOW_H_

// Text öffnen: asking for a text file, and reading it off the window's
// thread, with a progress window where that takes long.

#include <QString>
#include <functional>

#include "ui/text_file.h"

class QWidget;

namespace zarnovel {

class BackgroundTask;

// Asks in a file dialog of `window` (objectName "openDialog") for an existing
// file, starting in `folder`, and hands the one chosen to `chosen`; nothing
// when the user cancels. Does not block the caller.
void AskFileToOpen(QWidget& window, const QString& folder,
                   const std::function<void(const QString&)>& chosen);

// Reads `path` (ReadTextFile) on `task`, whose progress window says
// "Lese NAME …", and hands the text to `show` on the window's thread; when
// the task is cancelled, nothing. On failure says why in a message of
// `window` and calls nothing. REQUIRES: !task.Running().
void OpenTextFile(QWidget& window, BackgroundTask& task, const QString& path,
                  std::function<void(const OpenedText&)> show);

}  // namespace zarnovel

#endif  // ZARNOVEL_UI_OPEN_FLOW_H_
