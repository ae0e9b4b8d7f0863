#include "cli/output.h"

#include <unistd.h>

#include <cerrno>

#include "cli/utf8.h"

namespace zarnovel {

Output::Output(int fd) : fd_(fd), line_buffered_(::isatty(fd) == 1) {}

void Output::Append(std::string_view bytes) {
  buffer_ += bytes;
  FlushIfFull();
}

void Output::Append(std::u32string_view text) {
  while (!text.empty()) {
    const auto slice = text.substr(0, kFlushSize);
    AppendUtf8(slice, buffer_);
    text.remove_prefix(slice.size());
    FlushIfFull();
  }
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
