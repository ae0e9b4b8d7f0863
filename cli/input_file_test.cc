/*
 * Checks the names shown for inputs, the errno kept for each kind of input that cannot be read,
 * and that standard input outlives its InputFile.
 */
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

TEST(DisplayNameTest, NamesStandardInputAndQuotesFiles) {
  EXPECT_EQ(DisplayName("-"), "Standardeingabe");
  EXPECT_EQ(DisplayName("zwei Worte"), "'zwei Worte'");
}

TEST(InputFileTest, OpensARegularFileAndSaysWhyOthersCannotBeRead) {
  const std::string dir = ::testing::TempDir() + "input_file_dir";
  ::mkdir(dir.c_str(), 0700);
  // A regular file also serves as a false directory below: a path through it gives ENOTDIR, not
  // ENOENT.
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
      // One byte more than "ja\n" needs, so a longer file would not pass as 3.
      char got[4] = {};
      EXPECT_EQ(::read(input.fd(), got, sizeof got), 3) << c.name;
    }
  }
}

TEST(InputFileTest, StandardInputIsLeftOpen) {
  // With descriptor 0 closed from the start, the last check would fail whatever the destructor
  // did.
  if (::fcntl(STDIN_FILENO, F_GETFD) == -1) GTEST_SKIP() << "no standard input to look at";
  {
    const InputFile input{std::string(kStandardInput)};
    EXPECT_EQ(input.fd(), STDIN_FILENO);
  }
  EXPECT_NE(::fcntl(STDIN_FILENO, F_GETFD), -1) << "standard input was closed";
}

}  // namespace
}  // namespace zarnovel
