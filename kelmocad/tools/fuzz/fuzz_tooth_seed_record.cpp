// Fuzzes the tooth tool's stored seed lists.  The input is an 8-byte offset, a 4-byte "Size"
// and then the data file.  A read either leaves the list empty or gives exactly "Size" seeds whose
// bytes are the data file's record at that offset (an int64 of 40 x Size, then the seeds).
#include "xLoadProject.h"
#include "xToothSegmentationWidgetData.h"

#include <QByteArray>
#include <QDomDocument>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "fuzz_tooth_seed_record: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 12) return 0;
  std::int64_t offset = 0;
  std::int32_t count = 0;
  std::memcpy(&offset, data, 8);
  std::memcpy(&count, data + 8, 4);
  // The count's top bit asks for an offset text of 16 bytes instead of 8.
  const bool longText = (data[11] & 0x80) != 0;
  const QByteArray file(reinterpret_cast<const char*>(data + 12), static_cast<int>(size - 12));
  QDomDocument document;
  QDomElement root = document.createElement(QStringLiteral("ToothSegmentation"));
  document.appendChild(root);
  QDomElement fore = document.createElement(QStringLiteral("ForeSeeds"));
  QByteArray text(reinterpret_cast<const char*>(&offset), 8);
  if (longText) text += text;
  fore.appendChild(document.createTextNode(QString::fromLatin1(text.toBase64())));
  fore.setAttribute(QStringLiteral("Size"), QString::number(count & 0x7fffffff));
  root.appendChild(fore);
  xLoadProject load(QStringLiteral("/nonexistent"), QStringLiteral("fuzz"), 0);
  load.SetDataBytes(file);
  xToothSegmentationWidgetData record;
  if (!record.ReadChildren(root, &load)) Fail("a damaged list failed the whole record");
  if (record.ForeSeeds.empty()) return 0;
  if (longText) Fail("an offset of 16 bytes was taken");
  const std::int64_t n = std::int64_t(record.ForeSeeds.size());
  if (n != (count & 0x7fffffff)) Fail("seed count differs from Size");
  std::int64_t stored = 0;
  if (offset < 0 || offset + 8 + 40 * n > file.size()) Fail("seeds read past the data");
  std::memcpy(&stored, file.constData() + offset, 8);
  if (stored != 40 * n) Fail("byte count differs from 40 x Size");
  for (std::int64_t i = 0; i < n; ++i)
    if (std::memcmp(record.ForeSeeds[size_t(i)].point, file.constData() + offset + 8 + 40 * i, 36) != 0)
      Fail("a seed differs from its bytes");
  return 0;
}
