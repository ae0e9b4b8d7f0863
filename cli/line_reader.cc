#include "cli/line_reader.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace zarnovel {

namespace {

constexpr std::size_t kChunk = 1 << 16;
constexpr std::size_t kSmallestChunk = 1 << 12;

// The first LF or CR in `text` from `from` on, or npos: two searches by
// memchr, which scans many bytes at a time, the second only up to the LF.
std::size_t FindLineBreak(std::string_view text, std::size_t from) {
  const char* const begin = text.data() + from;
  const char* const end = text.data() + text.size();
  const auto* lf =
      static_cast<const char*>(std::memchr(begin, '\n', static_cast<std::size_t>(end - begin)));
  const char* const stop = lf != nullptr ? lf : end;
  const auto* cr =
      static_cast<const char*>(std::memchr(begin, '\r', static_cast<std::size_t>(stop - begin)));
  const char* const found = cr != nullptr ? cr : lf;
  return found == nullptr ? std::string_view::npos : static_cast<std::size_t>(found - text.data());
}

}  // namespace

std::string_view EndingBytes(LineEnding ending) {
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

LineReader::LineReader(int fd, std::function<bool()> before_wait)
    : fd_(fd), before_wait_(std::move(before_wait)) {
  struct stat info {};
  never_waits_ = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  // A regular file smaller than a chunk is read whole into room of its own
  // size; anything else a chunk at a time.
  read_size_ = never_waits_ && info.st_size >= 0
                   ? std::clamp(static_cast<std::size_t>(info.st_size) + 1, kSmallestChunk, kChunk)
                   : kChunk;
}

bool LineReader::MayWait() const {
  if (never_waits_) return false;
  pollfd ready{.fd = fd_, .events = POLLIN, .revents = 0};
  return ::poll(&ready, 1, 0) != 1;  // a failed poll counts as waiting
}

bool LineReader::Fill() {
  if (at_end_ || stopped_) return false;
  if (before_wait_ && MayWait() && !before_wait_()) {
    stopped_ = true;
    return false;
  }
  if (begin_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, size_ - begin_);
    size_ -= begin_;
    discarded_ += begin_;
    begin_ = 0;
  }
  // The room grows with the longest line, and is filled with zeros only
  // when it does, not before every read (the string's own capacity grows
  // by doubling; pages it has not written to yet take no memory).
  if (buffer_.size() < size_ + read_size_) buffer_.resize(size_ + read_size_);
  ssize_t got;
  while ((got = ::read(fd_, buffer_.data() + size_, read_size_)) < 0 && errno == EINTR) {
    if (before_wait_ && !before_wait_()) {  // the signal may have asked to stop
      stopped_ = true;
      return false;
    }
  }
  size_ += static_cast<std::size_t>(got > 0 ? got : 0);
  if (got <= 0) {
    at_end_ = true;
    if (got < 0) error_ = errno;
    return false;
  }
  return true;
}

bool LineReader::Next(std::string_view& line, LineEnding& ending) {
  if (cr_returned_) {
    cr_returned_ = false;
    if (begin_ == size_) Fill();
    if (begin_ < size_ && buffer_[begin_] == '\n') {
      ++begin_;
      lf_after_cr_ = true;
    }
  }
  for (;;) {
    if (error_ != 0 || stopped_) return false;
    const std::string_view rest = Buffered().substr(begin_);
    const std::size_t at = FindLineBreak(rest, scanned_);
    if (at != std::string_view::npos) {
      // A CR at the end of the buffer may be the start of CRLF: look ahead,
      // unless that means waiting.
      if (rest[at] == '\r' && at + 1 == rest.size() && !at_end_) {
        if (MayWait()) {
          cr_returned_ = true;
        } else {
          scanned_ = at;
          Fill();
          continue;
        }
      }
      ending = rest[at] == '\n'                                 ? LineEnding::kLf
               : (at + 1 < rest.size() && rest[at + 1] == '\n') ? LineEnding::kCrLf
                                                                : LineEnding::kCr;
      line = rest.substr(0, at);
      line_offset_ = discarded_ + begin_;
      begin_ += at + EndingBytes(ending).size();
      scanned_ = 0;
      return true;
    }
    scanned_ = rest.size();
    if (Fill()) continue;
    if (error_ != 0 || stopped_ || begin_ == size_) return false;
    // The last line of the input, without a line break.
    line = Buffered().substr(begin_);
    line_offset_ = discarded_ + begin_;
    ending = LineEnding::kNone;
    begin_ = size_;
    scanned_ = 0;
    return true;
  }
}

}  // namespace zarnovel
