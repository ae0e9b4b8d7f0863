#ifndef ZARNOVEL_CLI_FILTER_H_
#define ZARNOVEL_CLI_FILTER_H_

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace zarnovel {

struct FilterOptions {
  bool with_exceptions = true;
  std::optional<std::uint64_t> seed;
  bool statistics = false;
  std::vector<std::string> files;  // empty, or "-": standard input
};

// Where the filter writes: the scrambled text, and its messages.
struct FilterStreams {
  int output = STDOUT_FILENO;
  std::FILE* messages = stderr;
};

// Scrambles the files, in order, as one conversion run, writing one output
// line per input line to standard output with the line's own ending.
// Problems are reported in German on standard error. Returns the exit status:
// 0, or 1 when a file could not be read (the others are still converted) or
// held invalid UTF-8 (the run stops there; earlier lines stay written).
int RunFilter(const FilterOptions& options, const FilterStreams& streams = {});

}  // namespace zarnovel

#endif  // ZARNOVEL_CLI_FILTER_H_
