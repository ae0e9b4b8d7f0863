#ifndef ZARNOVEL_TEXT_UTF8_NFC_H_
#define ZARNOVEL_TEXT_UTF8_NFC_H_

#include <cstddef>
#include <cstdint>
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

// The length of the longest prefix of `bytes` made of whole, well-formed
// UTF-8 sequences of code points that NFC leaves alone whatever their
// neighbours (those below U+0300 and ICU's inert ones): a line that lies
// within it is valid UTF-8 in NFC as it is. It ends before an ill-formed
// sequence, before such a code point as may need normalising, or before a
// sequence cut off by the end of `bytes`. Checks a text of many lines at once
// at a few instructions per byte; only a line that reaches beyond the prefix
// needs Utf8NfcLine.
std::size_t Utf8NfcPrefix(std::string_view bytes);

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

// The lines of one text, taken in order as Utf8NfcLine takes a line, but
// checked many at a time: the text after a line is checked along with it,
// as far as it is at hand, and a line found within what was checked needs
// no check of its own.
class Utf8NfcLines {
 public:
  // As Utf8NfcLine::Take(bytes), for the line that begins `offset` bytes
  // into the text; `ahead` views the text from the line's start on, as far
  // as it is at hand (at least the line). Returns kWellFormed instead of
  // nullopt, which costs a line no more than a comparison when it was
  // checked before. REQUIRES: each line begins after the one before it, and
  // a byte of the text is the same in every `ahead` that holds it;
  // Restart() before the lines of another text.
  static constexpr std::size_t kWellFormed = std::string_view::npos;
  std::size_t Take(std::string_view bytes, std::uint64_t offset, std::string_view ahead) {
    if (offset + bytes.size() > checked_until_) return CheckAndTake(bytes, offset, ahead);
    text_ = bytes;
    return kWellFormed;
  }
  std::string_view text() const { return text_; }

  // Forgets what was checked: the next line begins another text.
  void Restart() { checked_until_ = 0; }

 private:
  // How far beyond a line the text is checked with it: far enough for
  // many short lines at once, near enough to be still in the cache when
  // they are converted.
  static constexpr std::size_t kCheckAhead = std::size_t{1} << 14;

  // Take() for a line that reaches beyond what was checked.
  std::size_t CheckAndTake(std::string_view bytes, std::uint64_t offset, std::string_view ahead);

  Utf8NfcLine line_;
  std::uint64_t checked_until_ = 0;  // the text is in NFC as it is up to here
  std::string_view text_;
};

}  // namespace zarnovel

#endif  // ZARNOVEL_TEXT_UTF8_NFC_H_
