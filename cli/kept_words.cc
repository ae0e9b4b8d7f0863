#include "cli/kept_words.h"

#include <unicode/utf8.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>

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

// Where the line from `at` ends: at LF, CR LF or a lone CR, as the lines
// of a text do.
std::size_t LineEnd(std::string_view text, std::size_t at) {
  return std::min(text.find_first_of("\r\n", at), text.size());
}

// Where the line after the one that ends at `end` begins.
std::size_t NextLine(std::string_view text, std::size_t end) {
  return end + (text.substr(end, 2) == "\r\n" ? 2 : 1);
}

// The line (from 1) of the byte at `offset`.
std::size_t LineOf(std::string_view text, std::size_t offset) {
  std::size_t line = 1;
  for (std::size_t end = LineEnd(text, 0); end < offset; end = LineEnd(text, NextLine(text, end))) {
    ++line;
  }
  return line;
}

// The offset of the first byte from `from` on that is NUL or where no
// well-formed UTF-8 sequence begins; a sequence cut off by the end counts
// only when `whole`. Sets `from` to where the checked bytes end.
std::optional<std::size_t> FindNotText(std::string_view text, std::size_t& from, bool whole) {
  const auto* s = reinterpret_cast<const std::uint8_t*>(text.data());
  while (from < text.size()) {
    std::size_t at = from;
    UChar32 c;
    U8_NEXT(s, at, text.size(), c);
    if (c == 0) return from;
    if (c < 0) {
      // The rest of a sequence may be in the next piece read.
      if (!whole && at == text.size() && text.size() - from < U8_MAX_LENGTH) return std::nullopt;
      return from;
    }
    from = at;
  }
  return std::nullopt;
}

// Reads `fd` whole into `text`, checking its bytes as they come: returns the
// problem, in German after the file's name, when the file holds more than
// kLargestKeptWordsFile bytes, a NUL byte or bytes that are not UTF-8,
// without reading further.
std::optional<std::string> ReadChecked(int fd, std::string& text) {
  char buffer[1 << 16];
  std::size_t checked = 0;
  for (bool end = false; !end;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return ErrorText(errno);
    end = n == 0;
    text.append(buffer, static_cast<std::size_t>(n));
    if (text.size() > kLargestKeptWordsFile) {
      return "größer als 1 MB (1.000.000 Bytes); eine Datei mit Wörtern zum Behalten darf "
             "höchstens so groß sein";
    }
    if (const auto bad = FindNotText(text, checked, end)) {
      // A NUL byte is no character of a text, unless in UTF-16.
      const WideEncoding wide = WideEncodingOf(text);
      if (text[*bad] != '\0') {
        return BadUtf8Message(LineOf(text, *bad), *bad) + " " + ConversionHint(wide);
      }
      return "Zeile " + std::to_string(LineOf(text, *bad)) + ", Byte-Offset " +
             std::to_string(*bad) + ": Nullbyte, die Datei ist kein Text" +
             (wide != WideEncoding::kNone ? " " + ConversionHint(wide) : "");
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> AddKeptWords(std::string_view list, std::vector<std::u32string>& words) {
  // The vector may already hold words from earlier calls, so growth is what counts, not emptiness.
  const std::size_t before = words.size();
  if (AddKeptWordList(list, words)) return "ungültiges UTF-8 in den Wörtern zum Behalten";
  if (words.size() == before) return "kein Wort zum Behalten in „" + std::string(list) + "“";
  return std::nullopt;
}

std::optional<std::string> AddKeptWordsFromFile(const std::string& file,
                                                std::vector<std::u32string>& words) {
  const std::string name = DisplayName(file);
  const InputFile input(file);
  if (input.error() != 0) return name + ": " + ErrorText(input.error());
  std::string text;
  if (const auto problem = ReadChecked(input.fd(), text)) return name + ": " + *problem;
  std::size_t at = text.starts_with(kUtf8Mark) ? kUtf8Mark.size() : 0;
  for (std::size_t number = 1; at < text.size(); ++number) {
    const std::size_t end = LineEnd(text, at);
    const std::string_view word = Trim(std::string_view(text).substr(at, end - at));
    const std::string where = name + ": Zeile " + std::to_string(number);
    if (!word.empty() && !word.starts_with('#')) {
      // Read as a list on the command line is, so that „Leipzig.“ keeps
      // Leipzig here too; but one word a line. The bytes are UTF-8.
      std::vector<std::u32string> found;
      AddKeptWordList(word, found);
      if (found.size() > 1) return where + ": mehr als ein Wort, erlaubt ist eines je Zeile";
      if (found.empty()) return where + ": kein Wort zum Behalten";
      words.push_back(std::move(found.front()));
    }
    at = NextLine(text, end);
  }
  return std::nullopt;
}

}  // namespace zarnovel
