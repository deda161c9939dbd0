// The iterative closest point transform judged by VTK's: libcgal-demo's bunny (scaled to 100 mm)
// moved by a known similarity (4 % larger, 6 degrees, 2 mm) comes back onto itself as closely as
// vtkIterativeClosestPointTransform brings it, in every weighting mode.
#include "xArchivedMeshes.h"

#include "xIterativeClosestPointTransform.h"

#include <gtest/gtest.h>

#include <vtkIterativeClosestPointTransform.h>
#include <vtkLandmarkTransform.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

#include <cmath>
#include <string>

namespace {

// RMS distance between where `fit` and the true inverse put the moved points.
double Residual(vtkPolyData* moved, vtkPolyData* original, vtkLinearTransform* fit) {
  double sum = 0;
  for (vtkIdType i = 0; i < moved->GetNumberOfPoints(); ++i) {
    double q[3];
    fit->TransformPoint(moved->GetPoint(i), q);
    sum += vtkMath::Distance2BetweenPoints(q, original->GetPoint(i));
  }
  return std::sqrt(sum / double(moved->GetNumberOfPoints()));
}

}  // namespace

TEST(IterativeClosestPointPeer, BunnyMovedByASimilarityComesBackAsCloseAsWithVtk) {
  QTemporaryDir dir;
  vtkSmartPointer<vtkPolyData> bunny = vltest::ReadArchivedOffScaled(dir, "bunny00.off", 100);
  ASSERT_TRUE(bunny) << "libcgal-demo's bunny00.off";
  double c[3];
  bunny->GetCenter(c);
  vtkNew<vtkTransform> move;
  move->PostMultiply();
  move->Translate(-c[0], -c[1], -c[2]);
  move->Scale(1.04, 1.04, 1.04);
  move->RotateWXYZ(6, 0.2, 1, 0.4);
  move->Translate(c[0] + 2, c[1] - 1, c[2] + 1);
  vtkNew<vtkTransformPolyDataFilter> moving;
  moving->SetInputData(bunny);
  moving->SetTransform(move);
  moving->Update();
  vtkSmartPointer<vtkPolyData> moved = moving->GetOutput();

  vtkNew<vtkIterativeClosestPointTransform> vtk;
  vtk->SetSource(moved);
  vtk->SetTarget(bunny);
  vtk->GetLandmarkTransform()->SetModeToSimilarity();
  vtk->SetMaximumNumberOfIterations(150);
  vtk->SetMaximumNumberOfLandmarks(int(moved->GetNumberOfPoints()));
  vtk->CheckMeanDistanceOn();
  vtk->SetMaximumMeanDistance(1e-4);
  vtk->Update();
  const double reference = Residual(moved, bunny, vtk);
  EXPECT_LT(reference, 0.5);
  RecordProperty("vtk_residual_mm", std::to_string(reference));

  for (const int weighting : {0, 1, 2, 3}) {
    SCOPED_TRACE("weighting " + std::to_string(weighting));
    // Copies: setting them computes normals into them (and re-orients a mesh's triangles).
    auto source = vtkSmartPointer<vtkPolyData>::New(), target = vtkSmartPointer<vtkPolyData>::New();
    source->DeepCopy(moved);
    target->DeepCopy(bunny);
    vtkNew<xIterativeClosestPointTransform> icp;
    icp->GetLandmarkTransform()->SetMode(xLandmarkTransform::Similarity);
    icp->SetSource(source);
    icp->SetTarget(target);
    icp->SetWeightingMode(weighting);
    icp->SetMaximumNumberOfIterations(150);
    icp->SetMaximumNumberOfLandmarks(int(source->GetNumberOfPoints()));
    icp->CheckMeanDistanceOn();
    icp->SetMaximumMeanDistance(1e-4f);
    icp->Update();
    const double ours = Residual(moved, bunny, icp);
    RecordProperty("residual_mm_weighting_" + std::to_string(weighting), std::to_string(ours));
    EXPECT_LT(ours, std::max(1.5 * reference, 0.05)) << "VTK: " << reference;
    EXPECT_LT(icp->GetTrimmedMeanDistance(), 0.1);
  }
}
