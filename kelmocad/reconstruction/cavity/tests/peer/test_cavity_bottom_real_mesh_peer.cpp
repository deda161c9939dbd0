// The cavity bottom's whole chain on a real mesh: libcgal-demo's larger_sphere.off, scaled to a
// 4 mm ball, stands for the prepared tooth, its cap above z = 2.8 for the cavity; the library
// crown is the ball's upper part under a known similarity.  VTK's vtkImplicitPolyDataDistance
// judges the fit (within 0.05 mm of the ball) and the rim of the adapted crown (on the cap's rim).

#include "../../../../core/tests/CADRuntimeFixture.h"
#include "TestSupport.h"
#include "xArchivedMeshes.h"
#include "xBoundaryStitcher.h"
#include "xCavityBottom.h"
#include "xDocument.h"
#include "xMeshCleaning.h"
#include "xMeshLabel.h"
#include "xToothInfo.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <vtkCellArray.h>
#include <vtkFeatureEdges.h>
#include <vtkIdList.h>
#include <vtkImplicitPolyDataDistance.h>
#include <vtkMatrix4x4.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The triangles of the mesh whose three corners lie above z, sharing the mesh's points.
vtkSmartPointer<vtkPolyData> BallPartAbove(vtkPolyData* mesh, double z) {
  vtkNew<vtkCellArray> polys;
  vtkNew<vtkIdList> ids;
  for (vtkIdType c = 0; c < mesh->GetNumberOfCells(); ++c) {
    mesh->GetCellPoints(c, ids);
    bool keep = ids->GetNumberOfIds() == 3;
    for (vtkIdType k = 0; k < ids->GetNumberOfIds(); ++k) keep = keep && mesh->GetPoint(ids->GetId(k))[2] > z;
    if (keep) polys->InsertNextCell(ids);
  }
  vtkNew<vtkPolyData> part;
  part->SetPoints(mesh->GetPoints());
  part->SetPolys(polys);
  auto out = vtkSmartPointer<vtkPolyData>::New();
  CleanMesh(part, out, false, false, false, "Mesh Clean");
  return out;
}

// The largest and the mean distance of the points within the z range from the surface.
std::pair<double, double> BallDistances(vtkPolyData* points, vtkPolyData* surface, double zMin, double zMax) {
  vtkNew<vtkImplicitPolyDataDistance> distance;
  distance->SetInput(surface);
  double worst = 0, sum = 0;
  int count = 0;
  for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i) {
    double p[3];
    points->GetPoint(i, p);
    if (p[2] < zMin || p[2] > zMax) continue;
    const double d = std::abs(distance->EvaluateFunction(p));
    worst = std::max(worst, d);
    sum += d;
    ++count;
  }
  return {worst, count ? sum / count : 0.0};
}

}  // namespace

TEST(CavityBottomRealMesh, TheChainRunsOnLibcgalsBallFromMarginToAdaptedCrown) {
  vltest::App();
  QTemporaryDir dir;
  const auto ball = vltest::ReadArchivedOffScaled(dir, "larger_sphere.off", 4.0);
  if (!ball) GTEST_SKIP() << "libcgal-demo's larger_sphere.off is not installed";
  CADRuntimeFixture runtime;
  auto model = std::make_shared<xMeshLabel>(QStringLiteral("Model"), 0, runtime.document->NextObjectId(), ball, false);
  runtime.document->AddObject(model, false);
  xToothInfo tooth(3, 6, QString(), 0);
  xMarginLine* margin = tooth.GetMarginLine(0);
  const auto cap = BallPartAbove(ball, 2.8);
  margin->GetMarginMesh()->DeepCopy(cap);
  vtkNew<vtkPoints> rim;
  xBoundaryStitcher::LongestRim(cap, rim);
  ASSERT_GT(rim->GetNumberOfPoints(), 8);
  std::vector<Vec3f> line;
  for (vtkIdType k = 0; k < rim->GetNumberOfPoints(); ++k) {
    double p[3];
    rim->GetPoint(k, p);
    line.push_back(Vec3f{float(p[0]), float(p[1]), float(p[2])});
  }
  margin->SetLinePoints(line);

  xCavityBottom bottom(model->GetId(), &tooth);
  ASSERT_TRUE(bottom.PrepareUndercut());
  ASSERT_TRUE(bottom.SegmentCrown());
  int cavityPoints = 0;
  for (vtkIdType i = 0; i < bottom.GetSegmentedCrownScalars()->GetNumberOfTuples(); ++i)
    cavityPoints += bottom.GetSegmentedCrownScalars()->GetValue(i) == xCavityBottom::kCavityLabel;
  EXPECT_GT(cavityPoints, 10);

  vtkNew<vtkTransform> similarity;
  similarity->PostMultiply();
  similarity->Scale(1.02, 1.02, 1.02);
  similarity->RotateX(3);
  similarity->Translate(0.3, -0.2, 0.5);
  auto crown = std::make_shared<xMeshLabel>(QStringLiteral("36"), 1, runtime.document->NextObjectId(),
                                            BallPartAbove(ball, 0.5), false);
  crown->SetTransform(similarity->GetMatrix());
  runtime.document->AddObject(crown, false);
  bottom.SetCrownId(crown->GetId());
  ASSERT_TRUE(bottom.RefineCrownPlacement());
  vtkNew<vtkPolyData> placed;
  crown->GetWorldMesh(placed);
  // The fit's residual (mean) within 0.05 mm; no point of the band farther than 0.15 (the
  // landmarks are drawn at random, the ball's facets are 0.5 mm wide).
  const auto fit = BallDistances(placed, ball, 1.0, 2.6);
  EXPECT_LT(fit.second, 0.05);
  EXPECT_LT(fit.first, 0.15);

  auto created = std::make_shared<xMeshLabel>(QStringLiteral("36"), 86, runtime.document->NextObjectId(), cap, false);
  runtime.document->AddObject(created, false);
  bottom.SetCreatedId(created->GetId());
  ASSERT_TRUE(bottom.PrepareCrownMerge(0.8f, 0.05f, 0));
  vtkNew<vtkFeatureEdges> rims;
  rims->SetInputData(bottom.CrownMergeMesh);
  rims->BoundaryEdgesOn();
  rims->FeatureEdgesOff();
  rims->NonManifoldEdgesOff();
  rims->ManifoldEdgesOff();
  rims->Update();
  ASSERT_GT(rims->GetOutput()->GetNumberOfPoints(), 8);
  EXPECT_LT(BallDistances(rims->GetOutput(), cap, -100, 100).first, 1e-4);
}
