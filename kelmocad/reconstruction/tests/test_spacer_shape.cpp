// The spacer's shape: its outline (skirt, rounded shoulder, fillet, tapered body, rounded top),
// its size taken from the tooth's margin line, the swept cap lying on the outline with its one
// open rim at the skirt's end, and the skirt carried 5 mm deeper, just outside the margin circle.
#include "xSignedVolume.h"
#include "xSpacer.h"
#include "xToothInfo.h"

#include <gtest/gtest.h>

#include <vtkFeatureEdges.h>
#include <vtkIdList.h>
#include <vtkMath.h>
#include <vtkMassProperties.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

struct Rim {
  vtkIdType points = 0;
  double zMin = 1e9, zMax = -1e9, rMin = 1e9, rMax = -1e9;
  vtkIdType nonManifold = 0;
};

Rim OpenRim(vtkPolyData* mesh) {
  vtkNew<vtkFeatureEdges> edges;
  edges->SetInputData(mesh);
  edges->BoundaryEdgesOn();
  edges->FeatureEdgesOff();
  edges->ManifoldEdgesOff();
  edges->NonManifoldEdgesOn();
  edges->Update();
  Rim rim;
  vtkPolyData* out = edges->GetOutput();
  for (vtkIdType i = 0; i < out->GetNumberOfPoints(); ++i) {
    const double* p = out->GetPoint(i);
    const double r = std::hypot(p[0], p[1]);
    rim.zMin = std::min(rim.zMin, p[2]), rim.zMax = std::max(rim.zMax, p[2]);
    rim.rMin = std::min(rim.rMin, r), rim.rMax = std::max(rim.rMax, r);
  }
  rim.points = out->GetNumberOfPoints();
  vtkNew<vtkFeatureEdges> crossings;
  crossings->SetInputData(mesh);
  crossings->BoundaryEdgesOff();
  crossings->FeatureEdgesOff();
  crossings->ManifoldEdgesOff();
  crossings->NonManifoldEdgesOn();
  crossings->Update();
  rim.nonManifold = crossings->GetOutput()->GetNumberOfCells();
  return rim;
}

}  // namespace

TEST(SpacerShape, TheOutlineRunsFromTheSkirtOverTheShoulderAndTheBodyToTheTop) {
  const xSpacerParameters p;  // O 0.3, Re = Ri 2.75, Ce = Ci 0.2, E 0.2, H 6.5, Rt 2.25, Ct 0.5
  vtkNew<vtkPoints> outline;
  SpacerProfile(p, 10, outline);
  ASSERT_EQ(outline->GetNumberOfPoints(), 32);
  const struct {
    int index;
    double r, z;
    const char* what;
  } expected[] = {
      {0, 2.75, 0.3 - 0.2 - 0.2, "the skirt's lower end"},
      {1, 2.75, 0.1, "the shoulder edge starts"},
      {10, 2.55, 0.3, "the shoulder edge ends on the shoulder"},
      {11, 2.95, 0.3, "the fillet starts Ci out on the shoulder"},
      {20, 2.75, 0.5, "the fillet ends on the body"},
      {21, 2.25, 6.3, "the top edge starts"},
      {30, 1.75, 6.8, "the top edge ends on the top"},
      {31, 0.0, 6.8, "the top's centre"},
  };
  for (const auto& e : expected) {
    const double* q = outline->GetPoint(e.index);
    EXPECT_NEAR(q[0], e.r, 1e-6) << e.what;
    EXPECT_NEAR(q[1], 0.0, 1e-12) << e.what;
    EXPECT_NEAR(q[2], e.z, 1e-6) << e.what;
  }
}

TEST(SpacerShape, ItsSizeComesFromTheMarginLinesRadiusWhenTheLineHasOne) {
  xToothInfo sized("36", QString(), 0);
  sized.GetMarginLine(0)->SetRadius(2.0f);
  const xSpacer fromLine(&sized);
  EXPECT_FLOAT_EQ(fromLine.GetParams().BottomExtRadii, 2.0f);
  EXPECT_FLOAT_EQ(fromLine.GetParams().BottomIntRadii, 1.5f);
  EXPECT_FLOAT_EQ(fromLine.GetParams().TopRadii, 1.5f);
  EXPECT_FLOAT_EQ(fromLine.GetParams().Height, 3.5f);

  // Implant sites carry no radius: the defaults stand rather than radii below zero.
  xToothInfo plain("46", QString(), 0);
  plain.GetMarginLine(0);
  const xSpacer withoutRadius(&plain);
  EXPECT_FLOAT_EQ(withoutRadius.GetParams().BottomExtRadii, 2.75f);
  EXPECT_FLOAT_EQ(withoutRadius.GetParams().TopRadii, 2.25f);
  EXPECT_FLOAT_EQ(withoutRadius.GetParams().Height, 6.5f);
}

