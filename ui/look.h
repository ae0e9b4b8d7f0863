#ifndef ZARNOVEL_UI_LOOK_H_
#define ZARNOVEL_UI_LOOK_H_

// The window's colours and fonts, and the helpers that give them to a
// control.

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QStringList>

class QWidget;

namespace zarnovel {

inline constexpr QColor kNavy(0, 0, 128);
inline constexpr QColor kSilver(192, 192, 192);
inline constexpr QColor kCream(255, 251, 240);
inline constexpr QColor kLime(0, 255, 0);
inline constexpr QColor kBlue(0, 0, 255);
inline constexpr QColor kWhite(255, 255, 255);
inline constexpr QColor kBlack(0, 0, 0);
inline constexpr QColor kYellow(255, 255, 0);

// The original fonts where they are installed, otherwise Liberation Sans and
// Liberation Serif, which keep their metrics and so wrap text at nearly the
// same places. The serif font skips kerning and ligatures, as classic Windows
// text does; that also halves the time to wrap a long input into rows.
QFont SansFont(int pixels, bool bold = false);
QFont SerifFont(int pixels);

// The serif font's families, first choice first: the text areas' and the
// worksheet's, which show the same text in the same face.
QStringList SerifFamilies();

void SetColor(QWidget& widget, QPalette::ColorRole role, QColor color);

}  // namespace zarnovel

#endif  // ZARNOVEL_UI_LOOK_H_
