#ifndef ZARNOVEL_ENGINE_NFC_H_
#define ZARNOVEL_ENGINE_NFC_H_

#include <cstddef>
#include <string>

namespace zarnovel {

// Code points handed to ICU at a time by NormalizeNfc.
inline constexpr std::size_t kNfcPiece = std::size_t{1} << 16;

// Below U+0300 every character is its own NFC and composes with nothing
// before it.
inline constexpr char32_t kFirstComposingCandidate = 0x300;

// Whether NFC leaves `c` as it is and never joins it with a neighbour
// (ICU's "inert"), as with the typographic quotes, dashes and the euro sign.
bool IsNfcInert(char32_t c);

// Whether a text holding `c` may change under NFC: text in which no
// character does is NFC as it is. False below U+0300 and for inert
// characters.
inline bool MayNeedNfc(char32_t c) { return c >= kFirstComposingCandidate && !IsNfcInert(c); }

// Puts `text` into Unicode's normalisation form C (canonical composition),
// so that a decomposed "ö" becomes the one letter "ö": exactly ICU's result,
// in time linear in the length of the text whatever it holds.
// ICU puts a run of combining marks into canonical order by insertion, which
// takes quadratic time on a long run of marks of mixed classes; a long run
// is therefore decomposed and ordered here first, by a stable counting sort
// on the combining class, and ICU only composes it.
// ICU sees the text in pieces of at least `piece` code points, each ending
// where NFC starts afresh, so that the result is the same as for the whole.
// Text in which no character MayNeedNfc is returned at once.
// REQUIRES: `text` holds valid code points (no surrogates); piece > 0.
void NormalizeNfc(std::u32string& text, std::size_t piece = kNfcPiece);

}  // namespace zarnovel

#endif  // ZARNOVEL_ENGINE_NFC_H_
