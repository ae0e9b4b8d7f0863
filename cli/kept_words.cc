#include "cli/kept_words.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>

#include "cli/input_file.h"
#include "text/file_message.h"
#include "text/kept_word_list.h"
#include "text/text_bytes.h"

namespace zarnovel {

namespace {

constexpr std::string_view kBlanks = " \t\r\v\f";

std::string_view Trim(std::string_view text) {
  const std::size_t begin = text.find_first_not_of(kBlanks);
  if (begin == std::string_view::npos) return {};
  return text.substr(begin, text.find_last_not_of(kBlanks) - begin + 1);
}

// Reads all of `fd`, or returns the errno of the read that failed.
int ReadAll(int fd, std::string& text) {
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) return 0;
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    text.append(buffer, static_cast<std::size_t>(n));
  }
}

}  // namespace

std::optional<std::string> AddKeptWords(std::string_view list, std::vector<std::u32string>& words) {
  const std::size_t before = words.size();
  if (AddKeptWordList(list, words)) return "ungültiges UTF-8 in den Wörtern zum Behalten";
  if (words.size() == before) return "kein Wort zum Behalten in „" + std::string(list) + "“";
  return std::nullopt;
}

std::optional<std::string> AddKeptWordsFromFile(const std::string& file,
                                                std::vector<std::u32string>& words) {
  const std::string name = DisplayName(file);
  const InputFile input(file);
  std::string text;
  if (const int error = input.error() != 0 ? input.error() : ReadAll(input.fd(), text)) {
    return name + ": " + ErrorText(error);
  }
  std::size_t at = text.starts_with(kUtf8Mark) ? kUtf8Mark.size() : 0;
  for (std::size_t number = 1; at < text.size(); ++number) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    const std::string_view line = std::string_view(text).substr(at, end - at);
    const std::string_view word = Trim(line);
    const std::string where = name + ": Zeile " + std::to_string(number);
    if (!word.empty() && !word.starts_with('#')) {
      // Read as a list on the command line is, so that „Leipzig.“ keeps
      // Leipzig here too; but one word a line.
      std::vector<std::u32string> found;
      if (const auto bad = AddKeptWordList(word, found)) {
        const std::size_t offset = at + static_cast<std::size_t>(word.data() - line.data()) + *bad;
        return name + ": " + BadUtf8Message(number, offset) + " " +
               ConversionHint(WideEncoding::kNone);
      }
      if (found.size() > 1) return where + ": mehr als ein Wort, erlaubt ist eines je Zeile";
      if (found.empty()) return where + ": kein Wort zum Behalten";
      words.push_back(std::move(found.front()));
    }
    at = end + 1;
  }
  return std::nullopt;
}

}  // namespace zarnovel
