#include "ui/look.h"

#include <QWidget>

namespace zarnovel {

QFont SansFont(int pixels, bool bold) {
  QFont font;
  font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")});
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

QStringList SerifFamilies() {
  return {QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif")};
}

QFont SerifFont(int pixels) {
  QFont font;
  font.setFamilies(SerifFamilies());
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
