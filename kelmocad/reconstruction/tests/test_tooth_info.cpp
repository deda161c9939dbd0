// The tooth record: the 32 positions of the permanent dentition against the ISO 3950 (FDI) and
// Universal charts, the constructors, margin lines and type changes, the insertion direction, and
// the "ToothInfo" element written and read back (bad teeth failing the read).

#include "../../core/tests/TestLog.h"
#include "ToothNumbering.h"
#include "xToothInfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <QDomDocument>

namespace {

// Checks the tooth record against a full chart of the 32 permanent teeth, then its margin lines,
// its insertion direction and its XML element. Each chart row ties together the ways of naming one
// tooth: FDI number, place along the arch, jaw and Universal number. The later tests build a
// tooth, draw lines on it or register a marker, and read back what position, direction and copies
// make of them. Asking a tooth for a line or a marker registration creates it, so the tests use
// the separate queries to see whether one exists.
struct ChartRow {
  int fdi;        // ISO 3950
  int arch;       // place along the arch
  bool upper;
  int universal;  // US chart
};

// The upper arch runs from the patient's left third molar (28) to the right one (18), the lower
// from 38 to 48; the Universal chart counts 1 (upper right third molar) to 32 (lower right).
const ChartRow kChart[32] = {
    {28, 0, true, 16},   {27, 1, true, 15},   {26, 2, true, 14},   {25, 3, true, 13},   {24, 4, true, 12},
    {23, 5, true, 11},   {22, 6, true, 10},   {21, 7, true, 9},    {11, 8, true, 8},    {12, 9, true, 7},
    {13, 10, true, 6},   {14, 11, true, 5},   {15, 12, true, 4},   {16, 13, true, 3},   {17, 14, true, 2},
    {18, 15, true, 1},   {38, 16, false, 17}, {37, 17, false, 18}, {36, 18, false, 19}, {35, 19, false, 20},
    {34, 20, false, 21}, {33, 21, false, 22}, {32, 22, false, 23}, {31, 23, false, 24}, {41, 24, false, 25},
    {42, 25, false, 26}, {43, 26, false, 27}, {44, 27, false, 28}, {45, 28, false, 29}, {46, 29, false, 30},
    {47, 30, false, 31}, {48, 31, false, 32}};

}  // namespace

TEST(ToothInfo, MatchesTheIsoAndUniversalCharts) {
  for (const ChartRow& row : kChart) {
    SCOPED_TRACE(row.fdi);
    // Four arguments give quadrant and number, three give either the arch index or the text. Row
    // 26 goes in as (2, 6), as 2 and as "26", and all have to name the same tooth.
    const xToothInfo parts(row.fdi / 10, row.fdi % 10, "g", 0);
    EXPECT_EQ(parts.GetFDIName(), QString::number(row.fdi));
    EXPECT_EQ(parts.GetArchIndex(), row.arch);
    EXPECT_EQ(parts.IsMaxilla(), row.upper);
    const xToothInfo fromArch(row.arch, "g", 0);
    EXPECT_EQ(fromArch.GetFDIName(), QString::number(row.fdi));
    const xToothInfo fromText(QString::number(row.fdi), "g", 0);
    EXPECT_EQ(fromText.GetArchIndex(), row.arch);
    EXPECT_EQ(UniversalToFDI(QString::number(row.universal)), QString::number(row.fdi));
  }
}

TEST(ToothInfo, ConstructorsAndCopyKeepWhatTheyShould) {
  struct Case {
    const char* text;
    int quadrant, number;
  };
  // Text that is not a two-digit tooth name, here one digit or none, falls back to tooth 11.
  for (const Case& c : {Case{"11", 1, 1}, Case{"47", 4, 7}, Case{"9", 1, 1}, Case{"", 1, 1}}) {
    SCOPED_TRACE(c.text);
    const xToothInfo tooth(QString::fromLatin1(c.text), "g", 0);
    EXPECT_EQ(tooth.GetQuadrant(), c.quadrant);
    EXPECT_EQ(tooth.GetNumber(), c.number);
    EXPECT_EQ(tooth.GetId(), -1);
  }
  // The default constructor leaves quadrant and arch index at -1 until an element is read into the
  // tooth.
  const xToothInfo loading;
  EXPECT_EQ(loading.GetQuadrant(), -1);
  EXPECT_EQ(loading.GetArchIndex(), -1);

  xToothInfo tooth(2, 6, "lib", 0);
  tooth.SetId(3);
  tooth.GetMarginLine(0)->SetLinePoints({{1, 2, 3}});
  // The call is made for its side effect: it gives the original a registration, so its absence
  // from the copy means something.
  tooth.GetMarkerRegistration();
  const xToothInfo copy(tooth);
  EXPECT_EQ(copy.GetFDIName(), "26");
  EXPECT_EQ(copy.GetArchIndex(), 2);
  EXPECT_EQ(copy.GetId(), 3);
  EXPECT_EQ(copy.GetLibraryGuid(), "lib");
  EXPECT_EQ(copy.GetMarginLineCount(), 0) << "margin lines are not copied";
  EXPECT_FALSE(copy.HasMarkerRegistration());
}

