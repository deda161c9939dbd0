#pragma once
// The byte scrambler of keyed CXml values (credential files and the like).
//
// Not encryption: it only keeps values from being readable at a glance.  With k the key length
// and a key position a starting at 0, byte i gets (key[a] + i - a) added modulo 256, then a
// becomes (a + i) modulo k.  Unscramble subtracts the same amounts.  A null or empty key leaves
// the bytes as they are.

#include <cstddef>

namespace vl {

void Scramble(char* data, size_t size, const char* key);
void Unscramble(char* data, size_t size, const char* key);

}  // namespace vl
