// The rigid surface fit judged by VTK's iterative closest point transform: three patches of
// libcgal-demo's femur (scaled to 100 mm), moved off the bone by 3 mm and 10 degrees, are laid
// back by both; the fit's residual to the patches' true places is as small as ICP's.
#include "xArchivedMeshes.h"

#include "vtkCellLocator2.h"
#include "xRigidSurfaceFit.h"

#include <gtest/gtest.h>

#include <vtkIterativeClosestPointTransform.h>
#include <vtkLandmarkTransform.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>
#include <vtkVertexGlyphFilter.h>

#include <cmath>

namespace {

struct Patch {
  vtkSmartPointer<vtkPolyData> original;
  vtkSmartPointer<vtkPolyData> moved;
};

// The femur's points within radius of its point `seed`, and the same moved.
Patch PatchAround(vtkPolyData* bone, vtkIdType seed, double radius, vtkTransform* move) {
  double s[3];
  bone->GetPoint(seed, s);
  vtkNew<vtkPoints> original, moved;
  original->SetDataTypeToFloat();
  moved->SetDataTypeToFloat();
  for (vtkIdType i = 0; i < bone->GetNumberOfPoints(); ++i) {
    double p[3], q[3];
    bone->GetPoint(i, p);
    if ((p[0] - s[0]) * (p[0] - s[0]) + (p[1] - s[1]) * (p[1] - s[1]) + (p[2] - s[2]) * (p[2] - s[2]) > radius * radius)
      continue;
    original->InsertNextPoint(p);
    move->TransformPoint(p, q);
    moved->InsertNextPoint(q);
  }
  Patch patch{vtkSmartPointer<vtkPolyData>::New(), vtkSmartPointer<vtkPolyData>::New()};
  patch.original->SetPoints(original);
  patch.moved->SetPoints(moved);
  return patch;
}

// RMS distance of the moved patches, placed by `placement`, to their true places.
double Residual(const std::vector<Patch>& patches, vtkLinearTransform* placement) {
  double sum = 0;
  vtkIdType count = 0;
  for (const Patch& patch : patches)
    for (vtkIdType i = 0; i < patch.moved->GetNumberOfPoints(); ++i) {
      double q[3], t[3];
      placement->TransformPoint(patch.moved->GetPoint(i), q);
      patch.original->GetPoint(i, t);
      sum += vtkMath::Distance2BetweenPoints(q, t);
      ++count;
    }
  return std::sqrt(sum / double(count));
}

}  // namespace

TEST(RigidSurfaceFitPeer, FemurPatchesMovedThreeMillimetresTenDegreesComeBackAsCloseAsICP) {
  QTemporaryDir dir;
  vtkSmartPointer<vtkPolyData> read = vltest::ReadArchivedOffScaled(dir, "femur.off", 100);
  ASSERT_TRUE(read) << "libcgal-demo's femur.off";
  auto bone = vtkSmartPointer<xPolyData>::New();
  bone->DeepCopy(read);

  // Three patches spread along the bone; their centroid is the centre of the known move.
  const vtkIdType n = bone->GetNumberOfPoints();
  const vtkIdType seeds[3] = {n / 7, n / 2, (6 * n) / 7};
  double centroid[3] = {0, 0, 0};
  for (const vtkIdType seed : seeds)
    for (int k = 0; k < 3; ++k) centroid[k] += bone->GetPoint(seed)[k] / 3.0;
  vtkNew<vtkTransform> move;
  move->PostMultiply();
  move->Translate(-centroid[0], -centroid[1], -centroid[2]);
  move->RotateWXYZ(10, 1, 2, 3);
  move->Translate(centroid[0], centroid[1], centroid[2]);
  move->Translate(3.0 / std::sqrt(3.0), 3.0 / std::sqrt(3.0), -3.0 / std::sqrt(3.0));

  std::vector<Patch> patches;
  xRigidSurfaceFit::WeightedMeshes weighted;
  vtkNew<vtkPoints> all;
  for (const vtkIdType seed : seeds) {
    patches.push_back(PatchAround(bone, seed, 12.0, move));
    ASSERT_GT(patches.back().moved->GetNumberOfPoints(), 20);
    weighted.emplace_back(patches.back().moved, weighted.empty() ? 10.f : 1.f);
    for (vtkIdType i = 0; i < patches.back().moved->GetNumberOfPoints(); ++i)
      all->InsertNextPoint(patches.back().moved->GetPoint(i));
  }
  double start[3];
  move->TransformPoint(centroid, start);
  vtkNew<vtkTransform> identity;
  EXPECT_GT(Residual(patches, identity), 2.5) << "the move is real";

  vtkNew<vtkCellLocator2> locator;
  locator->SetDataSet(bone);
  locator->BuildLocator();
  xRigidSurfaceFit fit(weighted, start, bone, locator);
  fit.SetSamplesPerMesh(100);
  fit.Run(0);
  vtkNew<vtkTransform> fitted;
  fit.GetTransform(fitted);
  const double ours = Residual(patches, fitted);

  vtkNew<vtkPolyData> cloud;
  cloud->SetPoints(all);
  vtkNew<vtkVertexGlyphFilter> vertices;
  vertices->SetInputData(cloud);
  vertices->Update();
  vtkNew<vtkIterativeClosestPointTransform> icp;
  icp->SetSource(vertices->GetOutput());
  icp->SetTarget(bone);
  icp->GetLandmarkTransform()->SetModeToRigidBody();
  icp->SetMaximumNumberOfIterations(200);
  icp->SetMaximumNumberOfLandmarks(all->GetNumberOfPoints());
  icp->SetCheckMeanDistance(1);
  icp->SetMaximumMeanDistance(1e-6);
  icp->Update();
  const double reference = Residual(patches, icp);

  RecordProperty("fit_residual_um", int(std::lround(1000 * ours)));
  RecordProperty("icp_residual_um", int(std::lround(1000 * reference)));
  EXPECT_LT(ours, 0.2) << "mm";
  EXPECT_LE(ours, reference + 0.05) << "ICP's residual " << reference << " mm";
}
