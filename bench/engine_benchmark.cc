// The engine's hot paths, on German prose, on short lines of German dialogue
// and on Debian's German word list.
// Throughput is reported per byte of UTF-8 and per word.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "bench/german_text.h"
#include "engine/conversion.h"
#include "engine/morpheme_split.h"
#include "engine/nfc.h"
#include "engine/proper_names.h"
#include "engine/shuffle.h"
#include "text/utf8_nfc.h"

namespace zarnovel {
namespace {

const std::vector<std::string>& Words() {
  static const std::vector<std::string> words = [] {
    auto list = LoadWordList();
    if (!list) {
      std::fprintf(stderr, "cannot read %s (package wngerman)\n", GermanWordList);
      std::exit(1);
    }
    return *list;
  }();
  return words;
}

std::u32string Decode(std::string_view utf8) {
  std::u32string out;
  if (DecodeUtf8Nfc(utf8, out)) std::abort();
  return out;
}

struct Corpus {
  std::vector<std::u32string> lines;
  std::vector<std::string> utf8_lines;  // the same lines as read
  std::size_t bytes = 0;
};

// 8 MB of text as the lines that the filter hands the engine.
Corpus MakeCorpus(const std::string& text) {
  Corpus c;
  c.bytes = text.size();
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    c.utf8_lines.push_back(text.substr(start, end - start));
    c.lines.push_back(Decode(c.utf8_lines.back()));
  }
  return c;
}

constexpr std::size_t kCorpusBytes = 8 << 20;

// The text of a benchmark whose argument `arg` is 0 for prose, 1 for short
// lines of dialogue.
const Corpus& TextOf(const benchmark::State& state, int arg = 1) {
  static const Corpus prose = MakeCorpus(GermanProse(Words(), kCorpusBytes));
  static const Corpus dialogue = MakeCorpus(GermanDialogue(Words(), kCorpusBytes));
  return state.range(arg) != 0 ? dialogue : prose;
}

const char* TextLabel(const benchmark::State& state, int arg = 1) {
  return state.range(arg) != 0 ? "dialogue" : "prose";
}

const std::vector<std::u32string>& DecodedWords() {
  static const std::vector<std::u32string> words = [] {
    std::vector<std::u32string> decoded;
    for (const std::string& word : Words()) decoded.push_back(Decode(word));
    return decoded;
  }();
  return words;
}

// The options of a benchmark whose first argument is 1 for the mode with
// exceptions, 0 for the one without; the others as by default.
ConversionOptions OptionsOf(const benchmark::State& state) {
  ConversionOptions options;
  options.mode = state.range(0) != 0 ? ConversionOptions::Mode::kWithExceptions
                                     : ConversionOptions::Mode::kWithoutExceptions;
  return options;
}

std::string Label(const benchmark::State& state, const ConversionOptions& options) {
  return std::string(TextLabel(state)) + (options.mode == ConversionOptions::Mode::kWithExceptions
                                              ? ", mit Ausnahmen"
                                              : ", ohne Ausnahmen");
}

void BM_RunConversion(benchmark::State& state) {
  const Corpus& text = TextOf(state);
  const ConversionOptions options = OptionsOf(state);
  std::uint64_t words = 0;
  for (auto _ : state) {
    const ConversionResult result = RunConversion(text.lines, options, 1);
    words += result.word_count;
    benchmark::DoNotOptimize(result.lines.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.bytes));
  state.counters["words"] =
      benchmark::Counter(static_cast<double>(words), benchmark::Counter::kIsRate);
  state.SetLabel(Label(state, options));
}
BENCHMARK(BM_RunConversion)
    ->ArgsProduct({{1, 0}, {0, 1}})
    ->ArgNames({"exceptions", "dialogue"})
    ->Unit(benchmark::kMillisecond);

// The same text line by line from UTF-8 to UTF-8, as a filter converts it:
// through code points (decoded and normalised, converted, encoded), or on
// the bytes directly.
template <bool kOnBytes>
void BM_ConvertLines(benchmark::State& state) {
  const Corpus& text = TextOf(state);
  const ConversionOptions options = OptionsOf(state);
  std::uint64_t words = 0;
  std::u32string decoded;
  std::u32string converted;
  std::string output;
  for (auto _ : state) {
    ConversionRun run(options, 1);
    for (const std::string& line : text.utf8_lines) {
      if constexpr (kOnBytes) {
        run.ConvertLineUtf8(line, output);
      } else {
        if (DecodeUtf8Nfc(line, decoded)) std::abort();
        run.ConvertLine(decoded, converted);
        output.clear();
        AppendUtf8(converted, output);
      }
      benchmark::DoNotOptimize(output.data());
    }
    words += run.WordCount();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.bytes));
  state.counters["words"] =
      benchmark::Counter(static_cast<double>(words), benchmark::Counter::kIsRate);
  state.SetLabel(Label(state, options));
}
BENCHMARK(BM_ConvertLines<false>)
    ->Name("BM_ConvertLineThroughCodePoints")
    ->ArgsProduct({{1, 0}, {0, 1}})
    ->ArgNames({"exceptions", "dialogue"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertLines<true>)
    ->Name("BM_ConvertLineUtf8")
    ->ArgsProduct({{1, 0}, {0, 1}})
    ->ArgNames({"exceptions", "dialogue"})
    ->Unit(benchmark::kMillisecond);

// The baselines of the same text in the same run: counting its words as
// `wc -w` does, and the naive scrambler's loop (bench/naive_scramble.cc),
// line by line as the engine gets them.
void BM_CountWords(benchmark::State& state) {
  const Corpus& text = TextOf(state, 0);
  std::uint64_t words = 0;
  for (auto _ : state) {
    for (const std::string& line : text.utf8_lines) {
      bool in_word = false;
      for (const char c : line) {
        const bool space = c == ' ' || (c >= '\t' && c <= '\r');
        words += !space && !in_word ? 1 : 0;
        in_word = !space;
      }
    }
  }
  benchmark::DoNotOptimize(words);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.bytes));
  state.SetLabel(TextLabel(state, 0));
}
BENCHMARK(BM_CountWords)->Arg(0)->Arg(1)->ArgName("dialogue")->Unit(benchmark::kMillisecond);

