#ifndef ZARNOVEL_TEXT_BYTES_TESTING_H_
#define ZARNOVEL_TEXT_BYTES_TESTING_H_

// For the tests of what reads bytes: how a failure message shows them.

#include <string>
#include <string_view>

namespace zarnovel {

// Bytes as a test message shows them: printable ASCII as it is, the others
// in hex.
inline std::string Shown(std::string_view bytes) {
  std::string shown;
  for (const char byte : bytes) {
    const auto value = static_cast<unsigned char>(byte);
    if (value >= 0x20 && value < 0x7F) {
      shown += byte;
    } else {
      constexpr char kDigits[] = "0123456789ABCDEF";
      shown += {'<', kDigits[value >> 4], kDigits[value & 0xF], '>'};
    }
  }
  return shown;
}

}  // namespace zarnovel

#endif  // ZARNOVEL_TEXT_BYTES_TESTING_H_
