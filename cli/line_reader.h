#ifndef ZARNOVEL_CLI_LINE_READER_H_
#define ZARNOVEL_CLI_LINE_READER_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace zarnovel {

// How a line ended in the input: the output ends it the same way.
enum class LineEnding { kNone, kLf, kCrLf, kCr };

// The bytes that end a line so.
constexpr std::string_view EndingBytes(LineEnding ending) {
  switch (ending) {
    case LineEnding::kLf:
      return "\n";
    case LineEnding::kCrLf:
      return "\r\n";
    case LineEnding::kCr:
      return "\r";
    case LineEnding::kNone:
      break;
  }
  return "";
}

// The first LF or CR in `text` from `from` on, or npos.
std::size_t FindLineBreak(std::string_view text, std::size_t from);

// Cuts the first line off `text`, which holds whole lines as read with
// their line breaks (the last line may lack one): sets `line` and `ending`
// and returns the bytes they take. `with_cr` says whether `text` may hold a
// CR at all. REQUIRES: a CR at the end of `text` is a line's whole ending.
// Inline, so that a caller cutting many short lines keeps them in registers.
inline std::size_t CutLine(std::string_view text, bool with_cr, std::string_view& line,
                           LineEnding& ending) {
  const std::size_t at = with_cr ? FindLineBreak(text, 0) : text.find('\n');
  if (at == std::string_view::npos) {
    line = text;
    ending = LineEnding::kNone;
    return text.size();
  }
  ending = text[at] == '\n'                                 ? LineEnding::kLf
           : (at + 1 < text.size() && text[at + 1] == '\n') ? LineEnding::kCrLf
                                                            : LineEnding::kCr;
  line = text.substr(0, at);
  return at + EndingBytes(ending).size();
}

// Reads a file descriptor line by line. A line ends at LF, CRLF or a lone CR;
// the last line may have no ending. Memory grows with the longest line, not
// with the size of the input.
//
// On an input that can keep its reader waiting (a pipe, a terminal, a
// socket), every line is returned as soon as its ending has arrived: a CR
// with nothing behind it yet is returned as a lone CR, and an LF that turns
// out to follow it is announced by TakeLfAfterCr() instead of as a line.
class LineReader {
 public:
  // `before_wait`, if given, is called before every read that may wait for
  // input, so that the caller can write out what it holds first, and after
  // a read that a signal interrupted; when it returns false, the input ends
  // there (Next() returns false, error() 0).
  explicit LineReader(int fd, std::function<bool()> before_wait = {});

  // Reads the next line, without its ending, into `line`, which stays valid
  // until the next call. Returns false at the end of the input or on a read
  // error (then error() is the errno).
  bool Next(std::string_view& line, LineEnding& ending);

  // Reads the whole lines that follow, as read, with their line breaks, into
  // `lines`, which stays valid until the next call: at most `max_lines`,
  // and no more than fit into `max_bytes`, but at least one, however long.
  // Sets `count` to their number and `with_cr` to whether they hold a CR.
  // Cheaper than Next() for many short lines: their breaks are counted many
  // bytes at a time. Returns false as Next() does; the last line of the
  // input may lack its line break. REQUIRES: the input never waits (a
  // regular file); max_lines >= 1.
  bool NextLines(std::uint64_t max_lines, std::size_t max_bytes, std::string_view& lines,
                 std::uint64_t& count, bool& with_cr);

  // The input buffered from the start of the line, or the first of the
  // lines, last returned on: the line, its ending and what follows so far;
  // valid until the next call. Lets a caller look at many lines at once.
  std::string_view Ahead() const { return Buffered().substr(line_offset_ - discarded_); }

  // Takes the whole lines buffered after the line last returned, up to the
  // last LF, with their line breaks, into `lines`, which stays valid until
  // the next call, and sets `with_cr` to whether they hold a CR; reads
  // nothing, so that it never waits. Returns false, taking none, when no LF
  // is buffered: Next() goes on then. Many short lines are cheaper taken so
  // than one by one.
  bool NextBuffered(std::string_view& lines, bool& with_cr);

  int error() const { return error_; }
  // Byte offset, from the start of the input, of the line (or the first of
  // the lines) last returned.
  std::uint64_t line_offset() const { return line_offset_; }

  // Whether an LF has come in, since the last call, that completes the lone
  // CR of the line returned before it to a CRLF. Its bytes belong right after
  // that CR; a line returned meanwhile comes after them.
  bool TakeLfAfterCr() { return std::exchange(lf_after_cr_, false); }

 private:
  // Reads more input behind what is buffered. Returns false at the end.
  bool Fill();
  // Whether a read now could wait for input.
  bool MayWait() const;

  int fd_;
  bool never_waits_ = false;  // a regular file
  std::size_t read_size_;     // what one read asks for
  std::function<bool()> before_wait_;
  std::string_view Buffered() const { return std::string_view(buffer_.data(), size_); }

  std::string buffer_;  // room for input, of which size_ bytes hold some
  std::size_t size_ = 0;
  std::size_t begin_ = 0;        // start of the current line in buffer_
  std::size_t scanned_ = 0;      // bytes after begin_ known to hold no line break
  std::uint64_t discarded_ = 0;  // input bytes dropped from the front of buffer_
  std::uint64_t line_offset_ = 0;
  bool at_end_ = false;
  bool stopped_ = false;      // before_wait_ said no more
  bool cr_returned_ = false;  // the last line ended in a CR with nothing behind it yet
  bool lf_after_cr_ = false;
  int error_ = 0;
};

}  // namespace zarnovel

#endif  // ZARNOVEL_CLI_LINE_READER_H_
