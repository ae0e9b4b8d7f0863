// The reference scrambler that the filter is measured against: splits each
// line at spaces and shuffles the letters between the first and the last
// byte of every word with std::shuffle. Bytes, not characters, and no rules.
#include <algorithm>
#include <cstdio>
#include <random>
#include <string>

int main() {
  std::mt19937_64 random(1);
  std::string line;
  char buffer[1 << 16];
  std::string out;
  std::size_t got;
  std::string word;
  auto flush_word = [&] {
    if (word.size() > 3) std::shuffle(word.begin() + 1, word.end() - 1, random);
    out += word;
    word.clear();
  };
  while ((got = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) {
    for (std::size_t i = 0; i < got; ++i) {
      const char c = buffer[i];
      if (c == ' ' || c == '\n') {
        flush_word();
        out += c;
      } else {
        word += c;
      }
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    out.clear();
  }
  flush_word();
  std::fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}
