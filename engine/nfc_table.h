#ifndef ZARNOVEL_ENGINE_NFC_TABLE_H_
#define ZARNOVEL_ENGINE_NFC_TABLE_H_

#include <string>

namespace zarnovel {

// NFC without ICU, for builds that have no ICU (the web page): the same
// results as IsNfcInert and NormalizeNfc of engine/nfc.h, from tables made
// from ICU at build time (combining classes, full canonical decompositions,
// primary compositions, inert characters; Hangul by arithmetic).

// Whether NFC leaves `c` as it is and never joins it with a neighbour.
// Any value of `c` is allowed; beyond U+10FFFF it is inert.
bool IsNfcInertByTable(char32_t c);

// Puts `text` into NFC: every character decomposed, each run of combining
// marks put into canonical order (by a stable counting sort on the class
// when it is long), then composed, in time linear in the length of the text.
// Text in which no character from U+0300 on is other than inert is returned
// at once. REQUIRES: `text` holds valid code points (no surrogates).
void NormalizeNfcByTable(std::u32string& text);

}  // namespace zarnovel

#endif  // ZARNOVEL_ENGINE_NFC_TABLE_H_
