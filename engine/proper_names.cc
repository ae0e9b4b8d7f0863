#include "engine/proper_names.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "engine/char_slot.h"

namespace zarnovel {

namespace {

// Given names, religious figures, places, a company and planets that are
// never scrambled. Some entries are deliberately spelled as they are
// ("Grbriele", "Marieie", "Alah", "Buddah"): only these forms are names.
constexpr std::array<std::u32string_view, 268> ProperNames = {
    U"Anna",
    U"Alexandra",
    U"Annelies",
    U"Anna-Lena",
    U"Annalena",
    U"Alina",
    U"Anika",
    U"Antonia",
    U"Amelie",
    U"Angelina",
    U"Alyssa",
    U"Aylin",
    U"Aleyna",
    U"Alicia",
    U"Carina",
    U"Carmen",
    U"Celina",
    U"Celine",
    U"Chiara",
    U"Clara",
    U"Conny",
    U"Corinna",
    U"Corina",
    U"Cornelia",
    U"Daniele",
    U"Daniela",
    U"Deborah",
    U"Denise",
    U"Julia",
    U"Emilie",
    U"Emily",
    U"Emma",
    U"Emmi",
    U"Fenja",
    U"Finja",
    U"Franziska",
    U"Gabi",
    U"Grbriele",
    U"Gerda",
    U"Gudrun",
    U"Hannelore",
    U"Hanni",
    U"Helena",
    U"Hellena",
    U"Helene",
    U"Hilde",
    U"Hildegard",
    U"Heidi",
    U"Haike",
    U"Heike",
    U"Heide",
    U"Heidemarie",
    U"Herda",
    U"Isolde",
    U"Isabella",
    U"Irmgard",
    U"Jana",
    U"Janina",
    U"Jannis",
    U"Jasmin",
    U"Jasmina",
    U"Jedida",
    U"Jennifer",
    U"Jolina",
    U"Johanna",
    U"Josefine",
    U"Josephine-Marie",
    U"Josephine",
    U"Karina",
    U"Katrin",
    U"Kathrin",
    U"Katja",
    U"Karmen",
    U"Katarina",
    U"Katharina",
    U"Kerstin",
    U"Kimberly",
    U"Kjell",
    U"Kira",
    U"Klara",
    U"Kornelia",
    U"Lina",
    U"Laura",
    U"Lena",
    U"Leonie",
    U"Lisa",
    U"Laura Marie",
    U"Merle",
    U"Michelle",
    U"Martha",
    U"Michaela",
    U"Maike",
    U"Milena",
    U"Melina",
    U"Nadin",
    U"Nadja",
    U"Melissa",
    U"Nina",
    U"Neele",
    U"Marieie",
    U"Paula",
    U"Pauline",
    U"Rahel",
    U"Rebecca",
    U"Rebekka",
    U"Ronja",
    U"Rosemarie",
    U"Rosmarie",
    U"Renate",
    U"Sarah",
    U"Sophie",
    U"Sophia",
    U"Sonja",
    U"Stefanie",
    U"Stephanie",
    U"Vanessa",
    U"Vivien",
    U"Alexander",
    U"Aaron",
    U"Alexandros",
    U"Anton",
    U"Bernd",
    U"Benedikt",
    U"Benjamin",
    U"Christian",
    U"Colin",
    U"Dennis",
    U"Daniel",
    U"David",
    U"Dominik",
    U"Emil",
    U"Eric",
    U"Erik",
    U"Edwin",
    U"Erwin",
    U"Fabian",
    U"Fabio",
    U"Felix",
    U"Finn",
    U"Florian",
    U"Fynn",
    U"Frederik",
    U"Brodmir",
    U"Gerd",
    U"Gert",
    U"Georg",
    U"Gerhard",
    U"Günter",
    U"Günther",
    U"Gustav",
    U"Hermes",
    U"Hans",
    U"Hannes",
    U"Henri",
    U"Helmut",
    U"Henry",
    U"Harry",
    U"Hendrik",
    U"Henrik",
    U"Jack",
    U"Jakob",
    U"Jacob",
    U"Jannes",
    U"Jesper",
    U"Jonas",
    U"Julian",
    U"Jannick",
    U"Jannik",
    U"Jason",
    U"Johann",
    U"Johannes",
    U"Jonathan",
    U"Joshua",
    U"Josua",
    U"Justin",
    U"Justus",
    U"Kevin",
    U"Kilian",
    U"Lennard",
    U"Lennart",
    U"Ludwig",
    U"Leonard",
    U"Luca",
    U"Leon",
    U"Lucas",
    U"Lukas",
    U"Lasse",
    U"Louis",
    U"Luis",
    U"Linus",
    U"Marc",
    U"Marcus",
    U"Mark",
    U"Markus",
    U"Marius",
    U"Mario",
    U"Marlon",
    U"Malte",
    U"Marcel",
    U"Maximilian",
    U"Marvin",
    U"Moritz",
    U"Moses",
    U"Nick",
    U"Niclas",
    U"Nils",
    U"Niklas",
    U"Nicolas",
    U"Nikolas",
    U"Niko",
    U"Nico",
    U"Oliver",
    U"Otto",
    U"Peter",
    U"Petrus",
    U"Philip",
    U"Philipp",
    U"Philippe",
    U"Patrick",
    U"Paul",
    U"Paulus",
    U"Pascal",
    U"Robin",
    U"Simon",
    U"Timo",
    U"Tino",
    U"Tobias",
    U"Torben",
    U"Torsten",
    U"Vincent",
    U"Thomas",
    U"Lorwin",
    U"Stephan",
    U"Stanislaw",
    U"Wolfgang",
    U"Walter",
    U"Viktor",
    U"Victor",
    U"Yannick",
    U"Jesus",
    U"Jesu",
    U"Christus",
    U"Gabriel",
    U"Jehova",
    U"Jehovah",
    U"Jahwe",
    U"Alah",
    U"Buddah",
    U"Mohamed",
    U"Orbelkamp",
    U"Jerusalem",
    U"Hamburg",
    U"Berlin",
    U"Dresden",
    U"Köln",
    U"Pirna",
    U"Sachsen",
    U"Alpen",
    U"Siemens",
    U"Gizeh",
    U"Giseh",
    U"Elbe",
    U"Uranus",
    U"Saturn",
    U"Mars",
    U"Jupiter",
    U"Venus",
    U"Quennigar",
};

constexpr auto kSortedNames = [] {
  auto names = ProperNames;
  std::ranges::sort(names);
  return names;
}();

// Sorted names that share a first character stand together. For each first
// character below U+0100 (and one slot for all others, which sort last) the
// range of names that begin with it, so that most words, lowercase ones
// above all, are answered by one lookup.
struct NameRange {
  std::uint16_t begin = 0;
  std::uint16_t end = 0;
  std::uint64_t lengths = 0;  // bit min(length, 63) for each name of the range
};
constexpr std::uint64_t LengthBit(std::size_t length) {
  return std::uint64_t{1} << std::min<std::size_t>(length, 63);
}
static_assert(kSortedNames.size() <= UINT16_MAX);

constexpr auto kRangeByFirst = [] {
  std::array<NameRange, kSlots> ranges{};
  for (std::size_t i = 0; i < kSortedNames.size(); ++i) {
    NameRange& range = ranges[Slot(kSortedNames[i].front())];
    if (range.begin == range.end) range.begin = static_cast<std::uint16_t>(i);
    range.end = static_cast<std::uint16_t>(i + 1);
    range.lengths |= LengthBit(kSortedNames[i].size());
  }
  return ranges;
}();

// Orders names and words by code point, whatever their character type.
struct ByCodePoint {
  template <typename A, typename B>
  bool operator()(const A& a, const B& b) const {
    return std::ranges::lexicographical_compare(
        a, b, [](auto x, auto y) { return CodePoint(x) < CodePoint(y); });
  }
};

template <typename Char>
bool FindName(std::basic_string_view<Char> word) {
  if (word.empty()) return false;
  const NameRange& range = kRangeByFirst[Slot(word.front())];
  if ((range.lengths & LengthBit(word.size())) == 0) return false;
  return std::binary_search(kSortedNames.begin() + range.begin, kSortedNames.begin() + range.end,
                            word, ByCodePoint{});
}

}  // namespace

bool IsProperName(std::u32string_view word) { return FindName(word); }

bool IsProperName(std::string_view word) { return FindName(word); }

}  // namespace zarnovel
