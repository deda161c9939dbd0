#include "TGuid.h"

#include <QByteArray>

namespace {

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

}  // namespace

TGuid::TGuid() : TGuid(Create()) {}

TGuid TGuid::Create() { return FromUuid(QUuid::createUuid()); }

TGuid TGuid::Nil() { return TGuid(std::vector<unsigned char>(16, 0)); }

TGuid TGuid::FromUuid(const QUuid& uuid) {
  const QByteArray bytes = uuid.toRfc4122();
  return TGuid(std::vector<unsigned char>(bytes.begin(), bytes.end()));
}

TGuid TGuid::FromText(const char* text) {
  std::vector<unsigned char> bytes;
  bytes.reserve(16);
  if (!text) return TGuid(std::move(bytes));
  int pending = -1;
  for (const char* p = text; *p; ++p) {
    if (*p == '-') continue;
    const int digit = DigitValue(*p);
    if (pending < 0) {
      pending = digit;
    } else {
      bytes.push_back(static_cast<unsigned char>(pending << 4 | digit));
      pending = -1;
    }
  }
  return TGuid(std::move(bytes));
}

std::string TGuid::ToText() const {
  static const char kHex[] = "0123456789abcdef";
  std::string text;
  text.reserve(36);
  for (size_t i = 0; i < bytes_.size(); ++i) {
    if (bytes_.size() == 16 && (i == 4 || i == 6 || i == 8 || i == 10)) text += '-';
    text += kHex[bytes_[i] >> 4];
    text += kHex[bytes_[i] & 15];
  }
  return text;
}
