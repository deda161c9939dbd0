// The abutment records keep what the abutment tools set: the kind's values, the tube thickness
// and the notch with its placement survive a write and a read; the notch writes its own element
// and a second save is identical; earlier projects' notch records still load, a placement that
// is not finite is not taken and a value of the wrong width fails.  The scan-abutment
// reconstruction finds and reshapes its support bottoms by tooth.
#include "../../core/tests/CADRuntimeFixture.h"

#include "xAbutmentNotch.h"
#include "xAbutmentTelescopic.h"
#include "xAbutmentWaxup.h"
#include "xScanAbutmentReconstruction.h"
#include "xToothInfo.h"

#include <gtest/gtest.h>

#include <QDomDocument>
#include <QStringList>

#include <vtkMatrix4x4.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

#include <cmath>
#include <cstdint>
#include <string>

namespace {

// The placement both turns and shifts, so a transposed or half-read matrix would show.
// vtkTransform premultiplies unless told otherwise, so the shift is turned as well: the matrix's
// last column holds (cos 30 - 2 sin 30, sin 30 + 2 cos 30, 3), about (-0.134, 2.232, 3), and not
// (1, 2, 3).
std::unique_ptr<xAbutmentNotch> PlacedNotch() {
  auto notch = std::make_unique<xAbutmentNotch>();
  xAbutmentNotchParameters values;
  values.Thickness = 0.6f;
  values.Width = 2.5f;
  values.Height = 3.5f;
  values.Roundness = 0.2f;
  values.Subtract = 0;
  notch->SetParameters(values);
  vtkNew<vtkTransform> placement;
  placement->RotateZ(30);
  placement->Translate(1, 2, 3);
  notch->SetTransformMatrix(placement->GetMatrix());
  return notch;
}

// Writes one abutment into a document held in memory and reads the returned element straight into
// the other; no project is passed to either side. It returns void because ASSERT_TRUE needs that,
// and a failed read ends only this helper: the calling test runs on and reports the values that
// did not arrive.
template <class Kind>
void RoundTrip(Kind& written, Kind& read) {
  QDomDocument doc;
  QDomElement root = doc.createElement("Abutments");
  doc.appendChild(root);
  const QDomElement element = written.WriteData(doc, root, nullptr);
  ASSERT_TRUE(read.ReadChildren(element, nullptr));
}

// Two kinds take the same trip: a waxup with tube thickness and notch set, then a telescopic with
// neither, so that a missing notch and an untouched thickness are covered too.
TEST(AbutmentRecords, KindValuesTubeThicknessAndNotchSurviveWriteAndRead) {
  CADRuntimeFixture runtime;
  xAbutmentWaxup waxup;
  xAbutmentWaxupParameters record;
  record.ShrinkValue = 1.3f;
  record.Angle = 7.f;
  waxup.SetParameters(record);
  waxup.SetTubeThickness(0.3f);
  // The waxup takes the notch over, so the placement to compare with is later fetched back through
  // waxup.GetNotch().
  waxup.SetNotch(PlacedNotch());
  xAbutmentWaxup readWaxup;
  RoundTrip(waxup, readWaxup);
  EXPECT_FLOAT_EQ(readWaxup.GetShrinkValue(), 1.3f);
  EXPECT_FLOAT_EQ(readWaxup.GetAngle(), 7.f);
  EXPECT_FLOAT_EQ(readWaxup.GetTubeThickness(), 0.3f);
  // Fatal, because the lines below dereference the notch.
  ASSERT_NE(readWaxup.GetNotch(), nullptr);
  const xAbutmentNotchParameters values = readWaxup.GetNotch()->GetParameters();
  EXPECT_FLOAT_EQ(values.Thickness, 0.6f);
  EXPECT_FLOAT_EQ(values.Width, 2.5f);
  EXPECT_FLOAT_EQ(values.Height, 3.5f);
  EXPECT_FLOAT_EQ(values.Roundness, 0.2f);
  EXPECT_EQ(values.Subtract, 0);
  // Each of the 16 elements is compared, so the turn is checked as well as the shift.
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      EXPECT_DOUBLE_EQ(readWaxup.GetNotch()->GetTransform()->GetMatrix()->GetElement(i, j),
                       waxup.GetNotch()->GetTransform()->GetMatrix()->GetElement(i, j));

  // No notch and no tube thickness are set here: the read must leave the notch null rather than
  // make an empty one, and the thickness comes back as 0.2.
  xAbutmentTelescopic telescopic;
  xAbutmentTelescopicParameters narrow;
  narrow.Diameter = 0.7f;
  narrow.Angle = 2.f;
  telescopic.SetParameters(narrow);
  xAbutmentTelescopic readTelescopic;
  RoundTrip(telescopic, readTelescopic);
  EXPECT_FLOAT_EQ(readTelescopic.GetDiameter(), 0.7f);
  EXPECT_FLOAT_EQ(readTelescopic.GetAngle(), 2.f);
  EXPECT_EQ(readTelescopic.GetNotch(), nullptr);
  EXPECT_FLOAT_EQ(readTelescopic.GetTubeThickness(), 0.2f);

  // Made anew: the defaults of a new abutment.
  EXPECT_FLOAT_EQ(xAbutmentTelescopic().GetDiameter(), 1.1f);
  // The default differs from the 1.3 read back above, so that value can only have come from the
  // record.
  EXPECT_FLOAT_EQ(xAbutmentWaxup().GetShrinkValue(), 0.75f);
}

// Looks at the written elements themselves, which a round trip alone would not do: a writer and a
// reader that agreed on another layout would still pass the test above.
TEST(AbutmentRecords, TheNotchIsWrittenInItsOwnElementAndASecondSaveIsIdentical) {
  CADRuntimeFixture runtime;
  xAbutmentWaxup waxup;
  waxup.SetNotch(PlacedNotch());
  QDomDocument doc;
  QDomElement root = doc.createElement("Abutments");
  doc.appendChild(root);
  const QDomElement element = waxup.WriteData(doc, root, nullptr);
  const QDomElement notch = element.firstChildElement("AbutmentNotch");
  ASSERT_FALSE(notch.isNull());
  EXPECT_TRUE(element.firstChildElement("Notch").isNull());
  QStringList tags;
  // Gathers the child tags in document order; the list comparison then fails on a missing, an
  // added or a moved element.
  for (QDomElement c = notch.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) tags << c.tagName();
  EXPECT_EQ(tags, QStringList({"Thickness", "Width", "Height", "Roundness", "Subtract", "Transform"}));

  xAbutmentWaxup read;
  ASSERT_TRUE(read.ReadChildren(element, nullptr));
  // The second document gets a root of the same name, so the two can be compared as whole byte
  // arrays. This also catches a value that shifts slightly when it is read and written again.
  QDomDocument again;
  QDomElement againRoot = again.createElement("Abutments");
  again.appendChild(againRoot);
  read.WriteData(again, againRoot, nullptr);
  EXPECT_EQ(again.toByteArray(), doc.toByteArray());
}

namespace {

// A notch record as earlier projects wrote it: four sizes, an int32 Subtract, the placement.
QDomElement OldNotchRecord(QDomDocument& doc, const QString& tag, int sizeCount, const vtkMatrix4x4* placement) {
  // The element is created in the document but not attached; the caller appends it. sizeCount must
  // not exceed 4, the length of the array. The sizes stand in the order thickness, width, height,
  // roundness, so a count of 3 leaves out the roundness of 0.2.
  QDomElement element = doc.createElement(tag);
  const float sizes[4] = {0.6f, 2.5f, 3.5f, 0.2f};
  const std::int32_t subtract = 0;
  xSerialize::WriteArray32(doc, element, "Sizes", sizes, sizeCount);
  xSerialize::WriteArray32(doc, element, "Subtract", &subtract, 1);
  xSerialize::WriteArray64(doc, element, "Transform", placement->GetData(), 16);
  return element;
}

}  // namespace

// Each case builds an old record by hand, reads it, and, where it is readable, saves it again to
// see it change over to the present layout.
TEST(AbutmentRecords, EarlierProjectsNotchRecordsAreStillRead) {
  CADRuntimeFixture runtime;
  vtkNew<vtkTransform> placement;
  placement->RotateZ(30);
  placement->Translate(1, 2, 3);
  // A new vtkMatrix4x4 is the identity, so a single element of this placement is not finite.
  vtkNew<vtkMatrix4x4> bad;
  bad->SetElement(0, 3, std::nan(""));
  struct Case {
    const char* tag;
    int sizeCount;
    bool finite;
    bool readable;
  } cases[] = {{"Notch", 4, true, true},
               {"AbutmentNotch", 4, true, true},  // the same inside under the newer name
               {"Notch", 4, false, true},         // a placement that is not finite is not taken
               {"Notch", 3, true, false}};        // three sizes for four: the read fails
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + " " + std::to_string(c.sizeCount) + (c.finite ? "" : " nan"));
    QDomDocument doc;
    QDomElement element = doc.createElement("AbutmentWaxup");
    doc.appendChild(element);
    element.appendChild(OldNotchRecord(doc, c.tag, c.sizeCount, c.finite ? placement->GetMatrix() : bad.Get()));
    xAbutmentWaxup read;
    ASSERT_EQ(read.ReadChildren(element, nullptr), c.readable);
    // The waxup had no notch before the read, so a null pointer here shows that the failing record
    // left none behind.
    if (!c.readable) {
      EXPECT_EQ(read.GetNotch(), nullptr) << "nothing half read";
      continue;
    }
    ASSERT_NE(read.GetNotch(), nullptr);
    const xAbutmentNotchParameters values = read.GetNotch()->GetParameters();
    EXPECT_EQ(values.Thickness, 0.6f);
    EXPECT_EQ(values.Width, 2.5f);
    EXPECT_EQ(values.Height, 3.5f);
    EXPECT_EQ(values.Roundness, 0.2f);
    EXPECT_EQ(values.Subtract, 0);
    // With the NaN placement the notch is still read, sizes included, but keeps the identity:
    // double(i == j) gives 1 on the diagonal and 0 elsewhere. The comparison is exact, as the
    // placement is stored in 64-bit values.
    vtkMatrix4x4* got = read.GetNotch()->GetTransform()->GetMatrix();
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j)
        EXPECT_EQ(got->GetElement(i, j), c.finite ? placement->GetMatrix()->GetElement(i, j) : double(i == j));
    EXPECT_GT(read.GetNotch()->GetMesh()->GetNumberOfPoints(), 0) << "built from the values read";

    // Saved again, the notch takes its own element, which reads back to the same notch.
    QDomDocument saved;
    QDomElement root = saved.createElement("Abutments");
    saved.appendChild(root);
    const QDomElement written = read.WriteData(saved, root, nullptr);
    EXPECT_TRUE(written.firstChildElement("Notch").isNull());
    EXPECT_TRUE(written.firstChildElement("AbutmentNotch").firstChildElement("Sizes").isNull());
    xAbutmentWaxup reread;
    ASSERT_TRUE(reread.ReadChildren(written, nullptr));
    ASSERT_NE(reread.GetNotch(), nullptr);
    EXPECT_EQ(reread.GetNotch()->GetParameters().Roundness, 0.2f);
    // Element (1, 3) is about 2.232 for the finite placement and 0 for the refused one, so the
    // second trip is checked in both cases.
    EXPECT_EQ(reread.GetNotch()->GetTransform()->GetMatrix()->GetElement(1, 3), got->GetElement(1, 3));
  }
}

