#include "CXmlScrambler.h"

#include <cstring>

namespace vl {
namespace {

// Adds (direction +1) or subtracts (-1) the key stream; all arithmetic is modulo 256, so the
// sign of the key's bytes does not matter.
void Apply(char* data, size_t size, const char* key, int direction) {
  if (!key || !*key) return;
  const size_t k = std::strlen(key);
  size_t a = 0;
  for (size_t i = 0; i < size; ++i) {
    const auto amount = static_cast<unsigned char>(static_cast<unsigned char>(key[a]) + i - a);
    auto byte = static_cast<unsigned char>(data[i]);
    byte = static_cast<unsigned char>(direction > 0 ? byte + amount : byte - amount);
    data[i] = static_cast<char>(byte);
    a = (a + i) % k;
  }
}

}  // namespace

void Scramble(char* data, size_t size, const char* key) { Apply(data, size, key, +1); }

void Unscramble(char* data, size_t size, const char* key) { Apply(data, size, key, -1); }

}  // namespace vl
