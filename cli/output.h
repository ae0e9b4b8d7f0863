#ifndef ZARNOVEL_CLI_OUTPUT_H_
#define ZARNOVEL_CLI_OUTPUT_H_

#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>

#include "cli/line_reader.h"

namespace zarnovel {

// Buffered output to a file descriptor, written line by line when it is a
// terminal so that typed lines are answered at once.
//
// A failed write is kept as a value: error() holds the errno of the first
// one, and from then on everything handed over is dropped, so that a caller
// can stop at its own pace and report the error once. Nothing here ends the
// process.
//
// Only one thread may use it at a time; error() may be read from any thread.
class Output {
 public:
  // How much is buffered before it is written.
  static constexpr std::size_t kFlushSize = std::size_t{1} << 16;

  // Throws std::bad_alloc when its buffer cannot be had; after that, nothing
  // it does allocates memory.
  explicit Output(int fd);
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  // Appends bytes: converted text, a line break, a byte-order mark. A piece
  // of kFlushSize or more is written at once, after what is buffered, rather
  // than copied.
  void Append(std::string_view bytes);

  // Appends a line's ending; on a terminal, writes the line out.
  void EndLine(LineEnding ending);

  // Writes what is buffered, then `bytes` as they are, unbuffered.
  void Put(std::string_view bytes);

  // Writes what is buffered.
  void Flush();

  // The errno of the first failed write, or 0.
  int error() const { return error_.load(std::memory_order_relaxed); }

 private:
  void FlushIfFull();
  void WriteAll(std::string_view bytes);

  int fd_;
  bool line_buffered_;
  std::string buffer_;
  std::atomic<int> error_ = 0;
};

}  // namespace zarnovel

#endif  // ZARNOVEL_CLI_OUTPUT_H_
