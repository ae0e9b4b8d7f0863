// Writes reproducible German-like text to standard output:
//   make-german-text [--dialog] MEGABYTES [SEED]
// prose by default, short lines of dialogue with --dialog.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "bench/german_text.h"

int main(int argc, char* argv[]) {
  const bool dialogue = argc > 1 && std::string_view(argv[1]) == "--dialog";
  if (dialogue) {
    --argc;
    ++argv;
  }
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: make-german-text [--dialog] MEGABYTES [SEED]\n");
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
    constexpr std::size_t kPiece = (1 << 20) - 100;
    const std::uint64_t piece_seed = seed * 1000003 + i;
    const std::string piece = dialogue ? zarnovel::GermanDialogue(*words, kPiece, piece_seed)
                                       : zarnovel::GermanProse(*words, kPiece, piece_seed);
    if (std::fwrite(piece.data(), 1, piece.size(), stdout) != piece.size()) return 1;
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}
