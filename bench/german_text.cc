/*
 * Generates seeded German-like text as benchmark input. One Dice supplies the draws of a whole
 * text, so an added, dropped or reordered draw changes what follows it. Prose grows from words to
 * sentences to wrapped paragraphs, dialogue from utterances to one-line patterns. Both append
 * whole units until the byte target is reached, so a text usually overshoots it. LoadWordList
 * provides the list that both draw from.
 */
#include "bench/german_text.h"

#include <array>
#include <fstream>
#include <random>
#include <string_view>

namespace zarnovel {
namespace {

// The most frequent words of German prose, which make up about half of it.
constexpr std::array<std::string_view, 48> CommonWords = {
    "der",   "die", "und",   "in",     "den",   "von",  "zu",    "das",  "mit",   "sich",
    "des",   "auf", "für",   "ist",    "im",    "dem",  "nicht", "ein",  "eine",  "als",
    "auch",  "es",  "an",    "werden", "aus",   "er",   "hat",   "dass", "sie",   "nach",
    "wird",  "bei", "einer", "um",     "am",    "sind", "noch",  "wie",  "einem", "über",
    "einen", "so",  "zum",   "war",    "haben", "nur",  "oder",  "aber"};

// Passed by reference throughout: a copy would repeat draws instead of advancing the shared
// sequence.
class Dice {
 public:
  explicit Dice(std::uint64_t seed) : engine_(seed) {}
  // Plain modulo: std::mt19937_64 is specified exactly, so the text is the
  // same with every standard library; the bias is far too small to matter.
  std::size_t Below(std::size_t n) { return static_cast<std::size_t>(engine_() % n); }
  // Below(100) gives 0 to 99, so Chance(3) holds for 0, 1 and 2.
  bool Chance(unsigned percent) { return Below(100) < percent; }

