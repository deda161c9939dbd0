// The minimal-thickness layer of an inlay: a steep-walled cavity, 2 mm deep with a flat floor and
// a scan's ripple on its surface, sunk into the dome of the tooth model; its bottom finished and
// its minimal-thickness shell built as the bottoms step builds them, and the shell closed onto the
// bottom.  CGAL judges the layer: closed, not crossing itself, and still the thickness over the
// floor; and the created bottom (the surface with its border band), which must not cross itself.
#include "../CavityMeshes.h"
#include "../../../../core/tests/CADRuntimeFixture.h"
#include "TestSupport.h"
#include "xCavityBottom.h"
#include "xCgalMeshes.h"
#include "xDocument.h"
#include "xMeshAccess.h"
#include "xMeshLabel.h"
#include "xMinimalThicknessBody.h"
#include "xToothInfo.h"

#include <gtest/gtest.h>

#include <CGAL/Polygon_mesh_processing/self_intersections.h>
#include <CGAL/boost/graph/helpers.h>

#include <vtkNew.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr double kRadius = 2.5;

// The cavity's depth: 2 mm over most of the floor, the wall rising steeply over the outer fifth,
// with a ripple of 0.03 mm.
double SteepDepth(double x, double y) {
  const double r = std::hypot(x, y) / kRadius;
  if (r >= 1.0) return 0.0;
  const double wall = r < 0.8 ? 1.0 : std::cos((r - 0.8) / 0.2 * M_PI / 2);
  return 2.0 * wall + 0.03 * std::sin(9 * x) * std::cos(7 * y) * wall;
}

double Surface(double x, double y) { return cavitytest::DomeHeight(x, y) - SteepDepth(x, y); }

struct SteepCavity {
  SteepCavity() : tooth(3, 6, QString(), 0) {
    vltest::App();
    model = std::make_shared<xMeshLabel>(QStringLiteral("Model"), 0, runtime.document->NextObjectId(),
                                         cavitytest::HeightField(7.0, 0.1, [](double, double) { return true; }, Surface),
                                         false);
    runtime.document->AddObject(model, false);
    xMarginLine* margin = tooth.GetMarginLine(0);
    margin->GetMarginMesh()->DeepCopy(cavitytest::HeightField(
        7.0, 0.1, [](double x, double y) { return x * x + y * y < kRadius * kRadius; }, Surface));
    margin->SetLinePoints(cavitytest::RimOf(margin->GetMarginMesh()));
    bottom = std::make_unique<xCavityBottom>(model->GetId(), &tooth);
  }
  CADRuntimeFixture runtime;
  std::shared_ptr<xMeshLabel> model;
  xToothInfo tooth;
  std::unique_ptr<xCavityBottom> bottom;
};

bool CrossesItself(vtkPolyData* mesh) {
  return CGAL::Polygon_mesh_processing::does_self_intersect(vltest::ToCgalMesh(mesh));
}

}  // namespace

TEST(CavityMinimalThickness, TheLayerOverASteepCavityIsClosedAndDoesNotCrossItself) {
  SteepCavity c;
  ASSERT_TRUE(c.bottom->PrepareUndercut());
  xCavityBottomParameters parameters;
  parameters.NoGapWidth = 0.3f;
  parameters.Gap = 0.06f;
  ASSERT_TRUE(c.bottom->FinalizeBottom(parameters));
  xCavityBorderParameters border;
  border.HorizontalOffset = 0.2f;
  border.Angle = 0.5f;
  border.AngledLength = 0.3f;
  ASSERT_TRUE(c.bottom->BuildBorderBand(border));
  auto created = c.bottom->CreateBottomLabel(nullptr);
  auto shell = c.bottom->FinalizeMinimalThickness(nullptr, 0.5f);
  ASSERT_TRUE(created && shell);
  vtkNew<vtkPolyData> surface, layer;
  created->GetWorldMesh(surface);
  FlipTriangles(surface);
  ASSERT_TRUE(CloseMinimalThicknessShell(shell->GetMesh(), surface, layer));
  EXPECT_TRUE(CGAL::is_closed(vltest::ToCgalMesh(layer)));
  EXPECT_FALSE(CrossesItself(layer));
  // Over the middle of the floor (2 mm down, under its 0.06 mm gap) the layer keeps its 0.5 mm.
  double top = -1e9;
  for (vtkIdType i = 0; i < layer->GetNumberOfPoints(); ++i) {
    const double* p = layer->GetPoint(i);
    if (std::hypot(p[0], p[1]) < 1.0) top = std::max(top, p[2]);
  }
  EXPECT_NEAR(top, Surface(0, 0) + 0.06 + 0.5, 0.1);
}

// The bottom as the bottoms step makes it with its panel's defaults (a tight strip of 1 mm, the
// milling tool anticipated, a border of 0.15 mm out and 0.3 mm at 60 degrees).  The border band
// starts on the rim cut out of the finished surface, which zigzags round that surface's small
// triangles over the steep wall: the band must still run out smoothly, neither folding over
// itself nor over the bottom, or the created label crosses itself and the finished inlay cannot
// take its minimal thickness.
TEST(CavityMinimalThickness, TheCreatedBottomOverASteepCavityDoesNotCrossItself) {
  SteepCavity c;
  ASSERT_TRUE(c.bottom->PrepareUndercut());
  xCavityBottomParameters parameters;
  parameters.NoGapWidth = 1.0f;
  parameters.Gap = 0.03f;
  parameters.AnticipateMilling = true;
  ASSERT_TRUE(c.bottom->FinalizeBottom(parameters));
  xCavityBorderParameters border;
  border.HorizontalOffset = 0.15f;
  border.Angle = float(M_PI / 3);
  border.AngledLength = 0.3f;
  ASSERT_TRUE(c.bottom->BuildBorderBand(border));
  EXPECT_FALSE(CrossesItself(c.bottom->GetBorderBandMesh())) << "the border band folds";
  auto created = c.bottom->CreateBottomLabel(nullptr);
  ASSERT_TRUE(created);
  vtkNew<vtkPolyData> surface;
  created->GetWorldMesh(surface);
  EXPECT_FALSE(CrossesItself(surface)) << "the created bottom crosses itself";
}
