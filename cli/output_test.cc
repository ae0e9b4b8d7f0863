/*
 * Checks which bytes Output passes to its descriptor, in what order and when, and what it keeps
 * after a failed write. Expected text is compared with what Contents() reads back from a memfd, so
 * a test can look at the descriptor while the Output still holds text. Failures come from
 * descriptors on which a write is bound to fail, and a pseudo-terminal shows that lines there do
 * not wait for a flush.
 */
#include "cli/output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>

#include "cli/test_support.h"

namespace zarnovel {
namespace {

using testing::Contents;

TEST(OutputTest, WritesBytesTextAndEndingsInOrder) {
  // More than three buffers long and, by the 7 extra bytes, no multiple of kFlushSize, so a
  // remainder lost at the end would show.
  const std::string huge(3 * Output::kFlushSize + 7, 'x');
  const struct {
    const char* name;
    std::function<void(Output&)> write;
    std::string expected;
  } cases[] = {
      {"nothing", [](Output&) {}, ""},
      {"text and endings",
       [](Output& out) {
         out.AppendLine("\xEF\xBB\xBF",
                        "Gr\xC3\xBC\xC3\x9F"
                        "e \xF0\x9F\x98\x80",
                        LineEnding::kCrLf);
         // The CR of this line and the LF of the empty one after it come out as "\r\n": endings
         // are written as given, with nothing between them.
         out.AppendLine("", "ja", LineEnding::kCr);
         out.AppendLine("", "", LineEnding::kLf);
         out.AppendLine("", "zuletzt", LineEnding::kNone);
       },
       "\xEF\xBB\xBFGr\xC3\xBC\xC3\x9F"
       "e \xF0\x9F\x98\x80\r\nja\r\nzuletzt"},
      {"buffered text before unbuffered bytes",
       [](Output& out) {
         out.Append("erst");
         // The buffered "erst" has to go out ahead of these bytes, or the order would be lost.
         out.Put("dann");
         out.Append("zuletzt");
       },
       "erstdannzuletzt"},
      {"a text larger than the buffer, after a buffered one",
       [&](Output& out) {
         out.Append("vorher ");
         out.AppendLine("\n", huge, LineEnding::kLf);
       },
       "vorher \n" + huge + "\n"},
  };
  for (const auto& c : cases) {
    const int fd = ::memfd_create("output", MFD_CLOEXEC);
    ASSERT_GE(fd, 0);
    {
      Output out(fd);
      c.write(out);
      out.Flush();
      EXPECT_EQ(out.error(), 0) << c.name;
    }
    EXPECT_EQ(Contents(fd), c.expected) << c.name;
    ::close(fd);
  }
}

TEST(OutputTest, HoldsSmallTextsUntilFlushedOrFull) {
  const int fd = ::memfd_create("output", MFD_CLOEXEC);
  ASSERT_GE(fd, 0);
  Output out(fd);
  out.AppendLine("", "kurz", LineEnding::kLf);
  EXPECT_EQ(Contents(fd), "") << "a short line stays in the buffer";
  out.Append(std::string(Output::kFlushSize, 'x'));
  // The 5 are "kurz" and its LF, 4 + 1 bytes held from before, which go out along with the
  // kFlushSize new ones.
  EXPECT_EQ(Contents(fd).size(), Output::kFlushSize + 5) << "a full buffer goes out";
  ::close(fd);
}

// The first failed write is kept, everything after it is dropped, and
// nothing ends the process; each row opens the descriptor it writes to.
TEST(OutputTest, KeepsTheFirstWriteErrorAndDropsTheRest) {
  ::signal(SIGPIPE, SIG_IGN);
  const struct {
    const char* name;
    std::function<int()> open;
    int error;
  } cases[] = {
      {"a full device", [] { return ::open("/dev/full", O_WRONLY | O_CLOEXEC); }, ENOSPC},
      {"no descriptor", [] { return -1; }, EBADF},
      {"a pipe without a reader",
       [] {
         int fds[2];
         if (::pipe2(fds, O_CLOEXEC) != 0) return -1;
         ::close(fds[0]);
         // With the read end closed, a write gives EPIPE; SIGPIPE is ignored above, since its
         // default action would end the test process.
         return fds[1];
       },
       EPIPE},
  };
  for (const auto& c : cases) {
    const int fd = c.open();
    Output out(fd);
    out.AppendLine("", "Das Gehirn", LineEnding::kLf);
    EXPECT_EQ(out.error(), 0) << c.name << ": nothing written yet";
    out.Flush();
    EXPECT_EQ(out.error(), c.error) << c.name;
    out.Append(std::string(2 * Output::kFlushSize, 'x'));
    out.Put("mehr");
    out.Flush();
    EXPECT_EQ(out.error(), c.error) << c.name << ": the first error stays";
    if (fd >= 0) ::close(fd);
  }
}

TEST(OutputTest, OnATerminalEachLineGoesOutAtOnce) {
  const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(terminal, 0);
  ASSERT_EQ(::grantpt(terminal), 0);
  ASSERT_EQ(::unlockpt(terminal), 0);
  const int fd = ::open(::ptsname(terminal), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  termios mode{};
  ASSERT_EQ(::tcgetattr(fd, &mode), 0);
  ::cfmakeraw(&mode);  // the bytes as written, without LF becoming CRLF
  ASSERT_EQ(::tcsetattr(fd, TCSANOW, &mode), 0);

  Output out(fd);
  out.AppendLine("", "ja", LineEnding::kLf);
  // No Flush() comes before this. The wait is bounded at 10 seconds, so a line still held fails
  // the test instead of blocking read().
  pollfd ready{.fd = terminal, .events = POLLIN, .revents = 0};
  ASSERT_EQ(::poll(&ready, 1, 10'000), 1) << "the line did not arrive";
  // Zeroed, so that the 3 bytes read are followed by a terminator for std::string(got).
  char got[8] = {};
  EXPECT_EQ(::read(terminal, got, sizeof got), 3);
  EXPECT_EQ(std::string(got), "ja\n");
  ::close(fd);
  ::close(terminal);
}

}  // namespace
}  // namespace zarnovel
