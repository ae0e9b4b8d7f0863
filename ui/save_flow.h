#ifndef ZARNOVEL_UI_SAVE_FLOW_H_
#define ZARNOVEL_UI_SAVE_FLOW_H_

// Ausgabe speichern: asking where to save the output and writing it there.

#include <QString>
#include <functional>

#include "ui/text_file.h"

class QWidget;

namespace zarnovel {

// Where to propose saving: beside `opened_file`, its name without the
// extension followed by `ending`; `fallback` in the current folder while
// `opened_file` is empty.
QString ProposedPath(const QString& opened_file, const QString& ending, const QString& fallback);

// Asks in a file dialog of `window` (objectName `name`) where to save,
// proposing `proposed`, and hands the path chosen to `chosen`; nothing when
// the user cancels. Does not block the caller.
void AskWhereToSave(QWidget& window, const char* name, const QString& title,
                    const QString& proposed, const QString& filter, const QString& suffix,
                    const std::function<void(const QString&)>& chosen);

// Saves `output` ("\n" between paragraphs) with `ending` where the user
// chooses, proposing "<name>-vertauscht.txt" beside `source_file` (the file
// the output was converted from, or empty); says so when the output is empty
// and why when it cannot be saved, in messages of `window`.
void SaveOutput(QWidget& window, const QString& output, const QString& source_file,
                LineEnding ending);

}  // namespace zarnovel

#endif  // ZARNOVEL_UI_SAVE_FLOW_H_