TEST(SpacerShape, TheCapLiesOnItsOutlineOpenAtTheSkirtAndTheSkirtReachesFiveMillimetresDeeper) {
  xSpacer spacer(nullptr);
  xSpacerParameters p;
  p.BottomIntRadii = 2.4f;
  p.BottomExtension = 0.6f;
  spacer.SetParams(p);
  vtkNew<vtkPoints> outline;
  SpacerProfile(p, 10, outline);
  vtkPolyData* cap = spacer.GetMeshData();
  ASSERT_GT(cap->GetNumberOfPolys(), 0);
  double worst = 0;
  for (vtkIdType i = 0; i < cap->GetNumberOfPoints(); ++i) {
    const double* q = cap->GetPoint(i);
    double nearest = std::numeric_limits<double>::max();
    for (vtkIdType k = 0; k < outline->GetNumberOfPoints(); ++k) {
      const double* o = outline->GetPoint(k);
      nearest = std::min(nearest, std::hypot(std::hypot(q[0], q[1]) - o[0], q[2] - o[2]));
    }
    worst = std::max(worst, nearest);
  }
  EXPECT_LT(worst, 1e-5) << "every point of the cap is a point of the outline turned about z";
  const double skirtEnd = p.BottomOffset - p.BottomExtRoundness - p.BottomExtension;
  const Rim rim = OpenRim(cap);
  EXPECT_EQ(rim.points, 200) << "one rim, one point per sweep step";
  EXPECT_NEAR(rim.zMin, skirtEnd, 1e-5);
  EXPECT_NEAR(rim.zMax, skirtEnd, 1e-5);
  EXPECT_NEAR(rim.rMin, p.BottomExtRadii, 1e-3);
  EXPECT_EQ(rim.nonManifold, 0);

  // Deepened and closed for the union with the model: no rim left, outward, and its volume that
  // of the outline turned about z (Pappus) plus the 5 mm skirt cylinder.
  vtkNew<vtkPolyData> deep;
  spacer.GetExtrudedMesh(deep);
  const Rim deepRim = OpenRim(deep);
  EXPECT_EQ(deepRim.points, 0);
  EXPECT_EQ(deepRim.nonManifold, 0);
  double bounds[6];
  deep->GetBounds(bounds);
  EXPECT_NEAR(bounds[4], skirtEnd - 5.0, 1e-4);
  EXPECT_NEAR(bounds[5], p.BottomOffset + p.Height, 1e-5) << "the top stays";
  double swept = 0;  // the outline's frusta, from the skirt's end up to the top
  for (vtkIdType k = 0; k + 1 < outline->GetNumberOfPoints(); ++k) {
    double a[3], b[3];
    outline->GetPoint(k, a);
    outline->GetPoint(k + 1, b);
    swept += M_PI * (b[2] - a[2]) * (a[0] * a[0] + a[0] * b[0] + b[0] * b[0]) / 3.0;
  }
  const double expected = swept + M_PI * p.BottomExtRadii * p.BottomExtRadii * 5.0;
  vtkNew<vtkMassProperties> mass;
  mass->SetInputData(deep);
  mass->Update();
  EXPECT_NEAR(mass->GetVolume(), expected, 0.01 * expected);
  EXPECT_GT(SignedVolume(deep), 0) << "faces outward";

  // Below the cap the skirt encloses the BottomExtRadii circle, chords and all, with a hundredth
  // to spare: a straight wall lying on the margin circle stays inside it instead of weaving
  // through it.
  double skirt = std::numeric_limits<double>::max();
  for (vtkIdType i = 0; i < deep->GetNumberOfPoints(); ++i) {
    const double* q = deep->GetPoint(i);
    const double r = std::hypot(q[0], q[1]);
    if (q[2] < skirtEnd - 1e-3 && r > p.BottomExtRadii / 2) skirt = std::min(skirt, r);
  }
  EXPECT_GE(skirt * std::cos(M_PI / 200), p.BottomExtRadii + 0.0099);
  EXPECT_LT(skirt, p.BottomExtRadii + 0.02) << "and hugs it";
}
