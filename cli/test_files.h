#ifndef ZARNOVEL_CLI_TEST_FILES_H_
#define ZARNOVEL_CLI_TEST_FILES_H_

// Scratch files for the tests that run zarnovel-cli as a process.

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

namespace zarnovel::testing {

// Tests run in parallel processes, so every path names its process.
inline std::string TempPath(const std::string& name) {
  return ::testing::TempDir() + "cli_" + std::to_string(::getpid()) + "_" + name;
}

inline std::string WriteFile(const std::string& name, const std::string& content) {
  const std::string path = TempPath(name);
  std::ofstream(path, std::ios::binary) << content;
  return path;
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace zarnovel::testing

#endif  // ZARNOVEL_CLI_TEST_FILES_H_