TEST(ToothInfo, MarginLinesGrowOnAskingAndGoWithANewType) {
  xToothInfo tooth(3, 6, "g", 0);
  // A negative index gives null and creates nothing.
  EXPECT_EQ(tooth.GetMarginLine(-1), nullptr);
  xMarginLine* second = tooth.GetMarginLine(1);
  EXPECT_EQ(tooth.GetMarginLineCount(), 2);
  EXPECT_EQ(second, tooth.GetMarginLine(1));
  EXPECT_FALSE(tooth.IsMarginLineDefined(0));
  second->SetLinePoints({{0, 0, 0}, {2, 4, 6}});
  EXPECT_TRUE(tooth.IsMarginLineDefined(1));
  EXPECT_FALSE(tooth.HasMarginMesh(1));
  EXPECT_FALSE(tooth.IsMarginLineDefined(2));
  EXPECT_EQ(tooth.GetPosition(1), (Vec3f{1, 2, 3}));
  EXPECT_EQ(tooth.GetCenter(), (Vec3f{1, 2, 3})) << "only drawn lines count";

  tooth.SetType(0);
  EXPECT_EQ(tooth.GetMarginLineCount(), 2) << "the same type keeps the lines";
  EXPECT_FALSE(tooth.RemoveMarginLine(2));
  EXPECT_TRUE(tooth.RemoveMarginLine(0));
  // The drawn line was number 1 and moved down to 0 when the empty one was removed.
  EXPECT_TRUE(tooth.IsMarginLineDefined(0)) << "the gap is closed";
  tooth.GetMarkerRegistration();
  tooth.SetType(1);
  EXPECT_EQ(tooth.GetMarginLineCount(), 0);
  EXPECT_FALSE(tooth.HasMarkerRegistration());

  // A pontic without lines and registration.
  EXPECT_FALSE(tooth.IsMarginLineDefined(0));
  EXPECT_FALSE(tooth.HasMarginMesh(0));
  // With neither a line nor a marker the position is the origin.
  EXPECT_EQ(tooth.GetPosition(0), (Vec3f{0, 0, 0}));
  // A registered marker stands in for the lines.
  tooth.GetMarkerRegistration()->SetRegistered({5, 6, 7}, {0, 1, 0});
  EXPECT_TRUE(tooth.IsMarginLineDefined(0));
  EXPECT_EQ(tooth.GetPosition(0), (Vec3f{5, 6, 7}));
  EXPECT_EQ(tooth.GetDirection(0), (Vec3f{0, 1, 0}));
}

TEST(ToothInfo, DirectionTurnsTowardsTheJawsDefault) {
  struct Case {
    int quadrant;
    Vec3f line;
    Vec3f expected;
  };
  // Quadrants 3 and 4 default to +z, 1 and 2 to -z. An axis pointing against the default is
  // reversed as a whole: in quadrant 3, (0, 0.2, -0.98) becomes (0, -0.2, 0.98), while one that
  // already agrees is kept.
  const Case cases[] = {{3, {0, 0.2f, -0.98f}, {0, -0.2f, 0.98f}},
                        {3, {0, 0.2f, 0.98f}, {0, 0.2f, 0.98f}},
                        {1, {0, 0.2f, 0.98f}, {0, -0.2f, -0.98f}},
                        {2, {0, 0, -1}, {0, 0, -1}}};
  for (const Case& c : cases) {
    xToothInfo tooth(c.quadrant, 6, "g", 0);
    EXPECT_EQ(tooth.GetDirection(0), (Vec3f{0, 0, c.quadrant > 2 ? 1.f : -1.f})) << "no line: the default";
    // A loop running counter-clockwise about c.line: its axis is c.line.
    // (No case lies along x: u = n x x is a direction in the loop's plane.)
    const float l = std::sqrt(c.line[0] * c.line[0] + c.line[1] * c.line[1] + c.line[2] * c.line[2]);
    const float n[3] = {c.line[0] / l, c.line[1] / l, c.line[2] / l};
    float u[3] = {0.f, n[2], -n[1]};
    const float ul = std::sqrt(u[1] * u[1] + u[2] * u[2]);
    u[1] /= ul, u[2] /= ul;
    // v = n x u completes a right-handed frame, so going from u towards v runs counter-clockwise
    // about n.
    const float v[3] = {n[1] * u[2] - n[2] * u[1], n[2] * u[0] - n[0] * u[2], n[0] * u[1] - n[1] * u[0]};
    std::vector<Vec3f> loop;
    for (int i = 0; i < 8; ++i) {
      // The step is a quarter of pi, so eight points make one full turn without repeating the
      // first.
      const float a = float(i) * 0.785398f;
      loop.push_back({std::cos(a) * u[0] + std::sin(a) * v[0], std::cos(a) * u[1] + std::sin(a) * v[1],
                      std::cos(a) * u[2] + std::sin(a) * v[2]});
    }
    tooth.GetMarginLine(0)->SetLinePoints(loop);
    const Vec3f d = tooth.GetDirection(0);
    // The expected vectors are not quite of unit length, about 1.0002, so the tolerance has to be
    // wider than float rounding.
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(d[size_t(k)], c.expected[size_t(k)], 1e-3);
  }
}

