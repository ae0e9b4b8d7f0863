#include "ui/look.h"

#include <QFontDatabase>
#include <QWidget>

namespace zarnovel {
namespace {

// The first of `families` that is installed, or the last where none is.
// Naming one installed family lets Qt take it at once: for a family it
// lacks, Qt first asks fontconfig for substitutes before it tries the next
// family of the list. Looked up in the list of installed families rather
// than by QFontDatabase::hasFamily, which asks fontconfig for the
// substitutes of each name it is given.
QString FirstInstalledFamily(const QStringList& families) {
  const QStringList installed = QFontDatabase::families();
  for (const QString& family : families) {
    if (installed.contains(family, Qt::CaseInsensitive)) return family;
  }
  return families.last();
}

// Resolved once: the installed fonts do not change while the window runs.
const QString& SansFamily() {
  static const QString family =
      FirstInstalledFamily({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")});
  return family;
}

const QString& SerifFamily() {
  static const QString family = FirstInstalledFamily(SerifFamilies());
  return family;
}

}  // namespace

QFont SansFont(int pixels, bool bold) {
  QFont font(SansFamily());
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

QStringList SerifFamilies() {
  return {QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif")};
}

QFont SerifFont(int pixels) {
  QFont font(SerifFamily());
  font.setPixelSize(pixels);
  font.setStyleStrategy(QFont::PreferNoShaping);
  return font;
}

void SetColor(QWidget& widget, QPalette::ColorRole role, QColor color) {
  QPalette palette = widget.palette();
  palette.setColor(role, color);
  widget.setPalette(palette);
}

}  // namespace zarnovel
