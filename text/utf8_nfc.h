#ifndef ZARNOVEL_TEXT_UTF8_NFC_H_
#define ZARNOVEL_TEXT_UTF8_NFC_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/nfc.h"
#include "engine/utf8.h"

namespace zarnovel {

// Decodes UTF-8 into code points in NFC, so that a decomposed "ö" becomes the
// one letter "ö". Replaces the contents of `out`. On an ill-formed sequence
// (overlong forms, surrogates and truncated sequences included) returns the
// byte offset in `bytes` where it begins, and `out` is unspecified.
// Text of any length is accepted, in time linear in its length; it is
// normalised by NormalizeNfc in pieces of about `piece` code points.
std::optional<std::size_t> DecodeUtf8Nfc(std::string_view bytes, std::u32string& out,
                                         std::size_t piece = kNfcPiece);

// Decodes the UTF-16 of a text area into code points in NFC, as
// DecodeUtf8Nfc does for UTF-8; a lone surrogate, which a text area may
// hold, becomes U+FFFD. Replaces the contents of `out`; linear time.
void DecodeUtf16Nfc(std::u16string_view text, std::u32string& out);

// A line of UTF-8 checked and put into NFC for the engine's byte path.
class Utf8NfcLine {
 public:
  // Checks `bytes`: returns the byte offset where an ill-formed sequence
  // begins, as DecodeUtf8Nfc does, or nullopt, and then text() views the
  // line in NFC: `bytes` themselves when every code point from U+0300 on is
  // one that NFC leaves alone whatever its neighbours (such text is NFC as
  // it is, and most text is such), otherwise the line normalised and
  // encoded again, held here until the next call.
  std::optional<std::size_t> Take(std::string_view bytes);
  std::string_view text() const { return text_; }

 private:
  std::u32string code_points_;
  std::string normalized_;
  std::string_view text_;
};

}  // namespace zarnovel

#endif  // ZARNOVEL_TEXT_UTF8_NFC_H_
