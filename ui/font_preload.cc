#include "ui/font_preload.h"

#include <fontconfig/fontconfig.h>

namespace zarnovel {

// Qt's font database starts with FcInit() too, which returns at once when
// the configuration is loaded already.
std::future<void> PreloadFontConfiguration() {
  return std::async(std::launch::async, [] { FcInit(); });
}

}  // namespace zarnovel
