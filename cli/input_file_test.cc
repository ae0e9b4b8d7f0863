#include "cli/input_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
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
  for (const int error : documented) {
    const std::string text = ErrorText(error);
    EXPECT_FALSE(text.starts_with("Systemfehler")) << std::strerror(error);
    EXPECT_NE(text, std::strerror(error));
  }
  EXPECT_EQ(ErrorText(ENOENT), "Datei nicht gefunden");
  EXPECT_EQ(ErrorText(EBADF), "ungültiger Dateideskriptor");
  EXPECT_EQ(ErrorText(ENOSPC), "kein Platz mehr auf dem Gerät");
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
  EXPECT_EQ(DisplayName("-"), "Standardeingabe");
  EXPECT_EQ(DisplayName("zwei Worte"), "'zwei Worte'");
}

TEST(InputFileTest, OpensARegularFileAndSaysWhyOthersCannotBeRead) {
  const std::string dir = ::testing::TempDir() + "input_file_dir";
  ::mkdir(dir.c_str(), 0700);
  const std::string file = ::testing::TempDir() + "input_file_text";
  std::ofstream(file) << "ja\n";
  const struct {
    std::string name;
    int error;
  } cases[] = {
      {file, 0},
      {dir, EISDIR},
      {dir + "/fehlt", ENOENT},
      {file + "/darunter", ENOTDIR},
  };
  for (const auto& c : cases) {
    const InputFile input(c.name);
    EXPECT_EQ(input.error(), c.error) << c.name;
    if (c.error == 0) {
      char got[4] = {};
      EXPECT_EQ(::read(input.fd(), got, sizeof got), 3) << c.name;
    }
  }
}

TEST(InputFileTest, StandardInputIsLeftOpen) {
  if (::fcntl(STDIN_FILENO, F_GETFD) == -1) GTEST_SKIP() << "no standard input to look at";
  {
    const InputFile input{std::string(kStandardInput)};
    EXPECT_EQ(input.fd(), STDIN_FILENO);
  }
  EXPECT_NE(::fcntl(STDIN_FILENO, F_GETFD), -1) << "standard input was closed";
}

}  // namespace
}  // namespace zarnovel