// The reading waxup already holds a default notch, so the test can tell a read that fails cleanly
// from one that replaces or partly fills what was there.
TEST(AbutmentRecords, ANotchValueOfTheWrongWidthFailsAndLeavesTheHeldNotch) {
  CADRuntimeFixture runtime;
  xAbutmentWaxup waxup;
  waxup.SetNotch(PlacedNotch());
  QDomDocument doc;
  QDomElement root = doc.createElement("Abutments");
  doc.appendChild(root);
  QDomElement element = waxup.WriteData(doc, root, nullptr);
  QDomElement notch = element.firstChildElement("AbutmentNotch");
  ASSERT_FALSE(notch.isNull());
  // QDomElement is a handle to a shared node, so swapping the child here also changes the tree
  // under element, which is what gets read below.
  notch.removeChild(notch.firstChildElement("Width"));
  const float two[2] = {1.f, 2.f};
  xSerialize::WriteArray32(doc, notch, "Width", two, 2);
  xAbutmentWaxup read;
  read.SetNotch(std::make_unique<xAbutmentNotch>());
  const xAbutmentNotch* held = read.GetNotch();
  EXPECT_FALSE(read.ReadChildren(element, nullptr));
  // The same pointer shows that the notch was not exchanged. Its width is still the default 3.0,
  // neither the 2.5 of the written notch nor the 1 or 2 of the damaged field.
  EXPECT_EQ(read.GetNotch(), held);
  EXPECT_EQ(read.GetNotch()->GetParameters().Width, 3.0f);
}

