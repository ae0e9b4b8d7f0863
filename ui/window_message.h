#ifndef ZARNOVEL_UI_WINDOW_MESSAGE_H_
#define ZARNOVEL_UI_WINDOW_MESSAGE_H_

// The messages the window's dialog flows show when something fails.

#include <QString>

class QWidget;

namespace zarnovel {

// A warning of `window`, titled `title`, that the user closes; it does not
// block the caller and deletes itself when closed. Its objectName is
// "message".
void ShowMessage(QWidget& window, const QString& title, const QString& text);

// Says so and returns true when `output` is empty: `nothing_to` is what there
// is nothing to do ("speichern").
bool SaysOutputIsEmpty(QWidget& window, const QString& output, const QString& title,
                       const QString& nothing_to);

}  // namespace zarnovel

#endif  // ZARNOVEL_UI_WINDOW_MESSAGE_H_
