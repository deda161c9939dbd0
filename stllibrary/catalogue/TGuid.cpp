/*
 * Makes GUID values from random UUIDs, bytes or text, and compares and prints them. Create, Nil,
 * FromUuid and FromText all end in the private constructor, which stores up to 16 bytes inline and
 * longer values in long_; Data() repeats that choice from size_.
 */
#include "TGuid.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>

namespace {

// Digit values of every byte: 0-9, a-f and A-F; anything else counts as 0 (a table, because
// the digits of random GUIDs defeat branch prediction).
struct DigitTable {
  unsigned char value[256] = {};
  constexpr DigitTable() {
    for (int c = '0'; c <= '9'; ++c) value[c] = static_cast<unsigned char>(c - '0');
    for (int c = 'a'; c <= 'f'; ++c) value[c] = static_cast<unsigned char>(c - 'a' + 10);
    for (int c = 'A'; c <= 'F'; ++c) value[c] = static_cast<unsigned char>(c - 'A' + 10);
  }
};
constexpr DigitTable kDigits;

// The cast keeps characters above 127 from becoming negative indexes where char is signed.
int DigitValue(char c) { return kDigits.value[static_cast<unsigned char>(c)]; }

}  // namespace

TGuid::TGuid() : TGuid(Create()) {}

TGuid::TGuid(const unsigned char* bytes, size_t size) : size_(size) {
  if (size <= kInline) {
    if (size > 0) std::memcpy(inline_.data(), bytes, size);
  } else {
    long_.assign(bytes, bytes + size);
  }
}

TGuid TGuid::Create() { return FromUuid(QUuid::createUuid()); }

TGuid TGuid::Nil() {
  const unsigned char zeros[kInline] = {};
  return TGuid(zeros, kInline);
}

TGuid TGuid::FromUuid(const QUuid& uuid) {
  const QByteArray bytes = uuid.toRfc4122();
  return TGuid(reinterpret_cast<const unsigned char*>(bytes.constData()), size_t(bytes.size()));
}

TGuid TGuid::FromText(const char* text) {
  if (!text) return TGuid(nullptr, 0);
  // A GUID's text pairs into a buffer on the stack; only long texts need the heap.
  unsigned char local[32];
  std::vector<unsigned char> heap;
  // Two characters make one byte, so half the length bounds the output: a 36-character text needs
  // at most 18 bytes and stays on the stack.
  const size_t most = std::strlen(text) / 2;
  unsigned char* out = local;
  if (most > sizeof local) {
    heap.resize(most);
    out = heap.data();
  }
  size_t count = 0;
  // Holds the high digit until its partner comes; -1 means none is waiting. "1a-b2c" gives the
  // bytes 1a and b2, and the c is dropped.
  int pending = -1;
  for (const char* p = text; *p; ++p) {
    if (*p == '-') continue;
    const int digit = DigitValue(*p);
    if (pending < 0) {
      pending = digit;
    } else {
      out[count++] = static_cast<unsigned char>(pending << 4 | digit);
      pending = -1;
    }
  }
  return TGuid(out, count);
}

bool TGuid::operator==(const TGuid& other) const {
  return size_ == other.size_ && std::equal(Data(), Data() + size_, other.Data());
}

bool TGuid::operator<(const TGuid& other) const {
  // A value that is a prefix of a longer one sorts first, so only equal values compare as
  // equivalent, as binary searches over sorted GUID lists expect.
  return std::lexicographical_compare(Data(), Data() + size_, other.Data(), other.Data() + other.size_);
}

std::string TGuid::ToText() const {
  static const char kHex[] = "0123456789abcdef";
  std::string text;
  text.reserve(36);
  const unsigned char* bytes = Data();
  for (size_t i = 0; i < size_; ++i) {
    if (size_ == 16 && (i == 4 || i == 6 || i == 8 || i == 10)) text += '-';
    text += kHex[bytes[i] >> 4];
    text += kHex[bytes[i] & 15];
  }
  return text;
}
