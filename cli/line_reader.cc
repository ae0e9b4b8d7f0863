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

// Line breaks are counted in pieces of this size, eight bytes at a time;
// the piece in which the last line wanted ends is then searched in pieces
// of kFindPiece, and only the last of these line by line.
constexpr std::size_t kCountPiece = 1 << 12;
constexpr std::size_t kFindPiece = 1 << 8;

// Where the last LF of `text` is. REQUIRES: `text` holds one.
std::size_t LastLf(std::string_view text) {
  return static_cast<std::size_t>(
      static_cast<const char*>(::memrchr(text.data(), '\n', text.size())) - text.data());
}

// The number of LF bytes in `text`: each word of eight bytes has its LF
// bytes turned into zero bytes, which are marked by a 1 in their byte
// exactly (no carry crosses a byte); the marks are added up byte by byte,
// for up to 255 words, and then across the bytes.
std::uint64_t CountLf(std::string_view text) {
  constexpr std::uint64_t kLf = 0x0A0A0A0A0A0A0A0A;
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7F;
  constexpr std::uint64_t kEvenBytes = 0x00FF00FF00FF00FF;
  constexpr std::size_t kWordsPerSum = 255;
  std::uint64_t count = 0;
  std::size_t at = 0;
  while (at + 8 <= text.size()) {
    const std::size_t words = std::min((text.size() - at) / 8, kWordsPerSum);
    std::uint64_t sums = 0;  // eight counts, one a byte
    for (const std::size_t end = at + 8 * words; at < end; at += 8) {
      std::uint64_t word;
      std::memcpy(&word, text.data() + at, 8);
      word ^= kLf;
      sums += ~(((word & kLow7) + kLow7) | word | kLow7) >> 7;
    }
    // Four counts of 16 bits, then their sum in the top 16.
    const std::uint64_t pairs = (sums & kEvenBytes) + ((sums >> 8) & kEvenBytes);
    count += (pairs * 0x0001000100010001) >> 48;
  }
  for (; at < text.size(); ++at) count += text[at] == '\n' ? 1 : 0;
  return count;
}

}  // namespace

std::size_t FindLineBreak(std::string_view text, std::size_t from) {
  // Two searches by memchr, which scans many bytes at a time, the second
  // only up to the LF.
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

bool LineReader::NextBuffered(std::string_view& lines, bool& with_cr) {
  // After a lone CR nothing is buffered: the LF that may follow is Next()'s.
  if (error_ != 0 || stopped_) return false;
  const std::string_view rest = Buffered().substr(begin_);
  const void* const lf = ::memrchr(rest.data(), '\n', rest.size());
  if (lf == nullptr) return false;
  lines = rest.substr(0, static_cast<std::size_t>(static_cast<const char*>(lf) - rest.data()) + 1);
  with_cr = std::memchr(lines.data(), '\r', lines.size()) != nullptr;
  line_offset_ = discarded_ + begin_;
  begin_ += lines.size();
  scanned_ = 0;
  return true;
}

bool LineReader::NextLines(std::uint64_t max_lines, std::size_t max_bytes, std::string_view& lines,
                           std::uint64_t& count, bool& with_cr) {
  count = 0;
  with_cr = false;
  if (error_ != 0 || stopped_) return false;
  const std::string_view rest = Buffered().substr(begin_);
  const std::string_view room = rest.substr(0, max_bytes);
  std::size_t end = 0;  // after the last line break taken
  bool full = false;    // a line beyond `room`, or one not complete yet, comes next
  for (std::size_t at = 0; at < room.size() && count < max_lines && !full;) {
    const std::string_view piece = room.substr(at, kCountPiece);
    const bool piece_with_cr = std::memchr(piece.data(), '\r', piece.size()) != nullptr;
    if (!piece_with_cr) {
      const std::uint64_t breaks = CountLf(piece);
      if (count + breaks <= max_lines) {
        count += breaks;
        if (breaks > 0) end = at + LastLf(piece) + 1;
        at += piece.size();
        continue;
      }
      // The last line wanted ends in this piece: on to the smaller piece
      // where it does.
      for (std::string_view small; at < room.size(); at += small.size()) {
        small = room.substr(at, kFindPiece);
        const std::uint64_t small_breaks = CountLf(small);
        if (count + small_breaks > max_lines) break;
        count += small_breaks;
        if (small_breaks > 0) end = at + LastLf(small) + 1;
      }
      if (count == max_lines) break;
    }
    // Line by line through this piece: it holds a CR, or the last line wanted.
    const std::string_view upto = room.substr(0, at + (piece_with_cr ? piece.size() : kFindPiece));
    std::size_t next = at;
    while (count < max_lines) {
      const std::size_t found = FindLineBreak(upto, next);
      if (found == std::string_view::npos) break;
      std::size_t after = found + 1;
      if (rest[found] == '\r') {
        with_cr = true;
        // Whether an LF follows is known only when a byte follows.
        if (found + 1 == rest.size() && !at_end_) {
          full = true;
          break;
        }
        if (found + 1 < rest.size() && rest[found + 1] == '\n') ++after;
        if (after > room.size()) {
          full = true;
          break;
        }
      }
      ++count;
      end = next = after;
    }
    at = std::max(std::min(upto.size(), room.size()), next);
  }
  if (count == 0) {
    // No whole line within reach: the next one, read as long as it is.
    LineEnding ending;
    std::string_view line;
    if (!Next(line, ending)) return false;
    lines = std::string_view(line.data(), line.size() + EndingBytes(ending).size());
    count = 1;
    with_cr = ending == LineEnding::kCrLf || ending == LineEnding::kCr;
    return true;
  }
  lines = rest.substr(0, end);
  line_offset_ = discarded_ + begin_;
  begin_ += end;
  scanned_ = 0;
  return true;
}

}  // namespace zarnovel
