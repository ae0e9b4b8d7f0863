#ifndef ZARNOVEL_CLI_FILTER_H_
#define ZARNOVEL_CLI_FILTER_H_

#include <unistd.h>

#include <atomic>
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
  // Set, from a signal handler, when the run is to stop: the output then
  // ends after the last whole line read, and nothing more is read; a write
  // that blocks then is given up (see Output), and only then may the output
  // end inside a line, which a message says.
  const std::atomic<bool>* stop = nullptr;
};

// Scrambles the files, in order, as one conversion run, writing one output
// line per input line with the line's own ending. Before every read that may
// wait (a pipe, a terminal), what is converted so far is written out, so that
// a line is answered as soon as it is complete. Problems are reported in
// German, once each, on `messages`. Returns the exit status: 0, or 1 when
//  - a file could not be opened or read, or is the regular file that the
//    output goes to and holds bytes to read (the others are still
//    converted);
//  - a file held invalid UTF-8, or a line did not fit into memory even on
//    this thread alone (the run stops there; exactly the lines before it are
//    written, and the message names it);
//  - writing failed (the run stops; a closed pipe is not reported);
//  - the statistics asked for could not be written.
// Where memory runs short for the workers, the run goes on with fewer, down
// to this thread alone, with the same output. When `stop` is set, the run
// ends at a line's end; the status then does not matter.
// Every thread it starts has ended when it returns.
int RunFilter(const FilterOptions& options, const FilterStreams& streams = {});

}  // namespace zarnovel

#endif  // ZARNOVEL_CLI_FILTER_H_
