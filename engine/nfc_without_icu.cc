// engine/nfc.h for builds without ICU (the web page): the same results, from
// the tables of engine/nfc_table.h. The whole text is one piece, for nothing
// here counts in 32 bits.

#include "engine/nfc.h"
#include "engine/nfc_table.h"

namespace zarnovel {

bool IsNfcInert(char32_t c) { return IsNfcInertByTable(c); }

void NormalizeNfc(std::u32string& text, std::size_t) { NormalizeNfcByTable(text); }

}  // namespace zarnovel
