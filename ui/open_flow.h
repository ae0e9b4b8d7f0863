#ifndef ZARNOVEL_UI_OPEN_FLOW_H_
#define ZARNOVEL_UI_OPEN_FLOW_H_

// Text öffnen: asking for a text file, and reading it with a progress window
// while it is read and shown.

#include <QString>
#include <functional>

#include "ui/text_file.h"

class QWidget;

namespace zarnovel {

// Asks in a file dialog of `window` (objectName "openDialog") for an existing
// file, starting in `folder`, and hands the one chosen to `chosen`; nothing
// when the user cancels. Does not block the caller.
void AskFileToOpen(QWidget& window, const QString& folder,
                   const std::function<void(const QString&)>& chosen);

// Reads `path` (ReadTextFile) and hands the text to `show`, with a progress
// window of `window` that appears once reading has taken half a second or
// the text is long to show, and stands until `show` returns. On failure
// says why in a message of `window` and calls nothing.
void OpenTextFile(QWidget& window, const QString& path,
                  const std::function<void(const OpenedText&)>& show);

}  // namespace zarnovel

#endif  // ZARNOVEL_UI_OPEN_FLOW_H_
