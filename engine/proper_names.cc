/*
 * Decides whether a word is one of a fixed list of names, by exact comparison with no change of
 * case. The compiler builds two constants from the list, a hash table of indices and a filter on
 * word lengths, so nothing is set up at run time and lookups only read. A lookup passes a length
 * check, then the filter, then the probe of the table, and only a full comparison can confirm a
 * name. Words of 32-bit characters and words of single bytes run through the same templates and
 * share both constants.
 */
#include "engine/proper_names.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "engine/char_slot.h"
#include "engine/conversion.h"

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

// The names in a hash table with open addressing, keyed by a word's length
// and its first, second and last character: a lookup reads those and
// compares the word with the few names, if any, that share its bucket.
constexpr std::size_t kShortestName =
    std::ranges::min(ProperNames, {}, &std::u32string_view::size).size();
// Sets both the table's size and the shift in BucketOf, so the two can't drift apart.
constexpr std::size_t kTableBits = 10;
constexpr std::size_t kTableSize = std::size_t{1} << kTableBits;  // about four buckets a name
// Marks an empty bucket. It can't clash with an index, since the assertion below keeps the number
// of names under 512.
constexpr std::uint16_t kNoName = UINT16_MAX;
// The first half guarantees empty buckets, without which the probing loops might never end. The
// second lets BucketOf read word[1] of every name, and of every word that passes FindName's length
// check.
static_assert(ProperNames.size() < kTableSize / 2 && kShortestName >= 2);

// REQUIRES: word.size() >= 2.
template <typename Char>
constexpr std::size_t BucketOf(std::basic_string_view<Char> word) {
  // Characters go through CodePoint so that a byte word and a 32-bit word with the same text reach
  // the same bucket.
  std::uint32_t key = CodePoint(word[0]);
  key = key * 31 + CodePoint(word[1]);
  key = key * 31 + CodePoint(word.back());
  key = key * 31 + static_cast<std::uint32_t>(word.size());
  // The product wraps at 32 bits and its top 10 bits are kept, giving 0 to 1023. "Anna" makes the
  // key 2045136 and lands in bucket 568.
  return (key * 2654435761u) >> (32 - kTableBits);  // Fibonacci hashing
}

// Wraps from the last bucket, 1023, to 0.
constexpr std::size_t NextBucket(std::size_t bucket) { return (bucket + 1) % kTableSize; }

constexpr auto kNameTable = [] {
  std::array<std::uint16_t, kTableSize> table{};
  // Zero can't stand for empty, because it is the index of "Anna".
  std::ranges::fill(table, kNoName);
  for (std::size_t i = 0; i < ProperNames.size(); ++i) {
    // "Marcus", "Markus" and "Marius" agree in length and in the three characters hashed, so they
    // start at the same bucket and each later one moves on to the next free bucket.
    std::size_t bucket = BucketOf(ProperNames[i]);
    while (table[bucket] != kNoName) bucket = NextBucket(bucket);
    table[bucket] = static_cast<std::uint16_t>(i);
  }
  return table;
}();

// Has to take in every name: FindName gives up on a word this rejects, so a name left out here
// would not be found even though the table holds it.
constexpr LengthsByFirst kNameLengths = [] {
  LengthsByFirst lengths;
  for (const std::u32string_view name : ProperNames) lengths.Add(name);
  return lengths;
}();

template <typename Char>
bool Equal(std::u32string_view name, std::basic_string_view<Char> word) {
  // Only the word needs converting. Where char is signed, a byte such as 0xF6 is negative and
  // would not equal U+00F6 if compared directly.
  return std::ranges::equal(name, word, {}, {}, [](Char c) { return CodePoint(c); });
}

template <typename Char>
bool FindName(std::basic_string_view<Char> word) {
  // Must come before BucketOf, which reads the first two characters; it also turns away the empty
  // word.
  if (word.size() < kShortestName) return false;
  if (!kNameLengths.MayHold(word)) return false;
  // Follows the same path as the insertion, so reaching an empty bucket proves the word absent.
  // This holds because nothing is removed from the table once it is built.
  for (std::size_t bucket = BucketOf(word); kNameTable[bucket] != kNoName;
       bucket = NextBucket(bucket)) {
    if (Equal(ProperNames[kNameTable[bucket]], word)) return true;
  }
  return false;
}

}  // namespace

bool IsProperName(std::u32string_view word) { return FindName(word); }

bool IsProperName(std::string_view word) { return FindName(word); }

const LengthsByFirst& ProperNameLengths() { return kNameLengths; }

// The span views the constant array itself, in list order, and stays valid for the whole run.
std::span<const std::u32string_view> BuiltInNames() { return ProperNames; }

}  // namespace zarnovel
