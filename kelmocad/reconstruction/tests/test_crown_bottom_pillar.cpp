// The crown bottom's support pillar on a flat cap: centred on the margin's centre (the rays sample
// full rings, so their mean is the centre), 0.1 below the cap, along the margin normal, with the
// created object's x axis; null without what it needs.

#include "../../core/tests/CADRuntimeFixture.h"
#include "xCrownBottom.h"
#include "xDocument.h"
#include "xMarginLine.h"
#include "xMeshLabel.h"
#include "xPillar.h"
#include "xToothInfo.h"

#include <gtest/gtest.h>

#include <vtkMatrix4x4.h>
#include <vtkPlaneSource.h>
#include <vtkTransform.h>
#include <vtkTriangleFilter.h>

#include <cmath>

namespace {

// A flat cap 6 x 6 at height z about (cx, cy).
vtkSmartPointer<vtkPolyData> FlatCap(double cx, double cy, double z) {
  vtkNew<vtkPlaneSource> plane;
  plane->SetOrigin(cx - 3, cy - 3, z);
  plane->SetPoint1(cx + 3, cy - 3, z);
  plane->SetPoint2(cx - 3, cy + 3, z);
  plane->SetResolution(30, 30);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(plane->GetOutputPort());
  triangles->Update();
  vtkSmartPointer<vtkPolyData> cap = triangles->GetOutput();
  return cap;
}

void MarginCircle(xToothInfo& tooth, double cx, double cy, double radius) {
  xMarginLine* line = tooth.GetMarginLine(0);
  for (int k = 0; k < 36; ++k) {
    const double a = 2 * M_PI * k / 36;
    line->AddLinePoint({float(cx + radius * std::cos(a)), float(cy + radius * std::sin(a)), 0.0f});
  }
}

}  // namespace

TEST(CrownBottomPillar, CentredOnAFlatCap) {
  CADRuntimeFixture runtime;
  xToothInfo tooth(QStringLiteral("36"), "g", 0);
  auto cap = FlatCap(1, 2, 2);
  xCrownBottom bottom(cap.Get(), &tooth, 0.05f);
  EXPECT_EQ(bottom.CreatePillar(), nullptr) << "no margin line 0";
  MarginCircle(tooth, 1, 2, 3);
  EXPECT_EQ(bottom.CreatePillar(), nullptr) << "no created object";

  auto created = std::make_shared<xMeshLabel>("Crown Bottom", 3, 40, cap, false);
  runtime.document->AddObject(created, false);
  bottom.CreatedId = 40;
  const std::shared_ptr<xPillar> pillar = bottom.CreatePillar();
  ASSERT_NE(pillar, nullptr);
  vtkMatrix4x4* m = pillar->GetTransform()->GetMatrix();
  EXPECT_NEAR(m->GetElement(0, 3), 1.0, 1e-5) << "centred: the rings' mean is the centre";
  EXPECT_NEAR(m->GetElement(1, 3), 2.0, 1e-5);
  EXPECT_NEAR(m->GetElement(2, 3), 1.9, 1e-5) << "0.1 below the cap";
  // z along the margin normal; the lower jaw's -x onto the created object's x.
  EXPECT_NEAR(m->GetElement(2, 2), 1.0, 1e-6);
  EXPECT_NEAR(m->GetElement(0, 0), -1.0, 1e-6);
  EXPECT_FLOAT_EQ(pillar->GetParams().PillarHeight, 0.0f);
  EXPECT_FLOAT_EQ(pillar->GetParams().PillarOffset, 0.0f);
  EXPECT_FLOAT_EQ(pillar->GetParams().PillarOuterRadii, 2.95f);
  EXPECT_FLOAT_EQ(pillar->GetParams().SlotRadii, 1.5f);

  // A cap the rays miss gives no pillar.
  auto far = std::make_shared<xMeshLabel>("Far", 3, 41, FlatCap(20, 20, 2), false);
  runtime.document->AddObject(far, false);
  bottom.CreatedId = 41;
  EXPECT_EQ(bottom.CreatePillar(), nullptr) << "no ray hits";
}
