#ifndef ZARNOVEL_ENGINE_LINE_MASKS_H_
#define ZARNOVEL_ENGINE_LINE_MASKS_H_

#include <bit>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zarnovel {

// The spaces and the ASCII letters of 64 bytes, one bit per byte (bit i for
// byte i): the token loop reads where a token ends, and whether it is made
// of ASCII letters alone, from these instead of testing every byte. The
// ASCII letters are A to Z and a to z, and with `digits_are_letters` 0 to 9
// too; every byte from 0x80 on is no ASCII letter.
struct BlockMasks {
  std::uint64_t spaces = 0;
  std::uint64_t non_letters = 0;  // every byte that is not an ASCII letter, spaces too
};

inline constexpr std::size_t kBlockBytes = 64;

// One byte at a time: the rule itself, and the path of targets without SSE2.
inline BlockMasks ClassifyBlockScalar(const char* block, bool digits_are_letters) {
  BlockMasks masks;
  for (std::size_t i = 0; i < kBlockBytes; ++i) {
    const auto byte = static_cast<unsigned char>(block[i]);
    const bool letter = static_cast<unsigned char>((byte | 0x20) - 'a') < 26 ||
                        (digits_are_letters && static_cast<unsigned char>(byte - '0') < 10);
    masks.spaces |= std::uint64_t{byte == ' '} << i;
    masks.non_letters |= std::uint64_t{!letter} << i;
  }
  return masks;
}

// The same, 16 bytes at a time where the target has SSE2.
inline BlockMasks ClassifyBlock(const char* block, bool digits_are_letters) {
#if defined(__SSE2__)
  // A byte is in [low, low + count) when byte - low + 0x80, as a signed
  // byte, is below -0x80 + count: SSE2 compares signed bytes only.
  const auto in_range = [](__m128i bytes, char low, char count) {
    const __m128i shifted = _mm_add_epi8(bytes, _mm_set1_epi8(static_cast<char>(0x80 - low)));
    return _mm_cmplt_epi8(shifted, _mm_set1_epi8(static_cast<char>(-0x80 + count)));
  };
  constexpr std::size_t kLane = 16;
  BlockMasks masks;
  std::uint64_t letters = 0;
  for (std::size_t lane = 0; lane < kBlockBytes; lane += kLane) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + lane));
    __m128i letter = in_range(_mm_or_si128(bytes, _mm_set1_epi8(0x20)), 'a', 26);
    if (digits_are_letters) letter = _mm_or_si128(letter, in_range(bytes, '0', 10));
    const __m128i space = _mm_cmpeq_epi8(bytes, _mm_set1_epi8(' '));
    masks.spaces |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(space))} << lane;
    letters |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(letter))} << lane;
  }
  masks.non_letters = ~letters;
  return masks;
#else
  return ClassifyBlockScalar(block, digits_are_letters);
#endif
}

// The searches of a line, over its masks made one block at a time when a
// search first reaches it: the room taken does not grow with the line.
class LineMasks {
 public:
  // Starts on the line at `line`. REQUIRES: kBlockBytes spaces follow it,
  // so that every search ends at its end at the latest; the positions
  // searched from never decrease; no byte at or after a position searched
  // from changes while the line is searched.
  LineMasks(const char* line, bool digits_are_letters)
      : line_(line), digits_are_letters_(digits_are_letters) {}

  // The first position from `from` on that holds a space.
  std::size_t NextSpace(std::size_t from) { return Next(&BlockMasks::spaces, from); }

  // The first position from `from` on that holds no ASCII letter.
  std::size_t NextNonLetter(std::size_t from) { return Next(&BlockMasks::non_letters, from); }

 private:
  // Inlined into the token loop, where most searches end in the block at
  // hand; the others go on out of line.
  [[gnu::always_inline]] std::size_t Next(std::uint64_t BlockMasks::*mask, std::size_t from) {
    const std::size_t block = from / kBlockBytes;
    const std::uint64_t bits = Block(block).*mask >> (from % kBlockBytes);
    if (bits != 0) return from + static_cast<std::size_t>(std::countr_zero(bits));
    return NextFromBlock(mask, block + 1);
  }

  [[gnu::noinline]] std::size_t NextFromBlock(std::uint64_t BlockMasks::*mask, std::size_t block) {
    std::uint64_t bits;
    while ((bits = Block(block).*mask) == 0) ++block;
    return block * kBlockBytes + static_cast<std::size_t>(std::countr_zero(bits));
  }

  [[gnu::always_inline]] const BlockMasks& Block(std::size_t block) {
    if (block != block_) {
      masks_ = ClassifyBlock(line_ + block * kBlockBytes, digits_are_letters_);
      block_ = block;
    }
    return masks_;
  }

  static constexpr std::size_t kNoBlock = ~std::size_t{0};

  const char* line_;
  bool digits_are_letters_;
  std::size_t block_ = kNoBlock;  // the block whose masks are at hand
  BlockMasks masks_;
};

}  // namespace zarnovel

#endif  // ZARNOVEL_ENGINE_LINE_MASKS_H_
