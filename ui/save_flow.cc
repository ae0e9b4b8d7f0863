/*
 * Works out a file name to propose, asks for the final one in a dialog and writes the output
 * there. SaveOutput returns while the dialog is still open; the writing happens later, in the
 * callback that fileSelected runs, and does not happen when the user cancels.
 */
#include "ui/save_flow.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "ui/window_message.h"

namespace zarnovel {

QString ProposedPath(const QString& opened_file, const QString& ending, const QString& fallback) {
  if (opened_file.isEmpty()) return QDir::current().filePath(fallback);
  const QFileInfo opened(opened_file);
  // completeBaseName() drops just the last extension: "/x/text.neu.txt" with "-vertauscht.txt"
  // gives "/x/text.neu-vertauscht.txt".
  return opened.absoluteDir().filePath(opened.completeBaseName() + ending);
}

void AskWhereToSave(QWidget& window, const char* name, const QString& title,
                    const QString& proposed, const QString& filter, const QString& suffix,
                    const std::function<void(const QString&)>& chosen) {
  auto* dialog = new QFileDialog(&window, title, QFileInfo(proposed).path(), filter);
  dialog->setObjectName(QLatin1StringView(name));
  // open() returns at once, so the dialog has to outlive this function; it deletes itself when it
  // closes, whether accepted or cancelled.
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setDefaultSuffix(suffix);
  dialog->selectFile(proposed);
  QObject::connect(dialog, &QFileDialog::fileSelected, &window, chosen);
  dialog->open();
}

void SaveOutput(QWidget& window, const QString& output, const QString& source_file,
                LineEnding ending) {
  const QString title = QStringLiteral("Ausgabe speichern");
  if (SaysOutputIsEmpty(window, output, title, QStringLiteral("speichern"))) return;
  // The callback holds copies of title, output and ending because it runs after this function's
  // arguments are gone; `window` is held by reference, and as the connection's context it ends the
  // connection when it is destroyed.
  AskWhereToSave(window, "saveDialog", title,
                 ProposedPath(source_file, QStringLiteral("-vertauscht.txt"),
                              QStringLiteral("vertauscht.txt")),
                 QStringLiteral("Textdateien (*.txt);;Alle Dateien (*)"), QStringLiteral("txt"),
                 [&window, title, output, ending](const QString& path) {
                   const QString failure = SaveTextFile(path, output, ending);
                   if (!failure.isEmpty()) ShowMessage(window, title, failure);
                 });
}

}  // namespace zarnovel
