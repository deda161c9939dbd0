// Files whose sequences nest thousands of levels deep overflow the stack inside DCMTK's
// recursive parser; every reader refuses them before DCMTK sees them, in every encoding, and
// still reads files of ordinary depth.

#include "DicomDump.h"
#include "DicomFile.h"
#include "DicomIdentity.h"
#include "DicomTestSupport.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cstring>

namespace {

using namespace vltest::dicom;

enum class Encoding { ImplicitLittle, ExplicitLittle, ExplicitBig };

// Builds a byte string piece by piece in one fixed byte order; every append returns the object so
// calls can be chained. Only U16 and U32 follow the byte order, while Text and Append copy their
// bytes unchanged.
class Bytes {
 public:
  explicit Bytes(bool big = false) : big_(big) {}
  Bytes& U16(uint16_t v) {
    if (big_) return Byte(v >> 8).Byte(v & 0xFF);
    return Byte(v & 0xFF).Byte(v >> 8);
  }
  Bytes& U32(uint32_t v) {
    // The halves are ordered here and the bytes within each half by U16. 0x01020304 becomes 01 02
    // 03 04 in big endian and 04 03 02 01 in little endian.
    if (big_) return U16(uint16_t(v >> 16)).U16(uint16_t(v & 0xFFFF));
    return U16(uint16_t(v & 0xFFFF)).U16(uint16_t(v >> 16));
  }
  Bytes& Text(const char* s, int size) {
    data_.append(s, size);
    return *this;
  }
  Bytes& Append(const QByteArray& b) {
    data_.append(b);
    return *this;
  }
  const QByteArray& Data() const { return data_; }

 private:
  Bytes& Byte(int v) {
    data_.append(char(v));
    return *this;
  }
  bool big_;
  QByteArray data_;
};

// Preamble, "DICM" and a meta header naming the transfer syntax (always explicit little endian).
QByteArray MetaHeader(const char* syntax) {
  Bytes meta;
  const int size = int(std::strlen(syntax)) + 1;  // padded to even length with a NUL
  // A syntax of 17 characters counts 18 with its NUL and stays 18; one of 22 counts 23 and is
  // padded to 24, which gives it two NULs.
  const int padded = size + (size % 2);
  QByteArray uid(syntax);
  uid.append(QByteArray(padded - uid.size(), '\0'));
  Bytes group;
  group.U16(0x0002).U16(0x0010).Text("UI", 2).U16(uint16_t(padded)).Append(uid);
  meta.Text(QByteArray(128, '\0').constData(), 128).Text("DICM", 4);
  // The group length counts the bytes that follow its own element, so that part had to be
  // assembled first. For an 18-byte value it is 8 + 18 = 26.
  meta.U16(0x0002).U16(0x0000).Text("UL", 2).U16(4).U32(uint32_t(group.Data().size())).Append(group.Data());
  return meta.Data();
}

// `depth` sequences (0008,1115), each holding one item that holds the next, undefined lengths.
QByteArray Nested(int depth, Encoding encoding) {
  // One level takes 20 bytes with explicit VRs and 16 without, so 20000 levels fit in at most
  // 400000 bytes. The undefined lengths are never closed by delimiters: the data simply ends at
  // the innermost item.
  Bytes unit(encoding == Encoding::ExplicitBig);
  unit.U16(0x0008).U16(0x1115);
  if (encoding == Encoding::ImplicitLittle) {
    unit.U32(0xFFFFFFFF);
  } else {
    unit.Text("SQ", 2).U16(0).U32(0xFFFFFFFF);
  }
  unit.U16(0xFFFE).U16(0xE000).U32(0xFFFFFFFF);
  return unit.Data().repeated(depth);
}

// The same with explicit lengths, built from the inside out.
QByteArray NestedExplicitLengths(int depth) {
  QByteArray inner;
  // Each pass wraps the previous result in an item and a sequence, adding 20 bytes. The innermost
  // item has length 0; the second level has an item length of 20 and a sequence length of 28.
  // Working outward is necessary because every length must be known before it is written.
  for (int i = 0; i < depth; ++i) {
    Bytes item;
    item.U16(0xFFFE).U16(0xE000).U32(uint32_t(inner.size())).Append(inner);
    Bytes sequence;
    sequence.U16(0x0008).U16(0x1115).Text("SQ", 2).U16(0).U32(uint32_t(item.Data().size())).Append(item.Data());
    inner = sequence.Data();
  }
  return inner;
}

TEST(DicomNesting, DeeplyNestedFilesAreRefusedBeforeDcmtkReadsThem) {
  struct Case {
    const char* name;
    QByteArray bytes;
    bool refused;
  };
  // The rows with 128 and 129 levels pin the limit: 128 is the deepest nesting let through.
  // Without a meta header the sequences start at the first byte. The deflated row is refused
  // whatever its depth, and its 64 bytes are only filler.
  const Case cases[] = {
      {"explicit little endian, 20000 levels", MetaHeader("1.2.840.10008.1.2.1") + Nested(20000, Encoding::ExplicitLittle), true},
      {"implicit little endian, 20000 levels", MetaHeader("1.2.840.10008.1.2") + Nested(20000, Encoding::ImplicitLittle), true},
      {"explicit big endian, 20000 levels", MetaHeader("1.2.840.10008.1.2.2") + Nested(20000, Encoding::ExplicitBig), true},
      {"no meta header, 20000 levels", Nested(20000, Encoding::ImplicitLittle), true},
      {"explicit lengths, 300 levels", MetaHeader("1.2.840.10008.1.2.1") + NestedExplicitLengths(300), true},
      {"129 levels", MetaHeader("1.2.840.10008.1.2.1") + Nested(129, Encoding::ExplicitLittle), true},
      {"128 levels", MetaHeader("1.2.840.10008.1.2.1") + Nested(128, Encoding::ExplicitLittle), false},
      {"deflated", MetaHeader("1.2.840.10008.1.2.1.99") + QByteArray(64, '\x03'), true},
  };
  QTemporaryDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = dir.filePath("nested.dcm");
    QFile f(path);
    // All cases reuse one file name, so the previous, often much longer content has to be cut off.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(c.bytes);
    f.close();
    const QByteArray name = QFile::encodeName(path);

    ImageDicomData data;
    ClearImageDicomData(data);
    char error[kDicomErrorTextSize] = {};
    // Opening fails in every case, even at 128 levels, because none of these files holds an image.
    // The result therefore cannot show whether the depth check acted; the error text below has to
    // tell the two apart.
    EXPECT_EQ(OpenDicomFile(name.constData(), data, error), 0);
    CloseDicomFile();
    const std::string text(error);
    const bool refused = text.find("nested too deeply") != std::string::npos || text.find("deflated") != std::string::npos;
    EXPECT_EQ(refused, c.refused) << text;
    if (!c.refused) continue;

    // Each remaining entry point is given the file on its own, since a check in OpenDicomFile
    // alone would not prove that the others refuse it too.
    std::vector<char> dump(4096, '\x7f');
    EXPECT_EQ(ParseDicomFile(name.constData(), dump.data(), 4096), 0);
    EXPECT_EQ(ParseDicomDIR(name.constData(), dump.data(), 4096), 0);
    std::vector<int16_t> buffer(4);
    EXPECT_EQ(GetMultiFrameImage(name.constData(), buffer.data(), 1, 8, error, -1), 0);
    StudyRowTexts study;
    SeriesRowTexts series;
    ImageRowTexts image;
    EXPECT_EQ(ReadDicomFileIdentity(path, study, series, image), 0);
  }
}

}  // namespace
