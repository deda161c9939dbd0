#pragma once
// TGuid: the 16-byte GUID of catalogue entries and library file names.
//
// The bytes are the GUID's fields most significant byte first (the first 32-bit field, then the
// two 16-bit fields, then the last eight bytes as they stand), which is also the RFC 4122 byte
// order; the text form is lower-case hexadecimal in the groups 8-4-4-4-12 without braces.
//
// Text is read leniently, as catalogues write it: dashes are skipped wherever they stand, every
// other character is one hexadecimal digit (anything that is not a digit counts as 0, braces and
// blanks too) and an odd last digit is dropped.  The length is not checked, so text with other
// than 32 digits gives a value of another length, which equals no 16-byte value.

#include <QUuid>

#include <array>
#include <string>
#include <vector>

class TGuid {
 public:
  // A new random value (not the nil value).
  TGuid();

  static TGuid Create();
  // 16 zero bytes.
  static TGuid Nil();
  static TGuid FromText(const char* text);
  static TGuid FromText(const std::string& text) { return FromText(text.c_str()); }
  static TGuid FromUuid(const QUuid& uuid);

  // 36 characters for a 16-byte value; a value of another length gives its bytes in hexadecimal
  // without dashes (nothing beyond the value is read).
  std::string ToText() const;
  std::vector<unsigned char> Bytes() const { return std::vector<unsigned char>(Data(), Data() + size_); }

  bool operator==(const TGuid& other) const;
  bool operator!=(const TGuid& other) const { return !(*this == other); }
  bool operator<(const TGuid& other) const;

 private:
  TGuid(const unsigned char* bytes, size_t size);
  const unsigned char* Data() const { return size_ <= kInline ? inline_.data() : long_.data(); }

  // Catalogues hold many GUIDs: 16 bytes live in the value itself, only other lengths on the heap.
  static constexpr size_t kInline = 16;
  std::array<unsigned char, kInline> inline_{};
  std::vector<unsigned char> long_;
  size_t size_ = 0;
};
