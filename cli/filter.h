#ifndef ZARNOVEL_CLI_FILTER_H_
#define ZARNOVEL_CLI_FILTER_H_

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "engine/conversion.h"

namespace zarnovel {

struct FilterOptions {
  ConversionOptions conversion;
  std::optional<std::uint64_t> seed;  // none: taken from the clock
  bool statistics = false;
  // Threads that convert when every input is a regular file; with 1, or
  // with a pipe or a terminal among the inputs, the calling thread converts
  // line by line. The output is the same for every value.
  unsigned workers = 1;
  // Read in order; "-" is standard input. None: nothing is read (the caller
  // decides what no file means).
  std::vector<std::string> files;
};

// Where the filter writes: the scrambled text to `output`, its messages and
// the statistics line to `messages`. "-" always reads standard input.
struct FilterStreams {
  int output = STDOUT_FILENO;
  std::FILE* messages = stderr;
};

// Scrambles the files, in order, as one conversion run, writing one output
// line per input line with the line's own ending. Before every read that may
// wait (a pipe, a terminal), what is converted so far is written out, so that
// a line is answered as soon as it is complete. Problems are reported in
// German, once each, on `messages`. Returns the exit status: 0, or 1 when
//  - a file could not be opened or read (the others are still converted);
//  - a file held invalid UTF-8, or a line did not fit into memory (the run
//    stops there; the lines before it are written);
//  - writing failed (the run stops; a closed pipe is not reported).
// Every thread it starts has ended when it returns.
int RunFilter(const FilterOptions& options, const FilterStreams& streams = {});

}  // namespace zarnovel

#endif  // ZARNOVEL_CLI_FILTER_H_
