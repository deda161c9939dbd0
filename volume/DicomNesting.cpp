#include "DicomNesting.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dctag.h>

#include <QFile>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace vl::dicom {

namespace {

constexpr uint32_t kUndefinedLength = 0xFFFFFFFFu;
constexpr uint64_t kOpenEnd = UINT64_MAX;
const char kDeflatedSyntax[] = "1.2.840.10008.1.2.1.99";
const char kImplicitLittleSyntax[] = "1.2.840.10008.1.2";
const char kExplicitBigSyntax[] = "1.2.840.10008.1.2.2";

enum class Syntax { ImplicitLittle, ExplicitLittle, ExplicitBig };

// Explicit VRs whose header carries a 4-byte length after two reserved bytes.
bool HasLongLength(uint8_t a, uint8_t b) {
  static const char* const kLong[] = {"OB", "OD", "OF", "OL", "OV", "OW", "SQ", "SV", "UC", "UN", "UR", "UT", "UV"};
  for (const char* vr : kLong) {
    if (a == uint8_t(vr[0]) && b == uint8_t(vr[1])) return true;
  }
  return false;
}

struct WalkResult {
  int maxDepth = 0;
  uint64_t end = 0;            // where the walk stopped
  std::string transferSyntax;  // (0002,0010) of a meta header walk
};

// The bytes of the file as the walk asks for them: a small window read where the walk is, never
// the whole file.  (Mapping every file instead costs an unmap per file, and each unmap stops
// every thread of the process for a moment, which made parallel series reads slower than one.)
class FileBytes {
 public:
  explicit FileBytes(QFile& file) : file_(file), size_(static_cast<uint64_t>(file.size())) {}

  uint64_t Size() const { return size_; }

  // The n bytes at pos (pos + n <= Size()), valid until the next call; null when they cannot be
  // read.
  const uint8_t* At(uint64_t pos, size_t n) {
    if (n > kWindow || pos > size_ || n > size_ - pos) return nullptr;
    if (pos < start_ || pos + n > start_ + uint64_t(filled_)) {
      const uint64_t want = std::min<uint64_t>(kWindow, size_ - pos);
      if (!file_.seek(static_cast<qint64>(pos))) return nullptr;
      const qint64 got = file_.read(reinterpret_cast<char*>(window_.data()), static_cast<qint64>(want));
      if (got < static_cast<qint64>(n)) {
        filled_ = 0;
        return nullptr;
      }
      start_ = pos;
      filled_ = static_cast<size_t>(got);
    }
    return window_.data() + (pos - start_);
  }

  // A value of any length as text; false when it cannot be read.
  bool Text(uint64_t pos, uint32_t length, std::string& text) {
    text.assign(length, '\0');
    if (length == 0) return true;
    if (!file_.seek(static_cast<qint64>(pos))) return false;
    return file_.read(&text[0], length) == qint64(length);
  }

 private:
  static constexpr size_t kWindow = 16384;
  QFile& file_;
  uint64_t size_;
  std::vector<uint8_t> window_ = std::vector<uint8_t>(kWindow);
  uint64_t start_ = 0;
  size_t filled_ = 0;
};

// Walks element headers from `pos` without recursion: sequences and items are kept on an
// explicit stack, values are hopped over.  The walk ends at the end of the data, at the first
// header that does not fit (or cannot be read), or (meta header) at the first element outside
// group 0002.
class StructureWalker {
 public:
  explicit StructureWalker(FileBytes& bytes) : bytes_(bytes), size_(bytes.Size()) {}

