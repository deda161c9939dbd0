// Fuzzes the bone segmentation tool's stored record (its element in the project and its raw
// records in the data file).  The first 28 bytes choose the element: three signed 32-bit Sizes
// and three 32-bit offsets of Mask, MaskSmooth and Seeds, then the number of Base64 bytes of the
// Mask's offset text (0 keeps 8); the rest is the data file.  A read never touches memory outside
// its buffers (the sanitizers judge), and every array it keeps holds exactly Size elements that
// equal the data file's bytes behind the record's count.
#include "xBoneSegmentationWidgetData.h"

#include "xLoadProject.h"

#include <QByteArray>
#include <QDomDocument>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "fuzz_bone_segmentation_record: %s\n", what);
  std::abort();
}

template <class T>
void Check(const xBoneSegmentationWidgetData::Array<T>& array, std::int64_t offset, const QByteArray& file) {
  if (!array.Has()) return;
  if (array.count <= 0 || std::int64_t(array.values->size()) != array.count) Fail("an array of another size");
  const std::int64_t bytes = array.count * std::int64_t(sizeof(T));
  if (offset < 0 || offset + 8 + bytes > file.size()) Fail("an array from outside the data");
  if (std::memcmp(array.values->data(), file.constData() + offset + 8, size_t(bytes)) != 0)
    Fail("an array that is not the record's bytes");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 28) return 0;
  std::int32_t sizes[3];
  std::uint32_t offsets[3];
  std::memcpy(sizes, data, 12);
  std::memcpy(offsets, data + 12, 12);
  std::uint32_t textLength = 0;
  std::memcpy(&textLength, data + 24, 4);
  textLength %= 32;
  const QByteArray file(reinterpret_cast<const char*>(data + 28), int(size - 28));

  QDomDocument doc;
  QDomElement record = doc.createElement("BoneSegmentation");
  doc.appendChild(record);
  const char* names[] = {"Mask", "MaskSmooth", "Seeds"};
  std::int64_t wide[3];
  for (int i = 0; i < 3; ++i) {
    wide[i] = offsets[i];
    QByteArray raw(reinterpret_cast<const char*>(&wide[i]), 8);
    if (i == 0 && textLength != 0) raw = raw.leftJustified(int(textLength), '\0', true);
    QDomElement element = doc.createElement(names[i]);
    element.setAttribute("Size", QString::number(sizes[i]));
    element.appendChild(doc.createTextNode(QString::fromLatin1(raw.toBase64())));
    record.appendChild(element);
  }

  xLoadProject project(QString(), QString(), 4);
  project.SetDataBytes(file);
  xBoneSegmentationWidgetData read;
  const bool ok = xSerialize::ReadChildren(&read, record, &project, false);
  if (!ok && textLength == 0) Fail("an intact offset text refused");
  Check(read.mask, wide[0], file);
  Check(read.maskSmooth, wide[1], file);
  Check(read.seeds, wide[2], file);
  return 0;
}