 private:
  std::mt19937_64 engine_;
};

void Capitalise(std::string& word) {
  // Only ASCII letters change: "über" starts with a UTF-8 lead byte outside this range and stays
  // lower case.
  if (!word.empty() && word[0] >= 'a' && word[0] <= 'z') word[0] = static_cast<char>(word[0] - 32);
}

std::string Word(const std::vector<std::string>& words, Dice& dice) {
  // 3 % of words are numbers, half of them 1900 to 2029 and half 0 to 999. The rest splits evenly
  // between common words and the list, whose size is a divisor below and so must not be zero.
  if (dice.Chance(3))
    return std::to_string(dice.Chance(50) ? 1900 + dice.Below(130) : dice.Below(1000));
  if (dice.Chance(50)) return std::string(CommonWords[dice.Below(CommonWords.size())]);
  return words[dice.Below(words.size())];
}

std::string Sentence(const std::vector<std::string>& words, Dice& dice) {
  const std::size_t length = 3 + dice.Below(22);
  std::string sentence;
  for (std::size_t i = 0; i < length; ++i) {
    std::string word = Word(words, dice);
    if (i == 0) Capitalise(word);
    if (dice.Chance(2)) {
      const bool quoted = dice.Chance(50);
      word.insert(word.begin(), quoted ? '"' : '(');
      word += quoted ? '"' : ')';
    }
    if (!sentence.empty()) sentence += ' ';
    sentence += word;
    // Placed after any closing quote or bracket, and not after the last word, where the end mark
    // follows.
    if (i + 1 < length && dice.Chance(8)) sentence += dice.Chance(85) ? "," : ":";
  }
  const std::size_t end = dice.Below(100);
  // One draw decides: 0 to 84 gives a full stop, 85 to 92 a question mark, 93 to 99 an exclamation
  // mark.
  sentence += end < 85 ? "." : end < 93 ? "?" : "!";
  return sentence;
}

// A number as dialogue has them: a year, a time, a price, a percentage, a
// count.
std::string Number(Dice& dice) {
  // Pads minutes and cents, so 5 becomes "05"; hours and whole euros stay unpadded.
  const auto two_digits = [&](std::size_t n) {
    const std::string digits = std::to_string(n);
    return digits.size() == 1 ? "0" + digits : digits;
  };
  switch (dice.Below(5)) {
    case 0:
      return std::to_string(1900 + dice.Below(130));
    case 1:
      return std::to_string(dice.Below(24)) + ":" + two_digits(dice.Below(60)) + " Uhr";
    case 2:
      return std::to_string(1 + dice.Below(200)) + "," + two_digits(dice.Below(100)) + " €";
    case 3:
      return std::to_string(dice.Below(101)) + " %";
    default:
      return std::to_string(2 + dice.Below(50));
  }
}

// A few words, without a full stop: what a speaker says.
std::string Utterance(const std::vector<std::string>& words, Dice& dice) {
  const std::size_t length = 1 + dice.Below(6);
  std::string utterance;
  for (std::size_t i = 0; i < length; ++i) {
    // Word can return a number too, so about 11 % of the words here are numbers.
    std::string word = dice.Chance(8) ? Number(dice) : Word(words, dice);
    if (i == 0) Capitalise(word);
    if (!utterance.empty()) utterance += ' ';
    utterance += word;
    if (i + 1 < length && dice.Chance(10)) utterance += ',';
  }
  return utterance;
}

constexpr std::array<std::string_view, 8> Speakers = {
    "sagte sie",         "sagte er",     "fragte Anna",    "rief Paul",
    "meinte die Mutter", "flüsterte er", "antwortete sie", "sagte Herr Müller"};
constexpr std::array<std::string_view, 4> Names = {"Anna", "Paul", "Die Mutter", "Herr Müller"};

}  // namespace

std::optional<std::vector<std::string>> LoadWordList(const std::string& path) {
  std::ifstream file(path);
  if (!file) return std::nullopt;
  std::vector<std::string> words;
  for (std::string line; std::getline(file, line);) {
    if (!line.empty()) words.push_back(line);
  }
  // A file without words counts as unreadable, so a returned list always meets the generators'
  // precondition.
  if (words.empty()) return std::nullopt;
  return words;
}

std::string GermanProse(const std::vector<std::string>& words, std::size_t bytes,
                        std::uint64_t seed) {
  constexpr std::size_t kLineWidth = 72;
  Dice dice(seed);
  std::string text;
  text.reserve(bytes + 2 * kLineWidth);
  // Counts bytes, so an umlaut takes two of the 72.
  std::size_t line_length = 0;
  while (text.size() < bytes) {
    const std::size_t sentences = 2 + dice.Below(8);
    for (std::size_t s = 0; s < sentences; ++s) {
      const std::string sentence = Sentence(words, dice);
      std::string_view rest = sentence;
      while (!rest.empty()) {
        const std::size_t space = rest.find(' ');
        const std::string_view word = rest.substr(0, space);
        rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
        // The 1 is the joining space: at length 68 a word of 3 bytes still fits, one of 4 breaks
        // the line. A word longer than the width gets a line to itself, without an empty line
        // before it.
        if (line_length > 0 && line_length + 1 + word.size() > kLineWidth) {
          text += '\n';
          line_length = 0;
        } else if (line_length > 0) {
          text += ' ';
          ++line_length;
        }
        text += word;
        line_length += word.size();
      }
    }
    text += "\n\n";
    line_length = 0;
  }
  return text;
}

std::string GermanDialogue(const std::vector<std::string>& words, std::size_t bytes,
                           std::uint64_t seed) {
  Dice dice(seed);
  std::string text;
  text.reserve(bytes + 256);
  while (text.size() < bytes) {
    const std::string said = Utterance(words, dice);
    const std::size_t end = dice.Below(100);
    // The comma marks a plain statement. It stays a comma before a speaker tag, outside the
    // closing quote, while "?" and "!" go inside; patterns that end with the speech turn it into a
    // full stop.
    const std::string_view mark = end < 50 ? "," : end < 75 ? "?" : "!";
    // Speech with a tag takes two of the six values, a third of the lines. The default pattern
    // drops the utterance already drawn and draws its own.
    switch (dice.Below(6)) {
      case 0:
      case 1:  // „Wir kommen um 8:15 Uhr“, sagte sie.
        text += "„" + said + (mark == "," ? "“, " : std::string(mark) + "“, ");
        text += Speakers[dice.Below(Speakers.size())];
        text += '.';
        break;
      case 2:  // „Ja!“
        text += "„" + said + (mark == "," ? "." : std::string(mark)) + "“";
        break;
      case 3:  // – Ja, gleich.
        text += "– " + said + (mark == "," ? "." : std::string(mark));
        break;
      case 4:  // Anna: Ja?
        text += std::string(Names[dice.Below(Names.size())]) + ": " + said +
                (mark == "," ? "." : std::string(mark));
        break;
      default:  // Er wartete (bis 1987).
        text += Utterance(words, dice) + " (" + Number(dice) + ").";
        break;
    }
    text += dice.Chance(10) ? "\n\n" : "\n";
  }
  return text;
}

}  // namespace zarnovel
