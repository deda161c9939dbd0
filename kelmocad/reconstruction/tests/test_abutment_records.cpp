// The abutment records keep what the abutment tools set: the kind's values, the tube thickness
// and the notch with its placement survive a write and a read; a notch placement that is not
// finite is not taken.  The scan-abutment reconstruction finds and reshapes its support bottoms
// by tooth.
#include "../../core/tests/CADRuntimeFixture.h"

#include "xAbutmentNotch.h"
#include "xAbutmentTelescopic.h"
#include "xAbutmentWaxup.h"
#include "xScanAbutmentReconstruction.h"
#include "xToothInfo.h"

#include <gtest/gtest.h>

#include <QDomDocument>

#include <vtkMatrix4x4.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

#include <cmath>

namespace {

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

template <class Kind>
void RoundTrip(Kind& written, Kind& read) {
  QDomDocument doc;
  QDomElement root = doc.createElement("Abutments");
  doc.appendChild(root);
  const QDomElement element = written.WriteData(doc, root, nullptr);
  ASSERT_TRUE(read.ReadChildren(element, nullptr));
}

TEST(AbutmentRecords, KindValuesTubeThicknessAndNotchSurviveWriteAndRead) {
  CADRuntimeFixture runtime;
  xAbutmentWaxup waxup;
  xAbutmentWaxupParameters record;
  record.ShrinkValue = 1.3f;
  record.Angle = 7.f;
  waxup.SetParameters(record);
  waxup.SetTubeThickness(0.3f);
  waxup.SetNotch(PlacedNotch());
  xAbutmentWaxup readWaxup;
  RoundTrip(waxup, readWaxup);
  EXPECT_FLOAT_EQ(readWaxup.GetShrinkValue(), 1.3f);
  EXPECT_FLOAT_EQ(readWaxup.GetAngle(), 7.f);
  EXPECT_FLOAT_EQ(readWaxup.GetTubeThickness(), 0.3f);
  ASSERT_NE(readWaxup.GetNotch(), nullptr);
  const xAbutmentNotchParameters values = readWaxup.GetNotch()->GetParameters();
  EXPECT_FLOAT_EQ(values.Thickness, 0.6f);
  EXPECT_FLOAT_EQ(values.Width, 2.5f);
  EXPECT_FLOAT_EQ(values.Height, 3.5f);
  EXPECT_FLOAT_EQ(values.Roundness, 0.2f);
  EXPECT_EQ(values.Subtract, 0);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      EXPECT_DOUBLE_EQ(readWaxup.GetNotch()->GetTransform()->GetMatrix()->GetElement(i, j),
                       waxup.GetNotch()->GetTransform()->GetMatrix()->GetElement(i, j));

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
  EXPECT_FLOAT_EQ(xAbutmentWaxup().GetShrinkValue(), 0.75f);
}

TEST(AbutmentRecords, ANotchPlacementThatIsNotFiniteIsNotTaken) {
  CADRuntimeFixture runtime;
  xAbutmentWaxup waxup;
  waxup.SetNotch(std::make_unique<xAbutmentNotch>());
  QDomDocument doc;
  QDomElement root = doc.createElement("Abutments");
  doc.appendChild(root);
  QDomElement element = waxup.WriteData(doc, root, nullptr);
  QDomElement notch = element.firstChildElement("Notch");
  QDomElement transform = notch.firstChildElement("Transform");
  notch.removeChild(transform);
  double bad[16];
  vtkMatrix4x4::Identity(bad);
  bad[3] = std::nan("");
  xSerialize::WriteArray64(doc, notch, "Transform", bad, 16);
  xAbutmentWaxup read;
  ASSERT_TRUE(read.ReadChildren(element, nullptr));
  ASSERT_NE(read.GetNotch(), nullptr);
  EXPECT_DOUBLE_EQ(read.GetNotch()->GetTransform()->GetMatrix()->Determinant(), 1.0) << "left at the origin";
  EXPECT_TRUE(std::isfinite(read.GetNotch()->GetTransform()->GetMatrix()->GetElement(0, 3)));
}

TEST(AbutmentRecords, SupportBottomsByToothAndTheirShape) {
  xScanAbutmentReconstruction r;
  xReconstructionRecord::Teeth teeth;
  teeth.push_back(std::make_unique<xToothInfo>(QString("14"), "g", 0));
  teeth.push_back(std::make_unique<xToothInfo>(QString("15"), "g", 1));
  r.AddTeeth(std::move(teeth));
  xToothInfo* tooth = r.GetTeeth()[0].get();
  const double origin[3] = {0, 0, 0};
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
  EXPECT_EQ(bottom->GetBorderMesh()->GetNumberOfPolys(), 8) << "the border is on by default";

  xSupportBottomParameters record;
  record.EnableSupportBorder = false;
  record.HorizontalOffset = 0.5f;
  record.VerticalOffset = 0.25f;
  r.ApplySupportBottomParameters({r.GetTeeth()[1].get(), tooth, nullptr}, record);
  EXPECT_EQ(bottom->GetCurve(), curve) << "the same data object";
  double p[3];
  curve->GetPoint(1, p);
  EXPECT_NEAR(p[1], 1.0, 1e-6) << "the curve is the rim itself";
  EXPECT_NEAR(p[2], 0.0, 1e-6);
  EXPECT_EQ(bottom->GetBorderMesh()->GetNumberOfPolys(), 0);
  EXPECT_FALSE(bottom->GetParameters().EnableSupportBorder);
  // The band starts the offsets outside and below the rim.
  record.EnableSupportBorder = true;
  bottom->Apply(record);
  bottom->GetBorderMesh()->GetPoint(2, p);
  EXPECT_NEAR(p[1], 1.5, 1e-6);
  EXPECT_NEAR(p[2], -0.25, 1e-6);
}

}  // namespace