  WalkResult Walk(uint64_t pos, Syntax syntax, bool metaOnly) const {
    enum class Kind { Sequence, PixelSequence, Item };
    struct Container {
      Kind kind;
      uint64_t end;
    };
    std::vector<Container> stack;
    int depth = 0;
    WalkResult result;
    const bool big = syntax == Syntax::ExplicitBig;
    const auto pop = [&stack, &depth] {
      if (stack.back().kind != Kind::Item) --depth;
      stack.pop_back();
    };

    while (pos + 8 <= size_ && result.maxDepth <= kMaxSequenceDepth) {
      while (!stack.empty() && stack.back().end != kOpenEnd && pos >= stack.back().end) pop();
      // The longest header is 12 bytes; near the end of the file fewer may be there.
      const size_t available = static_cast<size_t>(std::min<uint64_t>(12, size_ - pos));
      const uint8_t* header = bytes_.At(pos, available);
      if (header == nullptr) break;
      const uint16_t group = U16(header, big);
      const uint16_t element = U16(header + 2, big);
      if (metaOnly && stack.empty() && group != 0x0002) break;

      if (group == 0xFFFE) {  // item and delimitation tags carry no VR
        const uint32_t length = U32(header + 4, big);
        pos += 8;
        if (element == 0xE000) {
          if (!stack.empty() && stack.back().kind == Kind::PixelSequence) {
            if (length == kUndefinedLength || length > size_ - pos) break;
            pos += length;  // a fragment of compressed pixel data: no structure inside
          } else {
            stack.push_back({Kind::Item, length == kUndefinedLength ? kOpenEnd : pos + length});
          }
        } else if (element == 0xE00D) {
          if (!stack.empty() && stack.back().kind == Kind::Item) pop();
        } else if (element == 0xE0DD) {
          while (!stack.empty() && stack.back().kind == Kind::Item) pop();
          if (!stack.empty()) pop();
        }
        continue;
      }

      uint32_t length = 0;
      bool sequence = false;
      if (syntax == Syntax::ImplicitLittle) {
        length = U32(header + 4, false);
        pos += 8;
        sequence = length == kUndefinedLength || DcmTag(group, element).getEVR() == EVR_SQ;
      } else {
        const uint8_t v0 = header[4];
        const uint8_t v1 = header[5];
        if (HasLongLength(v0, v1)) {
          if (pos + 12 > size_) break;
          length = U32(header + 8, big);
          pos += 12;
        } else {
          length = U16(header + 6, big);
          pos += 8;
        }
        sequence = length == kUndefinedLength || (v0 == 'S' && v1 == 'Q');
      }

      if (sequence) {
        const bool pixels = group == 0x7FE0 && element == 0x0010 && length == kUndefinedLength;
        stack.push_back({pixels ? Kind::PixelSequence : Kind::Sequence, length == kUndefinedLength ? kOpenEnd : pos + length});
        result.maxDepth = std::max(result.maxDepth, ++depth);
        continue;
      }
      if (length > size_ - pos) break;  // a value past the end: DCMTK reports the damage
      if (metaOnly && stack.empty() && element == 0x0010) {
        std::string uid;
        if (!bytes_.Text(pos, length, uid)) break;
        while (!uid.empty() && (uid.back() == '\0' || uid.back() == ' ')) uid.pop_back();
        result.transferSyntax = uid;
      }
      pos += length;
    }
    result.end = pos;
    return result;
  }

 private:
  static uint16_t U16(const uint8_t* p, bool big) { return big ? uint16_t(p[0] << 8 | p[1]) : uint16_t(p[1] << 8 | p[0]); }
  static uint32_t U32(const uint8_t* p, bool big) {
    return big ? (uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3])
               : (uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]);
  }

  FileBytes& bytes_;
  uint64_t size_;
};

}  // namespace

bool CheckDicomNesting(const char* fileName, std::string& error) {
  if (fileName == nullptr || *fileName == '\0') return true;
  QFile file(QFile::decodeName(fileName));
  if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered) || file.size() <= 0) return true;
  FileBytes bytes(file);
  const uint64_t size = bytes.Size();
  const StructureWalker walker(bytes);

  // Where DCMTK finds a meta header: after the 128-byte preamble, at the start behind "DICM", or
  // at the start without either.
  uint64_t pos = 0;
  bool meta = false;
  const uint8_t* start = bytes.At(0, static_cast<size_t>(std::min<uint64_t>(size, 132)));
  if (start == nullptr) return true;
  if (size >= 132 && std::memcmp(start + 128, "DICM", 4) == 0) {
    pos = 132;
    meta = true;
  } else if (size >= 4 && std::memcmp(start, "DICM", 4) == 0) {
    pos = 4;
    meta = true;
  } else if (size >= 2 && start[0] == 0x02 && start[1] == 0x00) {
    meta = true;
  }

  int depth = 0;
  std::vector<Syntax> syntaxes{Syntax::ImplicitLittle, Syntax::ExplicitLittle, Syntax::ExplicitBig};
  if (meta) {
    const WalkResult header = walker.Walk(pos, Syntax::ExplicitLittle, true);
    depth = header.maxDepth;
    pos = header.end;
    if (header.transferSyntax == kDeflatedSyntax) {
      error = "Error: deflated transfer syntax is not supported";
      return false;
    }
    if (header.transferSyntax == kImplicitLittleSyntax) {
      syntaxes = {Syntax::ImplicitLittle};
    } else if (header.transferSyntax == kExplicitBigSyntax) {
      syntaxes = {Syntax::ExplicitBig};
    } else if (!header.transferSyntax.empty()) {
      syntaxes = {Syntax::ExplicitLittle};
    }
  }
  // Without a transfer syntax DCMTK guesses the encoding; every guess must be safe.
  for (const Syntax syntax : syntaxes) {
    if (depth > kMaxSequenceDepth) break;
    depth = std::max(depth, walker.Walk(pos, syntax, false).maxDepth);
  }
  if (depth > kMaxSequenceDepth) {
    error = "Error: sequences nested too deeply (more than " + std::to_string(kMaxSequenceDepth) + " levels)";
    return false;
  }
  return true;
}

}  // namespace vl::dicom
