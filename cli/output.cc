#include "cli/output.h"

#include <poll.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

namespace zarnovel {

// The buffer never grows, so that writing a line never runs out of memory
// half way.
Output::Output(int fd, const std::atomic<bool>* stop)
    : fd_(fd),
      stop_(stop),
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
    const bool stopping = stop_ != nullptr && stop_->load(std::memory_order_relaxed);
    if (stopping && !WaitForRoom()) {
      cut_short_ = true;
      error_.store(ECANCELED, std::memory_order_relaxed);
      return;
    }
    // After the stop, no more than a pipe takes at once when it has room,
    // so that the write does not wait again.
    const ssize_t put = WriteOnce(stopping ? bytes.substr(0, PIPE_BUF) : bytes);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) {
      error_.store(errno, std::memory_order_relaxed);
      return;
    }
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
}

ssize_t Output::WriteOnce(std::string_view bytes) const {
  if (stop_ == nullptr) return ::write(fd_, bytes.data(), bytes.size());
  sigset_t wake;
  sigemptyset(&wake);
  sigaddset(&wake, kWakeSignal);
  ::pthread_sigmask(SIG_UNBLOCK, &wake, nullptr);
  const ssize_t put = ::write(fd_, bytes.data(), bytes.size());
  const int error = errno;
  ::pthread_sigmask(SIG_BLOCK, &wake, nullptr);
  errno = error;
  return put;
}

bool Output::WaitForRoom() const {
  using std::chrono::steady_clock;
  const auto until = steady_clock::now() + kStopGrace;
  for (;;) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - steady_clock::now());
    pollfd room{.fd = fd_, .events = POLLOUT, .revents = 0};
    const int ready = ::poll(&room, 1, static_cast<int>(std::max<long>(left.count(), 0)));
    if (ready > 0) return true;  // room, or an error that the write reports
    if (ready == 0 || errno != EINTR) return ready != 0;
  }
}

}  // namespace zarnovel
