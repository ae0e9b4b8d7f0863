#ifndef ZARNOVEL_UI_WINDOW_LAYOUT_H_
#define ZARNOVEL_UI_WINDOW_LAYOUT_H_

// Where the window's controls stand in a client area of a given size.

#include <QRect>
#include <QSize>

namespace zarnovel {

// The client area the window is drawn for, in pixels at 96 dpi.
inline constexpr QSize kDesignedSize{901, 692};

struct WindowLayout {
  QRect command_bar;
  QPoint input_label;  // labels are as large as their text
  QRect input_frame;
  QRect input_area;  // in the input frame
  QRect konvert_button;
  QPoint output_label;
  QRect output_frame;
  QRect output_area;  // in the output frame
  QRect with_exceptions;
  QRect without_exceptions;
  QRect settings_space;  // beside the modes, for the conversion's settings
  QRect status_line;
  QRect status_bar;
};

// At kDesignedSize every control stands where the window is drawn. At any
// other size the two frames and their areas take the difference in width,
// and half of it in height each; the labels, the Konvert button, the modes
// and the space beside them, and the status line keep their place relative
// to the frames, the button and the status line at the same share of the
// frames' width where the window is wider (where it is narrower they keep
// their designed place, and the status line gives up width at its right
// and takes the height of the space beside the modes, for a second row);
// the command bar and the status bar span the width.
WindowLayout LayOutWindow(QSize client);

}  // namespace zarnovel

#endif  // ZARNOVEL_UI_WINDOW_LAYOUT_H_
