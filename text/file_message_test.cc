/*
 * Checks both functions of text/file_message.h against literal results. The first test runs
 * ErrorText over a list of errno values and then compares a few fixed texts; the second runs
 * QuotedName over a table in which bare, empty, single-quoted, double-quoted and pieced-together
 * forms all occur.
 */
#include "text/file_message.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace zarnovel {
namespace {

TEST(ErrorTextTest, EveryErrorOfOpenReadFstatAndWriteHasAGermanText) {
  // The values their manual pages list, and what network file systems add.
  const int documented[] = {EACCES,     EAGAIN,   EBADF,  EBUSY,        EDESTADDRREQ, EDQUOT,
                            EEXIST,     EFAULT,   EFBIG,  EINTR,        EINVAL,       EIO,
                            EISDIR,     ELOOP,    EMFILE, ENAMETOOLONG, ENFILE,       ENODEV,
                            ENOENT,     ENOMEM,   ENOSPC, ENOTDIR,      ENXIO,        EOPNOTSUPP,
                            EOVERFLOW,  EPERM,    EPIPE,  EROFS,        ETXTBSY,      EWOULDBLOCK,
                            ECONNRESET, ENOTCONN, ESTALE, ETIMEDOUT};
  // EWOULDBLOCK has no entry of its own in kErrorTexts; it passes because Linux gives it the value
  // of EAGAIN.
  for (const int error : documented) {
    const std::string text = ErrorText(error);
    EXPECT_FALSE(text.starts_with("Systemfehler")) << std::strerror(error);
    // Tells a German text from the system's, which is English in the C locale that a program
    // starts in.
    EXPECT_NE(text, std::strerror(error));
  }
  EXPECT_EQ(ErrorText(ENOENT), "Datei nicht gefunden");
  EXPECT_EQ(ErrorText(EBADF), "ungültiger Dateideskriptor");
  EXPECT_EQ(ErrorText(ENOSPC), "kein Platz mehr auf dem Gerät");
  // Not in the table, so it shows the fallback with its number.
  EXPECT_EQ(ErrorText(4242), "Systemfehler Nr. 4242");
}

TEST(QuotedNameTest, QuotesAsTheShellNeedsAndEscapesControlCharacters) {
  const struct {
    std::string name, quoted;
  } cases[] = {
      {"datei.txt", "datei.txt"},
      {"ordner/K\xC3\xB6ln-2.txt", "ordner/K\xC3\xB6ln-2.txt"},  // printable UTF-8 stays
      {"a~b#c", "a~b#c"},
      {"", "''"},
      {"zwei Worte", "'zwei Worte'"},
      {"~/x", "'~/x'"},
      {"#x", "'#x'"},
      {"x*", "'x*'"},
      {"it's", "\"it's\""},
      {"it's $x", "'it'\\''s $x'"},
      {"a\nzarnovel-cli: b", "'a'$'\\n''zarnovel-cli: b'"},  // no forged message line
      {"\tb", "''$'\\t''b'"},
      {"a\033[31m", "'a'$'\\033''[31m'"},
      {"\xFF.txt", "''$'\\377''.txt'"},  // not UTF-8
      {"a\r\n", "'a'$'\\r\\n'"},
  };
  for (const auto& c : cases) EXPECT_EQ(QuotedName(c.name), c.quoted) << c.name;
}

}  // namespace
}  // namespace zarnovel
