#include "cli/output.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace zarnovel {

// The buffer never grows, so that writing a line never runs out of memory
// half way.
Output::Output(int fd)
    : fd_(fd),
      line_buffered_(::isatty(fd) == 1),
      buffer_(std::make_unique_for_overwrite<char[]>(kRoom)) {}

void Output::Append(std::string_view bytes) {
  if (bytes.size() >= kFlushSize) {
    Put(bytes);  // a huge line is not copied into the buffer
    return;
  }
  std::ranges::copy(bytes, buffer_.get() + size_);
  size_ += bytes.size();
  FlushIfFull();
}

void Output::AppendAlone(std::string_view prefix, std::string_view text, LineEnding ending) {
  Append(prefix);
  Append(text);
  Append(EndingBytes(ending));
  if (line_buffered_) Flush();
}

void Output::Put(std::string_view bytes) {
  Flush();
  WriteAll(bytes);
}

void Output::Flush() {
  WriteAll(std::string_view(buffer_.get(), size_));
  size_ = 0;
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
