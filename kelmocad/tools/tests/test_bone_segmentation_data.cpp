// The bone segmentation tool's stored record: its three raw records in the data file (the first
// at offset 0 restored, not taken for absent), and the damaged forms it must refuse without
// reading or writing past a buffer: offsets and qualities of another length, records shorter or
// longer than their Size, offsets outside the data, sizes missing or not positive.
#include "xBoneSegmentationWidgetData.h"

#include "xLoadProject.h"
#include "xSaveProject.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

struct Written {
  QDomDocument doc;
  QDomElement element;
  QByteArray data;
};

// The temporary folder is gone once this returns, so the bytes are taken from the saver's memory
// first. With an array missing, WriteData hands back root and out.element would be the parent, so
// callers pass complete records.
Written Write(xBoneSegmentationWidgetData& record) {
  QTemporaryDir dir;
  xSaveProject save(dir.path(), "p", 4);
  Written out;
  QDomElement root = out.doc.createElement("InputMode");
  out.doc.appendChild(root);
  out.element = record.WriteData(out.doc, root, &save);
  out.data = save.GetData();
  return out;
}

// The bytes go straight into the loader, so a test can hand over damaged ones without a file on
// disk. A true result does not mean the arrays came back: a dropped array can still leave the read
// successful.
bool Read(const QDomElement& element, const QByteArray& data, xBoneSegmentationWidgetData& into) {
  QTemporaryDir dir;
  xLoadProject load(dir.path(), "p", 4);
  load.SetDataBytes(data);
  return xSerialize::ReadChildren(&into, element, &load, false);
}

// The element is passed by value, but a QDomElement is a handle to a shared node, so the caller's
// document changes. The old children go first, or the new text would only be added after the old
// offset.
void SetText(QDomElement element, const QString& text) {
  while (!element.firstChild().isNull()) element.removeChild(element.firstChild());
  element.appendChild(element.ownerDocument().createTextNode(text));
}

// For n = 3 the mask is 0, 255, 0, the seeds 0, 1, 2 and the smoothed mask -300, -293, -286.
xBoneSegmentationWidgetData Filled(int n) {
  xBoneSegmentationWidgetData record;
  std::vector<std::uint8_t> bytes(static_cast<size_t>(n)), seeds(static_cast<size_t>(n));
  std::vector<std::int16_t> words(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    bytes[size_t(i)] = std::uint8_t(i % 2 ? 255 : 0);
    seeds[size_t(i)] = std::uint8_t(i % 3);
    // Small indices give negative values that do not fit in one byte, so losing the sign or the
    // high byte shows up in the comparison.
    words[size_t(i)] = std::int16_t(i * 7 - 300);
  }
  record.mask.Set(bytes.data(), n);
  record.maskSmooth.Set(words.data(), n);
  record.seeds.Set(seeds.data(), n);
  record.segmentationQuality = 80.f;
  return record;
}

TEST(BoneSegmentationData, RoundTripRestoresTheFirstRecordAtOffsetZero) {
  xBoneSegmentationWidgetData record = Filled(5);
  Written w = Write(record);
  ASSERT_EQ(w.element.tagName(), "BoneSegmentation");
  // Three raw records of n, 2n and n bytes, the Mask first at offset 0.
  EXPECT_EQ(w.data.size(), (8 + 5) + (8 + 10) + (8 + 5));
  // Each record opens with an 8-byte count. For n = 5 the records take 13, 18 and 13 bytes, 44 in
  // all.
  std::int64_t n = 0;
  std::memcpy(&n, w.data.constData(), 8);
  EXPECT_EQ(n, 5);
  const char* names[] = {"Mask", "MaskSmooth", "Seeds"};
  // Size counts elements, not bytes: MaskSmooth also says 5 although its values take 10 bytes.
  for (const char* name : names) EXPECT_EQ(w.element.firstChildElement(name).attribute("Size"), "5") << name;
  EXPECT_EQ(w.element.firstChildElement("SegmentationQuality").attribute("Size"), "1");

  xBoneSegmentationWidgetData read;
  ASSERT_TRUE(Read(w.element, w.data, read));
  // Has() is asserted before each dereference, since an array that was not restored has no values
  // to compare.
  ASSERT_TRUE(read.mask.Has());
  EXPECT_EQ(*read.mask.values, *record.mask.values);
  ASSERT_TRUE(read.maskSmooth.Has());
  EXPECT_EQ(*read.maskSmooth.values, *record.maskSmooth.values);
  ASSERT_TRUE(read.seeds.Has());
  EXPECT_EQ(*read.seeds.values, *record.seeds.values);
  EXPECT_EQ(read.segmentationQuality, 80.f);
}

