#pragma once
// TMemoryStream: a byte buffer sized once and then filled by sequential writes that never grow
// it (a write past the end is refused with a message).  Volumes of several hundred megabytes are
// therefore one allocation.  Also the browser's small file readers into such a stream, and the
// rule that shortens DICOM file names for the storage tree.
//
// Sizes are 64-bit and checked: a size computed from a file's header (columns x rows x frames x
// 2) can exceed what 32 bits hold, and is then refused like any allocation that fails.

#include <QString>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>

class TMemoryStream {
 public:
  TMemoryStream() = default;
  TMemoryStream(const TMemoryStream&) = delete;
  TMemoryStream& operator=(const TMemoryStream&) = delete;

  // Frees the buffer; size and position 0.
  void Clear();
  // Frees the old buffer and allocates `size` bytes of zeros, position 0.  A negative size or a
  // failed allocation shows "Out of memory!" and leaves the stream empty: false.
  bool SetSize(std::int64_t size);
  // Copies `length` bytes at the position and advances it: 0.  A write past the size (or of a
  // negative length) shows the buffer-overrun message, writes nothing: -1.
  int Write(const void* data, std::int64_t length);

  std::uint8_t* Memory() const { return buffer_.get(); }
  std::int64_t Size() const { return size_; }
  std::int64_t Position() const { return position_; }

  // Sizes `stream` to `size` bytes and reads up to that many from `path`; bytes the file does not
  // have stay 0.  A file that does not open leaves the stream unchanged ("Can not open file...");
  // a short read shows "Error reading data from file ...".  True when all `size` bytes were read.
  static bool LoadFromFile(TMemoryStream& stream, const QString& path, std::int64_t size);
  // The text file's lines, each followed by "\n", in the local 8-bit encoding, then one 0 byte:
  // the buffer is one zero-terminated text.  A file that does not open changes nothing.
  static void LoadTextFile(TMemoryStream& stream, const QString& path);

  // The product of the factors (each >= 0) as a byte count, or nothing when it exceeds what a
  // buffer can hold.
  static std::optional<std::int64_t> CheckedProduct(std::initializer_list<std::int64_t> factors);

 private:
  struct FreeDeleter {
    void operator()(std::uint8_t* p) const { std::free(p); }
  };
  std::unique_ptr<std::uint8_t, FreeDeleter> buffer_;
  std::int64_t size_ = 0;
  std::int64_t position_ = 0;
};

// The name under which a DICOM file is stored: every "." becomes "_", only the last 32
// characters are kept, and a three-letter extension gets its dot back.
QString ShortenFileName(const QString& name);
