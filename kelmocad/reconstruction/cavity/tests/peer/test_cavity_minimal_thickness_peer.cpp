// The minimal-thickness layer of an inlay: a steep-walled cavity, 2 mm deep with a flat floor and
// a scan's ripple on its surface, sunk into the dome of the tooth model; its bottom finished and
// its minimal-thickness shell built as the bottoms step builds them, and the shell closed onto the
// bottom.  CGAL judges the layer: closed, not crossing itself, and still the thickness over the
// floor; the created bottom (the surface with its border band), which must not cross itself; and
// the finished inlay, the crown closed onto that bottom with the thickness added.  A second cavity
// ends in a sharp edge just inside a smooth margin, where the cut rim of the bottom zigzags.
#include "../CavityMeshes.h"
#include "../../../../core/tests/CADRuntimeFixture.h"
#include "TestSupport.h"
#include "xCavityBottom.h"
#include "xCgalMeshes.h"
#include "xDocument.h"
#include "xMeshAccess.h"
#include "xMeshLabel.h"
#include "xMinimalThicknessBody.h"
#include "xPointSequences.h"
#include "xToothInfo.h"

#include <gtest/gtest.h>

#include <CGAL/Polygon_mesh_processing/self_intersections.h>
#include <CGAL/boost/graph/helpers.h>

#include <vtkClipPolyData.h>
#include <vtkFeatureEdges.h>
#include <vtkFloatArray.h>
#include <vtkLinearExtrusionFilter.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkPolyDataNormals.h>
#include <vtkTriangleFilter.h>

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

// A cavity 2 mm deep whose wall, 0.25 mm wide, ends in a sharp edge at r = 2.4 below a flat
// shoulder, with the same ripple.
double SharpEdgeDepth(double x, double y) {
  constexpr double edge = 2.4, wall = 0.25;
  const double r = std::hypot(x, y);
  if (r >= edge) return 0.0;
  const double w = r < edge - wall ? 1.0 : std::cos((r - (edge - wall)) / wall * M_PI / 2);
  return 2.0 * w + 0.03 * std::sin(9 * x) * std::cos(7 * y) * w;
}

double SharpEdgeSurface(double x, double y) { return cavitytest::DomeHeight(x, y) - SharpEdgeDepth(x, y); }

// The model clipped exactly at r = kRadius: a smooth margin, 0.1 mm out on the shoulder.
vtkSmartPointer<vtkPolyData> ClippedPatch(vtkPolyData* model) {
  vtkNew<vtkPolyData> marked;
  marked->DeepCopy(model);
  vtkNew<vtkFloatArray> radius;
  radius->SetNumberOfTuples(marked->GetNumberOfPoints());
  for (vtkIdType i = 0; i < marked->GetNumberOfPoints(); ++i) {
    const double* p = marked->GetPoint(i);
    radius->SetValue(i, float(std::hypot(p[0], p[1]) - kRadius));
  }
  marked->GetPointData()->SetScalars(radius);
  vtkNew<vtkClipPolyData> clip;
  clip->SetInputData(marked);
  clip->SetValue(0.0);
  clip->InsideOutOn();
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(clip->GetOutputPort());
  triangles->Update();
  auto patch = vtkSmartPointer<vtkPolyData>::New();
  patch->SetPoints(triangles->GetOutput()->GetPoints());
  patch->SetPolys(triangles->GetOutput()->GetPolys());
  return patch;
}

