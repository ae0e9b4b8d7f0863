#include "ui/window_layout.h"

#include <algorithm>

namespace zarnovel {
namespace {

constexpr int kFrameLeft = 8;
constexpr int kFrameWidth = 880;
constexpr int kFrameHeight = 250;
constexpr int kAreaMargin = 3;

// A control whose centre stays at the share of the frames' width where it is
// at the designed size, when the frames are wider. When they are narrower it
// stays where it is designed, clear of the labels and the space beside the
// modes on its left, and gives up width at its right rather than pass the
// frames' right edge.
QRect KeepShare(QRect designed, int frame_width) {
  if (frame_width < kFrameWidth) {
    const int right = std::min(designed.right(), kFrameLeft + frame_width - 1);
    return QRect(designed.topLeft(), QPoint(right, designed.bottom()));
  }
  const int designed_centre = designed.x() + designed.width() / 2 - kFrameLeft;
  const int centre = kFrameLeft + designed_centre * frame_width / kFrameWidth;
  return QRect(centre - designed.width() / 2, designed.y(), designed.width(), designed.height());
}

}  // namespace

WindowLayout LayOutWindow(QSize client) {
  const int wider = client.width() - kDesignedSize.width();
  const int taller = client.height() - kDesignedSize.height();
  const int input_taller = taller / 2;
  const int frame_width = kFrameWidth + wider;

  WindowLayout layout;
  layout.command_bar = QRect(0, 0, client.width(), 32);
  layout.input_label = QPoint(64, 34);
  layout.input_frame = QRect(kFrameLeft, 64, frame_width, kFrameHeight + input_taller);
  layout.input_area = QRect(kAreaMargin, kAreaMargin, frame_width - 2 * kAreaMargin,
                            layout.input_frame.height() - 2 * kAreaMargin - 1);
  layout.konvert_button =
      KeepShare(QRect(312, 328, 201, 33), frame_width).translated(0, input_taller);
  layout.output_label = QPoint(64, 344 + input_taller);
  layout.output_frame =
      QRect(kFrameLeft, 376 + input_taller, frame_width, kFrameHeight + taller - input_taller);
  layout.output_area = QRect(kAreaMargin, kAreaMargin, frame_width - 2 * kAreaMargin,
                             layout.output_frame.height() - 2 * kAreaMargin);
  layout.with_exceptions = QRect(12, 628 + taller, 109, 17);
  layout.without_exceptions = QRect(12, 644 + taller, 109, 19);
  layout.settings_space = QRect(125, 628 + taller, 295, 35);
  layout.status_line = KeepShare(QRect(424, 640, 393, 13), frame_width).translated(0, taller);
  if (frame_width < kFrameWidth) {
    // Too narrow for a long count on one row: room for two, beside the modes.
    layout.status_line.setTop(layout.settings_space.top());
    layout.status_line.setBottom(layout.settings_space.bottom());
  }
  layout.status_bar = QRect(0, client.height() - 19, client.width(), 19);
  return layout;
}

}  // namespace zarnovel
