#ifndef ZARNOVEL_CLI_LINE_READER_H_
#define ZARNOVEL_CLI_LINE_READER_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zarnovel {

// How a line ended in the input: the output ends it the same way.
enum class LineEnding { kNone, kLf, kCrLf, kCr };

std::string_view EndingBytes(LineEnding ending);

// Reads a file descriptor line by line. A line ends at LF, CRLF or a lone CR;
// the last line may have no ending. Memory grows with the longest line, not
// with the size of the input.
class LineReader {
 public:
  explicit LineReader(int fd) : fd_(fd) {}

  // Reads the next line, without its ending, into `line`, which stays valid
  // until the next call. Returns false at the end of the input or on a read
  // error (then error() is the errno).
  bool Next(std::string_view& line, LineEnding& ending);

  int error() const { return error_; }
  // Byte offset, from the start of the input, of the line last returned.
  std::uint64_t line_offset() const { return line_offset_; }

 private:
  // Reads more input behind what is buffered. Returns false at the end.
  bool Fill();

  int fd_;
  std::string buffer_;
  std::size_t begin_ = 0;        // start of the current line in buffer_
  std::size_t scanned_ = 0;      // bytes after begin_ known to hold no line break
  std::uint64_t discarded_ = 0;  // input bytes dropped from the front of buffer_
  std::uint64_t line_offset_ = 0;
  bool at_end_ = false;
  int error_ = 0;
};

}  // namespace zarnovel

#endif  // ZARNOVEL_CLI_LINE_READER_H_
