// The polyline interpolation's project record: values written through the saver read back the
// same, the stored bytes decode to the values, and records whose counts and data disagree are
// refused with the interpolation left as it was.

#include "xLoadProject.h"
#include "xPolyLineInterpolation.h"
#include "xPolyLineInterpolationRecord.h"
#include "xSaveProject.h"

#include <QDomDocument>

#include <vtkNew.h>
#include <vtkPoints.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

namespace {

// Writes a small line through the record and reads it back without touching files. Corner gives a
// right angle with segments of length 1 and 3, and Save keeps the resulting element together with
// the data bytes. The element holds offsets into those bytes, so a loader needs both from the same
// save. The refusal test damages one or the other before loading, and finishes with a rearranged
// but valid element.
std::shared_ptr<xPolyLineInterpolation> Corner() {
  vtkNew<vtkPoints> p;
  p->InsertNextPoint(0, 0, 0);
  p->InsertNextPoint(1, 0, 0);
  p->InsertNextPoint(1, 3, 0);
  const float z[3] = {0, 0, 1};
  return std::make_shared<xPolyLineInterpolation>(p, false, z, nullptr, true);
}

// The document is kept because DOM elements only refer into its tree and do not outlive it.
struct Saved {
  QDomDocument document;
  QDomElement element;
  QByteArray data;
};

Saved Save(const std::shared_ptr<xPolyLineInterpolation>& line) {
  Saved saved;
  xSaveProject save("/nowhere", "p", 3);
  QDomElement root = saved.document.createElement("Root");
  saved.document.appendChild(root);
  saved.element = xPolyLineInterpolationRecord(line).WriteData(saved.document, root, &save);
  saved.data = save.GetData();
  return saved;
}

TEST(PolyLineInterpolationRecord, WrittenValuesDecodeAndReadBack) {
  const Saved saved = Save(Corner());
  ASSERT_EQ(saved.element.tagName(), "PolyLineInterpolation");
  // The values as stored: Base64 of little-endian bytes, the table record first.
  const auto value = [&](const char* tag, void* out, int width) {
    const QDomElement e = saved.element.firstChildElement(tag);
    EXPECT_EQ(e.attribute("Size"), "1") << tag;
    const QByteArray bytes = QByteArray::fromBase64(e.text().toLatin1());
    ASSERT_EQ(bytes.size(), width) << tag;
    std::memcpy(out, bytes.constData(), width);
  };
  // The starting values differ from the expected ones. A failed ASSERT inside the lambda leaves
  // only the lambda, so a value that was not decoded still fails its comparison below.
  std::int64_t tableOffset = -1, n = 0, pointsOffset = 0;
  float total = 0;
  char render = 0;
  value("Lenghts", &tableOffset, 8);
  value("Length", &total, 4);
  value("Render", &render, 1);
  value("NumOfPoints", &n, 8);
  value("Points", &pointsOffset, 8);
  EXPECT_EQ(tableOffset, 0);
  EXPECT_EQ(total, 4.f);
  EXPECT_EQ(render, 1);
  EXPECT_EQ(n, 3);
  // The table record comes first and takes 16 bytes: an 8-byte count and two floats.
  EXPECT_EQ(pointsOffset, 16);
  std::int64_t b = 0;
  float table[2];
  std::memcpy(&b, saved.data.constData(), 8);
  std::memcpy(table, saved.data.constData() + 8, 8);
  // The prefix counts bytes, not entries: two floats make 8.
  EXPECT_EQ(b, 8);
  // The table holds the running length at each segment's end as a share of the total: 1/4, then
  // 4/4. The leading 0 is not stored.
  EXPECT_EQ(table[0], 0.25f);
  EXPECT_EQ(table[1], 1.f);
  // 16 bytes of table record, an 8-byte prefix, and three points of three 4-byte floats: 60 in
  // all.
  ASSERT_EQ(saved.data.size(), 16 + 8 + 36);

  xLoadProject load("/nowhere", "p", 3);
  load.SetDataBytes(saved.data);
  xPolyLineInterpolationRecord read;
  ASSERT_TRUE(read.ReadData(saved.element, &load));
  const auto& line = read.GetInterpolation();
  ASSERT_TRUE(line);
  EXPECT_EQ(line->GetParameters(), Corner()->GetParameters());
  EXPECT_EQ(line->GetCoordinates(), Corner()->GetCoordinates());
  EXPECT_EQ(line->GetTotal(), 4.f);
  EXPECT_TRUE(line->GetRender());
  float p[3];
  // Halfway is 2 of 4 along the line, 1 past the corner, hence y = 1. The expected result 3 equals
  // the length of the segment reached.
  EXPECT_EQ(line->Evaluate(0.5f, p), 3.f);
  EXPECT_EQ(p[1], 1.f);
}

TEST(PolyLineInterpolationRecord, InconsistentRecordsAreRefused) {
  struct Case {
    const char* name;
    std::function<void(QDomDocument&, QDomElement&, QByteArray&)> damage;
  };
  const auto setValue = [](QDomElement& element, const char* tag, std::int64_t v) {
    QDomElement e = element.firstChildElement(tag);
    // Replaces the text in place and leaves the Size attribute alone, so only the number itself
    // becomes inconsistent.
    e.firstChild().setNodeValue(QByteArray(reinterpret_cast<const char*>(&v), 8).toBase64());
  };
  // Each case breaks one agreement. Three points need 36 bytes, so a count of 4 asks for 48 and a
  // count of 2 explains only 24.
  const Case cases[] = {
      {"truncated points", [](QDomDocument&, QDomElement&, QByteArray& d) { d.chop(4); }},
      {"table offset past the data",
       [&](QDomDocument&, QDomElement& e, QByteArray&) { setValue(e, "Lenghts", 1000); }},
      {"more points than stored",
       [&](QDomDocument&, QDomElement& e, QByteArray&) { setValue(e, "NumOfPoints", 4); }},
      {"fewer points than stored",
       [&](QDomDocument&, QDomElement& e, QByteArray&) { setValue(e, "NumOfPoints", 2); }},
      {"no points", [&](QDomDocument&, QDomElement& e, QByteArray&) { setValue(e, "NumOfPoints", 0); }},
      {"table byte count disagrees",
       [](QDomDocument&, QDomElement&, QByteArray& d) {
         // 12 bytes would be three table entries, while three points have two segments.
         const std::int64_t b = 12;
         std::memcpy(d.data(), &b, 8);
       }},
      {"misspelt tag is not read", [](QDomDocument&, QDomElement& e, QByteArray&) {
         // "Lenghts" is the tag as stored, so correcting its spelling makes the value unreadable.
         e.firstChildElement("Lenghts").setTagName("Lengths");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Saved anew for each case, since the damage is done to the element's tree itself.
    Saved saved = Save(Corner());
    c.damage(saved.document, saved.element, saved.data);
    xLoadProject load("/nowhere", "p", 3);
    load.SetDataBytes(saved.data);
    auto before = std::make_shared<xPolyLineInterpolation>();
    xPolyLineInterpolationRecord read(before);
    EXPECT_FALSE(read.ReadData(saved.element, &load));
    // Compares the pointer, so a refused record must not have swapped in another interpolation.
    EXPECT_EQ(read.GetInterpolation(), before);
  }
  // Value elements in any order, nested below the record, are found.
  Saved saved = Save(Corner());
  QDomElement nest = saved.document.createElement("Group");
  // appendChild moves the node, so Points now exists only inside Group, which then goes ahead of
  // the other values.
  nest.appendChild(saved.element.firstChildElement("Points"));
  saved.element.insertBefore(nest, saved.element.firstChild());
  xLoadProject load("/nowhere", "p", 3);
  load.SetDataBytes(saved.data);
  xPolyLineInterpolationRecord read;
  EXPECT_TRUE(read.ReadData(saved.element, &load));
}

}  // namespace
