#ifndef ZARNOVEL_ENGINE_UTF8_H_
#define ZARNOVEL_ENGINE_UTF8_H_

#include <string>
#include <string_view>

namespace zarnovel {

// Appends the UTF-8 form of `text` to `out`. It makes room for the worst case
// first, four bytes a character, so hand it a huge text in slices.
// REQUIRES: valid code points.
void AppendUtf8(std::u32string_view text, std::string& out);

}  // namespace zarnovel

#endif  // ZARNOVEL_ENGINE_UTF8_H_
