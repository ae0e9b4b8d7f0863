#include "cli/output.h"

#include <unistd.h>

#include <cerrno>

namespace zarnovel {

Output::Output(int fd) : fd_(fd), line_buffered_(::isatty(fd) == 1) {
  // The buffer holds less than kFlushSize between calls, and a piece of
  // less than that is added to it: it never grows, so that writing a line
  // never runs out of memory half way.
  buffer_.reserve(2 * kFlushSize);
}

void Output::Append(std::string_view bytes) {
  if (bytes.size() >= kFlushSize) {
    Put(bytes);  // a huge line is not copied into the buffer
    return;
  }
  buffer_ += bytes;
  FlushIfFull();
}

void Output::EndLine(LineEnding ending) {
  buffer_ += EndingBytes(ending);
  if (line_buffered_) {
    Flush();
  } else {
    FlushIfFull();
  }
}

void Output::Put(std::string_view bytes) {
  Flush();
  WriteAll(bytes);
}

void Output::Flush() {
  WriteAll(buffer_);
  buffer_.clear();
}

void Output::FlushIfFull() {
  if (buffer_.size() >= kFlushSize) Flush();
}

void Output::WriteAll(std::string_view bytes) {
  while (!bytes.empty() && error() == 0) {
    const ssize_t put = ::write(fd_, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) {
      error_.store(errno, std::memory_order_relaxed);
      return;
    }
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
}

}  // namespace zarnovel
