/*
 * Raises warning boxes over a window; the empty-output check reports through the same box.
 */
#include "ui/window_message.h"

#include <QMessageBox>

namespace zarnovel {

void ShowMessage(QWidget& window, const QString& title, const QString& text) {
  // On the heap, since open() returns while the box still shows; `window`, its parent, deletes it
  // if destroyed first.
  auto* box = new QMessageBox(QMessageBox::Warning, title, text, QMessageBox::Ok, &window);
  box->setObjectName(QStringLiteral("message"));
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->open();
}

bool SaysOutputIsEmpty(QWidget& window, const QString& output, const QString& title,
                       const QString& nothing_to) {
  // Output of only blanks passes as not empty.
  if (!output.isEmpty()) return false;
  ShowMessage(window, title,
              QStringLiteral("Die Ausgabe ist leer: Es gibt nichts zu %1.").arg(nothing_to));
  return true;
}

}  // namespace zarnovel
