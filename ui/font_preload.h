#ifndef ZARNOVEL_UI_FONT_PRELOAD_H_
#define ZARNOVEL_UI_FONT_PRELOAD_H_

// Reading the system's font configuration (fontconfig's files and caches)
// is a good part of the window's start-up, and only its first text needs
// it; connecting to the display, which QApplication does first, takes as
// long again and needs no fonts. Reading the configuration on a thread of
// its own lets the two overlap.

#include <future>

namespace zarnovel {

// Starts reading the font configuration on a thread of its own; the future
// is ready when it is read. Call it first thing in main, before the
// QApplication is made; wait for the future before the window is made, or
// Qt reads the configuration a second time meanwhile (which is correct, but
// slower).
std::future<void> PreloadFontConfiguration();

}  // namespace zarnovel

#endif  // ZARNOVEL_UI_FONT_PRELOAD_H_
