// Writes reproducible German-like prose to standard output:
//   make-german-text MEGABYTES [SEED]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/german_text.h"

int main(int argc, char* argv[]) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: make-german-text MEGABYTES [SEED]\n");
    return 2;
  }
  const auto words = zarnovel::LoadWordList();
  if (!words) {
    std::fprintf(stderr, "make-german-text: cannot read %s (package wngerman)\n",
                 zarnovel::GermanWordList);
    return 1;
  }
  const std::size_t megabytes = std::strtoull(argv[1], nullptr, 10);
  const std::uint64_t seed = argc == 3 ? std::strtoull(argv[2], nullptr, 10) : 1;
  // In pieces of 1 MB, so that even large texts need little memory.
  for (std::size_t i = 0; i < megabytes; ++i) {
    const std::string piece = zarnovel::GermanProse(*words, (1 << 20) - 100, seed * 1000003 + i);
    if (std::fwrite(piece.data(), 1, piece.size(), stdout) != piece.size()) return 1;
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}