TEST(BoneSegmentationData, MissingArrayWritesNothingAndEmptyElementReadsDefaults) {
  xBoneSegmentationWidgetData record = Filled(3);
  // Seeds is the last of the three arrays, so this also shows that the two present ones are not
  // left half written in the data.
  record.seeds.values.reset();
  QTemporaryDir dir;
  xSaveProject save(dir.path(), "p", 4);
  QDomDocument doc;
  QDomElement root = doc.createElement("InputMode");
  doc.appendChild(root);
  // Getting the parent back, instead of a new child element, is how the caller sees that nothing
  // was written.
  EXPECT_EQ(record.WriteData(doc, root, &save), root);
  EXPECT_TRUE(root.firstChildElement().isNull());
  EXPECT_EQ(save.GetData().size(), 0);

  xBoneSegmentationWidgetData read;
  QDomElement empty = doc.createElement("BoneSegmentation");
  // An element without children is a successful read that leaves the defaults: no arrays, a count
  // of -1 and a quality of -1.
  EXPECT_TRUE(Read(empty, QByteArray(), read));
  EXPECT_FALSE(read.mask.Has());
  EXPECT_EQ(read.mask.count, -1);
  EXPECT_EQ(read.segmentationQuality, -1.f);
}

// Each damaged form: whether the read succeeds and which arrays come back.
TEST(BoneSegmentationData, DamagedRecordsAreDroppedWithoutOverrun) {
  struct Case {
    const char* what;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*damage)(QDomElement& element, QByteArray& data);
    // False only for the two texts of wrong length; a bad Size or short data drops the array but
    // the read still succeeds.
    bool ok;
    bool mask, smooth, seeds;
  };
  // With n = 3 the records take 11, 14 and 11 bytes, 36 in all. Cutting 3 bytes leaves 33, which
  // ends inside Seeds, so the first two arrays survive. A bad Mask offset loses all three arrays,
  // while a bad quality keeps them. The Size of 6 is the byte length of the three smoothed values,
  // not their number.
  const Case cases[] = {
      {"intact", [](QDomElement&, QByteArray&) {}, true, true, true, true},
      {"offset of 16 bytes",
       [](QDomElement& e, QByteArray&) { SetText(e.firstChildElement("Mask"), QByteArray(16, 'A').toBase64()); },
       false, false, false, false},
      {"quality of 8 bytes",
       [](QDomElement& e, QByteArray&) {
         SetText(e.firstChildElement("SegmentationQuality"), QByteArray(8, 'A').toBase64());
       },
       false, true, true, true},
      {"Size larger than the record",
       [](QDomElement& e, QByteArray&) { e.firstChildElement("MaskSmooth").setAttribute("Size", "6"); }, true, true,
       false, true},
      {"Size smaller than the record",
       [](QDomElement& e, QByteArray&) { e.firstChildElement("Seeds").setAttribute("Size", "2"); }, true, true, true,
       false},
      {"Size missing", [](QDomElement& e, QByteArray&) { e.firstChildElement("Mask").removeAttribute("Size"); }, true,
       false, true, true},
      {"Size negative", [](QDomElement& e, QByteArray&) { e.firstChildElement("Seeds").setAttribute("Size", "-4"); },
       true, true, true, false},
      {"data cut short", [](QDomElement&, QByteArray& d) { d.truncate(d.size() - 3); }, true, true, true, false},
      {"no data file", [](QDomElement&, QByteArray& d) { d.clear(); }, true, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Record and document are built anew for each case, because the damage edits them in place.
    xBoneSegmentationWidgetData record = Filled(3);
    Written w = Write(record);
    c.damage(w.element, w.data);
    xBoneSegmentationWidgetData read;
    EXPECT_EQ(Read(w.element, w.data, read), c.ok);
    EXPECT_EQ(read.mask.Has(), c.mask);
    EXPECT_EQ(read.maskSmooth.Has(), c.smooth);
    EXPECT_EQ(read.seeds.Has(), c.seeds);
    // Where MaskSmooth survives, it must hold its 3 elements whatever happened to its neighbours.
    if (read.maskSmooth.Has()) {
      EXPECT_EQ(read.maskSmooth.values->size(), 3u);
    }
  }
}

}  // namespace
