#ifndef ZARNOVEL_CLI_OUTPUT_H_
#define ZARNOVEL_CLI_OUTPUT_H_

#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <memory>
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
// Once `stop` is set, writing goes on only as far as the reader reads: a
// write that finds no room for kStopGrace (a reader that stalls) is given
// up, and the output may then end inside a line: cut_short() says so. A
// write already blocked when `stop` is set must be interrupted to notice:
// kWakeSignal, sent to the process, is let through to the thread that
// writes while it writes, and the caller keeps it blocked on every thread
// otherwise, with a handler that does nothing.
//
// Only one thread may use it at a time; error() may be read from any thread.
class Output {
 public:
  static constexpr int kWakeSignal = SIGALRM;
  static constexpr std::chrono::milliseconds kStopGrace{500};

  // How much is buffered before it is written.
  static constexpr std::size_t kFlushSize = std::size_t{1} << 16;
  // The most bytes that go before and after a line's text: a line break and
  // a byte-order mark, and CRLF.
  static constexpr std::size_t kMostAroundText = 8;

  // Throws std::bad_alloc when its buffer cannot be had; after that, nothing
  // it does allocates memory.
  explicit Output(int fd, const std::atomic<bool>* stop = nullptr);
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  // Appends bytes: a line break, a byte-order mark. A piece of kFlushSize or
  // more is written at once, after what is buffered, rather than copied.
  void Append(std::string_view bytes);

  // Appends a line: `prefix` (at most kMostAroundText bytes with the
  // ending), its text and its ending; on a terminal, writes it out. A text
  // of kFlushSize or more is written at once, as Append() does.
  void AppendLine(std::string_view prefix, std::string_view text, LineEnding ending) {
    if (text.size() >= kFlushSize || line_buffered_) return AppendAlone(prefix, text, ending);
    // Less than kFlushSize is buffered between calls: the line fits.
    char* at = buffer_.get() + size_;
    if (!prefix.empty()) {
      std::memcpy(at, prefix.data(), prefix.size());
      at += prefix.size();
    }
    std::memcpy(at, text.data(), text.size());
    at += text.size();
    // Two bytes go in whatever the ending: the room has them.
    const std::string_view end = EndingBytes(ending);
    at[0] = end.empty() ? '\0' : end.front();
    at[1] = end.size() < 2 ? '\0' : end.back();
    at += end.size();
    size_ = static_cast<std::size_t>(at - buffer_.get());
    FlushIfFull();
  }

  // Writes what is buffered, then `bytes` as they are, unbuffered.
  void Put(std::string_view bytes);

  // Writes what is buffered.
  void Flush();

  // The errno of the first failed write, or 0.
  int error() const { return error_.load(std::memory_order_relaxed); }
  // Whether a write blocked after the stop and was given up (error() is
  // then ECANCELED): the last line may be cut.
  bool cut_short() const { return cut_short_; }

 private:
  // Room for less than kFlushSize buffered, and then a piece of less than
  // kFlushSize with what goes around it.
  static constexpr std::size_t kRoom = 2 * kFlushSize + kMostAroundText;

  // AppendLine() piece by piece: for a huge text, and on a terminal.
  void AppendAlone(std::string_view prefix, std::string_view text, LineEnding ending);
  void FlushIfFull() {
    if (size_ >= kFlushSize) Flush();
  }
  void WriteAll(std::string_view bytes);
  // One write(), with kWakeSignal let through while it waits.
  ssize_t WriteOnce(std::string_view bytes) const;
  // After the stop: whether room to write comes within kStopGrace.
  bool WaitForRoom() const;

  int fd_;
  const std::atomic<bool>* stop_;
  bool cut_short_ = false;
  bool line_buffered_;
  std::unique_ptr<char[]> buffer_;  // kRoom bytes, of which size_ are buffered
  std::size_t size_ = 0;
  std::atomic<int> error_ = 0;
};

}  // namespace zarnovel

#endif  // ZARNOVEL_CLI_OUTPUT_H_