TEST(ToothInfo, ElementReadsBackAndBadTeethFailTheRead) {
  TestLog log;
  xToothInfo tooth(4, 7, "{guid}", 0);
  tooth.SetId(2);
  tooth.GetMarginLine(0)->SetLinePoints({{1, 2, 3}, {4, 5, 6}});
  tooth.GetMarginLine(0)->SetAnnotationOrigin(7, 8, 9);
  tooth.GetMarkerRegistration()->SetRegistered({1, 1, 1}, {0, 0, 1});
  QDomDocument doc;
  QDomElement root = doc.createElement("TeethInfo");
  doc.appendChild(root);
  const QDomElement element = tooth.WriteData(doc, root, nullptr);
  QStringList order;
  // Collects the tag names in document order, so that a reordered element fails as well as a
  // missing one.
  for (QDomElement c = element.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) order << c.tagName();
  EXPECT_EQ(order, (QStringList{"LibraryGUID", "Number", "Quadrant", "Type", "Id", "MarginLines", "MarkerRegistration"}));
  EXPECT_EQ(element.firstChildElement("MarginLines").attribute("Count"), "1");

  xToothInfo read;
  ASSERT_TRUE(read.ReadChildren(element, nullptr));
  EXPECT_EQ(read.GetFDIName(), "47");
  EXPECT_EQ(read.GetId(), 2);
  EXPECT_EQ(read.GetLibraryGuid(), "{guid}");
  ASSERT_EQ(read.GetMarginLineCount(), 1);
  EXPECT_EQ(read.GetMarginLine(0)->GetLinePoints().size(), 2u);
  ASSERT_NE(read.GetMarginLine(0)->GetAnnotationOrigin(), nullptr);
  // Once an annotation origin is set, the anchor is that point.
  EXPECT_EQ(read.GetMarginLine(0)->GetAnchor(), (Vec3f{7, 8, 9}));
  EXPECT_TRUE(read.IsMarkerRegistered());
  QDomDocument again;
  QDomElement root2 = again.createElement("TeethInfo");
  again.appendChild(root2);
  read.WriteData(again, root2, nullptr);
  // Comparing the whole text catches a lost value that has no check of its own. It has to come
  // before the next tooth is written, because that one is added to the same root.
  EXPECT_EQ(again.toString(), doc.toString()) << "written again the same";

  // Without margin lines: none come back.
  xToothInfo plain(1, 1, "g", 1);
  QDomElement plainElement = plain.WriteData(doc, root, nullptr);
  EXPECT_TRUE(plainElement.firstChildElement("MarginLines").isNull());
  xToothInfo plainRead;
  ASSERT_TRUE(plainRead.ReadChildren(plainElement, nullptr));
  EXPECT_EQ(plainRead.GetMarginLineCount(), 0);
  EXPECT_TRUE(plainRead.IsPontic());

  // 0 and 9 lie just outside the valid numbers 1 to 8, and -1 is the value of a tooth not yet
  // loaded.
  for (int bad : {0, 9, -1}) {
    SCOPED_TRACE(bad);
    xToothInfo outside(1, 1, "g", 0);
    QDomElement e = outside.WriteData(doc, root, nullptr);
    const std::int32_t value = bad;
    // The new Number element takes the old one's place, so the element stays complete and in order
    // and only the value can fail the read.
    e.replaceChild(xSerialize::WriteArray32(doc, root, "Number", &value, 1), e.firstChildElement("Number"));
    xToothInfo readBad;
    EXPECT_FALSE(readBad.ReadChildren(e, nullptr));
  }
  EXPECT_TRUE(log.Text().contains("Number 9 is outside the tooth chart"));
}