TEST(AbutmentRecords, SupportBottomsByToothAndTheirShape) {
  xScanAbutmentReconstruction r;
  xReconstructionRecord::Teeth teeth;
  teeth.push_back(std::make_unique<xToothInfo>(QString("14"), "g", 0));
  teeth.push_back(std::make_unique<xToothInfo>(QString("15"), "g", 1));
  r.AddTeeth(std::move(teeth));
  // Taken from the reconstruction after the move, since the local list has given its teeth away.
  xToothInfo* tooth = r.GetTeeth()[0].get();
  const double origin[3] = {0, 0, 0};
  // The map is keyed by the tooth's id. Only tooth 14 gets a bottom, with a rim of four points at
  // distance 1 from the origin in the plane z = 0; tooth 15 stays without one for the lookups
  // below.
  r.SupportBottoms[tooth->GetId()] = std::make_unique<xSupportBottom>(
      tooth, -1, origin, std::vector<std::array<double, 3>>{{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}});
  xSupportBottom* bottom = r.GetSupportBottom(tooth);
  ASSERT_NE(bottom, nullptr);
  EXPECT_EQ(r.GetSupportBottom(r.GetTeeth()[1].get()), nullptr);
  EXPECT_EQ(r.GetSupportBottom(nullptr), nullptr);
  EXPECT_EQ(r.GetSupportBottoms(), (std::vector<xSupportBottom*>{bottom}));
  EXPECT_EQ(bottom->GetSupportTransform(), nullptr) << "no document object";
  vtkPolyData* curve = bottom->GetCurve();
  EXPECT_EQ(curve->GetNumberOfPoints(), 4);
  EXPECT_EQ(bottom->GetBorderMesh()->GetNumberOfPolys(), 24) << "the border is on by default: three bands of 8";

  xSupportBottomParameters record;
  record.EnableSupportBorder = false;
  record.HorizontalOffset = 0.5f;
  record.VerticalOffset = 0.25f;
  // The list mixes a tooth without a bottom, the tooth with one, and null: the first and the last
  // must be passed over without stopping the change to the one between them.
  r.ApplySupportBottomParameters({r.GetTeeth()[1].get(), tooth, nullptr}, record);
  EXPECT_EQ(bottom->GetCurve(), curve) << "the same data object";
  double p[3];
  curve->GetPoint(1, p);
  EXPECT_NEAR(p[1], 1.0, 1e-6) << "the curve is the rim itself";
  EXPECT_NEAR(p[2], 0.0, 1e-6);
  EXPECT_EQ(bottom->GetBorderMesh()->GetNumberOfPolys(), 0);
  EXPECT_FALSE(bottom->GetParameters().EnableSupportBorder);
  // The band starts on the rim, steps out in its plane and rises by the angled and the vertical
  // steps along the support's axis.
  record.EnableSupportBorder = true;
  bottom->Apply(record);
  vtkPolyData* band = bottom->GetBorderMesh();
  // Four rings of four points: the rim first, then one ring for the outer edge of each of the
  // three bands. Points 4 to 7 are therefore the ring after the outward step, and 12 to 15 the
  // last one.
  ASSERT_EQ(band->GetNumberOfPoints(), 4 + 3 * 4);
  band->GetPoint(1, p);
  EXPECT_NEAR(p[1], 1.0, 1e-6);
  EXPECT_NEAR(p[2], 0.0, 1e-6);
  for (vtkIdType i = 4; i < 8; ++i) {
    band->GetPoint(i, p);
    EXPECT_NEAR(p[2], 0.0, 1e-5);
    EXPECT_GT(std::hypot(p[0], p[1]), 1.0);
  }
  // The height is the angled step, 0.3 long at 60 degrees, plus the VerticalOffset of 0.25 set
  // above: 0.260 + 0.25 = 0.510. The angled step's length and angle are not set by this test, so a
  // change of their defaults shows up here.
  for (vtkIdType i = 12; i < 16; ++i) EXPECT_NEAR(band->GetPoint(i)[2], 0.3 * std::sin(M_PI / 3) + 0.25, 1e-5);
}

}  // namespace
