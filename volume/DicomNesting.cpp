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

// Walks element headers from `pos` without recursion: sequences and items are kept on an
// explicit stack, values are hopped over.  The walk ends at the end of the data, at the first
// header that does not fit, or (meta header) at the first element outside group 0002.
class StructureWalker {
 public:
  StructureWalker(const uint8_t* data, uint64_t size) : data_(data), size_(size) {}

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
      const uint16_t group = U16(pos, big);
      const uint16_t element = U16(pos + 2, big);
      if (metaOnly && stack.empty() && group != 0x0002) break;

      if (group == 0xFFFE) {  // item and delimitation tags carry no VR
        const uint32_t length = U32(pos + 4, big);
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
        length = U32(pos + 4, false);
        pos += 8;
        sequence = length == kUndefinedLength || DcmTag(group, element).getEVR() == EVR_SQ;
      } else {
        const uint8_t v0 = data_[pos + 4];
        const uint8_t v1 = data_[pos + 5];
        if (HasLongLength(v0, v1)) {
          if (pos + 12 > size_) break;
          length = U32(pos + 8, big);
          pos += 12;
        } else {
          length = U16(pos + 6, big);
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
        std::string uid(reinterpret_cast<const char*>(data_ + pos), length);
        while (!uid.empty() && (uid.back() == '\0' || uid.back() == ' ')) uid.pop_back();
        result.transferSyntax = uid;
      }
      pos += length;
    }
    result.end = pos;
    return result;
  }

 private:
  uint16_t U16(uint64_t pos, bool big) const {
    const uint8_t* p = data_ + pos;
    return big ? uint16_t(p[0] << 8 | p[1]) : uint16_t(p[1] << 8 | p[0]);
  }
  uint32_t U32(uint64_t pos, bool big) const {
    const uint8_t* p = data_ + pos;
    return big ? (uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3])
               : (uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]);
  }

  const uint8_t* data_;
  uint64_t size_;
};

}  // namespace

bool CheckDicomNesting(const char* fileName, std::string& error) {
  if (fileName == nullptr || *fileName == '\0') return true;
  QFile file(QFile::decodeName(fileName));
  if (!file.open(QIODevice::ReadOnly) || file.size() <= 0) return true;
  const auto size = static_cast<uint64_t>(file.size());
  const uint8_t* data = file.map(0, file.size());
  if (data == nullptr) return true;
  const StructureWalker walker(data, size);

  // Where DCMTK finds a meta header: after the 128-byte preamble, at the start behind "DICM", or
  // at the start without either.
  uint64_t pos = 0;
  bool meta = false;
  if (size >= 132 && std::memcmp(data + 128, "DICM", 4) == 0) {
    pos = 132;
    meta = true;
  } else if (size >= 4 && std::memcmp(data, "DICM", 4) == 0) {
    pos = 4;
    meta = true;
  } else if (size >= 2 && data[0] == 0x02 && data[1] == 0x00) {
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