void BM_NaiveScramble(benchmark::State& state) {
  const Corpus& text = TextOf(state, 0);
  std::mt19937_64 random(1);
  std::string output;
  for (auto _ : state) {
    for (const std::string& line : text.utf8_lines) {
      output = line;
      for (std::size_t at = 0; at < output.size();) {
        const std::size_t end = std::min(output.find(' ', at), output.size());
        if (end - at > 3) {
          std::shuffle(output.begin() + static_cast<std::ptrdiff_t>(at + 1),
                       output.begin() + static_cast<std::ptrdiff_t>(end - 1), random);
        }
        at = end + 1;
      }
      benchmark::DoNotOptimize(output.data());
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.bytes));
  state.SetLabel(TextLabel(state, 0));
}
BENCHMARK(BM_NaiveScramble)->Arg(0)->Arg(1)->ArgName("dialogue")->Unit(benchmark::kMillisecond);

void BM_ShuffleInner(benchmark::State& state) {
  const auto length = static_cast<std::size_t>(state.range(0));
  const auto mode = state.range(1) != 0 ? ConversionOptions::Mode::kWithExceptions
                                        : ConversionOptions::Mode::kWithoutExceptions;
  std::u32string inner(length, U'a');
  std::iota(inner.begin(), inner.end(), U'a');
  RandomSource random(1);
  for (auto _ : state) {
    ShuffleInner(inner, mode, random);
    benchmark::DoNotOptimize(inner.data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * length));
}
BENCHMARK(BM_ShuffleInner)
    ->ArgsProduct({{2, 3, 4, 5, 8, 16, 64, 1024}, {1, 0}})
    ->ArgNames({"inner", "exceptions"});

void BM_FindMorphemeSplit(benchmark::State& state) {
  const auto& words = DecodedWords();
  std::size_t sum = 0;
  for (auto _ : state) {
    for (const std::u32string& word : words)
      sum += FindMorphemeSplit(word, ConversionOptions::Language::kGerman);
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * words.size()));
}
BENCHMARK(BM_FindMorphemeSplit)->Unit(benchmark::kMillisecond);

void BM_IsProperName(benchmark::State& state) {
  const auto& words = DecodedWords();
  std::size_t hits = 0;
  for (auto _ : state) {
    for (const std::u32string& word : words) hits += IsProperName(word) ? 1 : 0;
  }
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * words.size()));
}
BENCHMARK(BM_IsProperName)->Unit(benchmark::kMillisecond);

// A storm of combining marks of two classes after one letter, n pairs:
// NFC must take time linear in n (compare the two sizes).
void BM_NormalizeNfcStorm(benchmark::State& state) {
  std::u32string storm = U"Wort a";
  for (std::int64_t i = 0; i < state.range(0); ++i) storm += U"\u0301\u0316";
  storm += U"b Ende";
  for (auto _ : state) {
    std::u32string text = storm;
    NormalizeNfc(text);
    benchmark::DoNotOptimize(text.data());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_NormalizeNfcStorm)
    ->Arg(500'000)
    ->Arg(1'000'000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zarnovel

BENCHMARK_MAIN();
