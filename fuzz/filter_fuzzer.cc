// Feeds arbitrary bytes to the filter as the content of a file, and checks:
// - valid UTF-8 is converted with exit status 0, one output line for every
//   input line with the same ending, a byte-order mark kept in front, and
//   the output is valid UTF-8;
// - anything else ends with status 1, a message, and only the complete lines
//   before the bad one written;
// - the output is the same on one thread and on two;
// - onto a full device the run ends with status 1 whenever there was
//   something to write, and returns.
//
// The options come from the input's size (DrawOptions; the kept words are
// those of the first line, when it is UTF-8).

#include <fcntl.h>
#include <sys/mman.h>
#include <unicode/utf8.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "cli/filter.h"
#include "fuzz/fuzz_options.h"
#include "text/utf8_nfc.h"

namespace {

void Check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
  }
}

// The byte offset of the first ill-formed sequence, or npos.
std::size_t FirstError(std::string_view bytes) {
  const auto* s = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const auto length = static_cast<std::int64_t>(bytes.size());
  for (std::int64_t i = 0; i < length;) {
    const std::int64_t start = i;
    UChar32 c;
    U8_NEXT(s, i, length, c);
    if (c < 0) return static_cast<std::size_t>(start);
  }
  return std::string_view::npos;
}

// The line-break bytes, in order. The filter keeps every line's own ending
// and no converted text holds a CR or LF, so these must come out as they went
// in (comparing whole endings would not do: a line ending in a lone CR, then
// one that becomes empty and ends in LF, come out as the bytes of a CRLF).
std::string Breaks(std::string_view bytes) {
  std::string breaks;
  for (char c : bytes) {
    if (c == '\r' || c == '\n') breaks += c;
  }
  return breaks;
}

int MakeFile(const char* name) {
  const int fd = memfd_create(name, 0);
  Check(fd >= 0, "memfd_create");
  return fd;
}

std::string ReadAll(int fd) {
  std::string text(static_cast<std::size_t>(lseek(fd, 0, SEEK_END)), '\0');
  Check(pread(fd, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size()), "pread");
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const int input = MakeFile("input");
  static const int output = MakeFile("output");
  static std::FILE* const messages = std::fopen("/dev/null", "w");
  static const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Check(ftruncate(input, 0) == 0 && ftruncate(output, 0) == 0, "ftruncate");
  Check(pwrite(input, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size()),
        "pwrite");
  Check(lseek(output, 0, SEEK_SET) == 0, "lseek");

  zarnovel::FilterOptions options;
  options.seed = size;
  std::u32string first_line;
  if (zarnovel::DecodeUtf8Nfc(bytes.substr(0, bytes.find('\n')), first_line)) first_line.clear();
  options.conversion = zarnovel::DrawOptions(static_cast<std::uint8_t>(size), first_line);
  options.files = {"/proc/self/fd/" + std::to_string(input)};
  const int status = zarnovel::RunFilter(options, {output, messages});
  const std::string out = ReadAll(output);

  options.workers = 2;
  Check(ftruncate(output, 0) == 0 && lseek(output, 0, SEEK_SET) == 0, "ftruncate");
  Check(zarnovel::RunFilter(options, {output, messages}) == status, "same status on two threads");
  Check(ReadAll(output) == out, "same output on two threads");
  Check(zarnovel::RunFilter(options, {full, messages}) == (out.empty() ? status : 1),
        "a full device reported");

  const std::size_t error = FirstError(bytes);
  if (error == std::string_view::npos) {
    Check(status == 0, "valid text converted");
    Check(Breaks(out) == Breaks(bytes), "every line ending kept");
    Check(FirstError(out) == std::string_view::npos, "output is UTF-8");
    if (bytes.starts_with("\xEF\xBB\xBF")) Check(out.starts_with("\xEF\xBB\xBF"), "BOM kept");
  } else {
    Check(status == 1, "invalid text reported");
    const std::size_t line_start = bytes.find_last_of("\r\n", error) + 1;  // 0 without any
    Check(Breaks(out) == Breaks(bytes.substr(0, line_start)),
          "the lines before the bad one, and only they");
  }
  return 0;
}