// The steep cavity's margin is the rim of the model's triangles within the radius; the sharp
// edge's is the model clipped at the radius.
struct SteepCavity {
  explicit SteepCavity(bool sharpEdge = false) : tooth(3, 6, QString(), 0) {
    vltest::App();
    const auto surface = sharpEdge ? SharpEdgeSurface : Surface;
    model = std::make_shared<xMeshLabel>(QStringLiteral("Model"), 0, runtime.document->NextObjectId(),
                                         cavitytest::HeightField(7.0, 0.1, [](double, double) { return true; }, surface),
                                         false);
    runtime.document->AddObject(model, false);
    xMarginLine* margin = tooth.GetMarginLine(0);
    if (sharpEdge)
      margin->GetMarginMesh()->DeepCopy(ClippedPatch(model->GetMesh()));
    else
      margin->GetMarginMesh()->DeepCopy(cavitytest::HeightField(
          7.0, 0.1, [](double x, double y) { return x * x + y * y < kRadius * kRadius; }, surface));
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

// The natural crown's dome within r < 4.5 drawn 4 mm down and capped: a closed library crown,
// outward facing, fitted where the natural crown was.
vtkSmartPointer<vtkPolyData> ToothLikeCrown() {
  vtkNew<vtkLinearExtrusionFilter> extrude;
  extrude->SetInputData(cavitytest::LibraryCrown());
  extrude->SetExtrusionTypeToVectorExtrusion();
  extrude->SetVector(0, 0, -4);
  extrude->CappingOn();
  vtkNew<vtkPolyDataNormals> orient;
  orient->SetInputConnection(extrude->GetOutputPort());
  orient->SplittingOff();
  orient->ConsistencyOn();
  orient->AutoOrientNormalsOn();
  orient->Update();
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->SetPoints(orient->GetOutput()->GetPoints());
  mesh->SetPolys(orient->GetOutput()->GetPolys());
  return mesh;
}

vtkIdType OpenEdgePoints(vtkPolyData* mesh) {
  vtkNew<vtkFeatureEdges> edges;
  edges->SetInputData(mesh);
  edges->BoundaryEdgesOn();
  edges->FeatureEdgesOff();
  edges->NonManifoldEdgesOff();
  edges->ManifoldEdgesOff();
  edges->Update();
  return edges->GetOutput()->GetNumberOfPoints();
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

// The whole inlay: its bottom and minimal-thickness shell made with the parameters given, the
// library crown trimmed to the margin, and "Finish Work" answered "Yes" (the minimal thickness
// added).  The crown's rim meets the bottom's outer rim; the two must be joined into one closed
// piece that does not cross itself, and no message may say the thickness was left out.
void ExpectInlayFinishedClosedWithItsThickness(SteepCavity& c, const xCavityBottomParameters& parameters,
                                               const xCavityBorderParameters& border, float thickness) {
  xCavityBottom& bottom = *c.bottom;
  ASSERT_TRUE(bottom.PrepareUndercut());
  ASSERT_TRUE(bottom.SegmentCrown());
  ASSERT_TRUE(bottom.FinalizeBottom(parameters));
  ASSERT_TRUE(bottom.BuildBorderBand(border));
  auto created = bottom.CreateBottomLabel(nullptr);
  ASSERT_TRUE(created);
  c.runtime.document->AddObject(created, false);
  bottom.SetCreatedId(created->GetId());
  auto shell = bottom.FinalizeMinimalThickness(nullptr, thickness);
  ASSERT_TRUE(shell);
  c.runtime.document->AddObject(shell, false);
  bottom.MinimalThicknessId = shell->GetId();

  auto crown = std::make_shared<xMeshLabel>(QStringLiteral("36"), 1, c.runtime.document->NextObjectId(),
                                            ToothLikeCrown(), false);
  c.runtime.document->AddObject(crown, false);
  bottom.SetCrownId(crown->GetId());
  float centre[3];
  ComputePointsCentroid(crown->GetMesh()->GetPoints(), centre);
  std::copy(centre, centre + 3, bottom.ICPCrownCenter);
  bottom.CrownDirection[2] = 1;
  bottom.ICPCrownDirection[2] = 1;
  ASSERT_TRUE(bottom.PrepareCrownMerge(0.8f, 0.05f, 0));
  std::shared_ptr<xMeshLabel> merged = bottom.CreateMergedCrown();
  ASSERT_TRUE(merged);
  c.runtime.document->AddObject(merged, false);
  bottom.SetMergedId(merged->GetId());

  vltest::MessageRecorder recorder;
  ASSERT_TRUE(bottom.Merge(true, true, true))
      << (recorder.Messages().empty() ? std::string() : recorder.Messages()[0].text.toStdString());
  EXPECT_TRUE(recorder.Messages().empty()) << recorder.Messages()[0].text.toStdString();
  vtkNew<vtkPolyData> piece;
  merged->GetWorldMesh(piece);
  EXPECT_EQ(OpenEdgePoints(piece), 0) << "one closed piece";
  EXPECT_FALSE(CrossesItself(piece)) << "the inlay crosses itself";
}

// The whole inlay over the steep cavity, with the bottoms panel's defaults.
TEST(CavityMinimalThickness, TheInlayOverASteepCavityIsFinishedClosedWithItsThickness) {
  SteepCavity c;
  xCavityBottomParameters parameters;
  parameters.NoGapWidth = 1.0f;
  parameters.Gap = 0.03f;
  parameters.AnticipateMilling = true;
  xCavityBorderParameters border;
  border.HorizontalOffset = 0.15f;
  border.Angle = float(M_PI / 3);
  border.AngledLength = 0.3f;
  ExpectInlayFinishedClosedWithItsThickness(c, parameters, border, 0.2f);
}

// Over the sharp edge the bottom's cut rim runs back and forth over a few hundredths of a
// millimetre, out into spikes that overhang the rim behind them; a border band stepping out from
// such a rim folds over it, and then the thickness cannot be added to the inlay.  With a tight
// strip of 0.3 mm, a gap of 0.06, a border of 0.2 mm out and 0.3 mm at 0.5 rad and a thickness
// of 0.5 mm it did.
TEST(CavityMinimalThickness, TheInlayOverASharpCavityEdgeIsFinishedClosedWithItsThickness) {
  SteepCavity c(true);
  xCavityBottomParameters parameters;
  parameters.NoGapWidth = 0.3f;
  parameters.Gap = 0.06f;
  xCavityBorderParameters border;
  border.HorizontalOffset = 0.2f;
  border.Angle = 0.5f;
  border.AngledLength = 0.3f;
  ExpectInlayFinishedClosedWithItsThickness(c, parameters, border, 0.5f);
}
