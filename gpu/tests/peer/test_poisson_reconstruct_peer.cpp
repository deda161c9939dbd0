// Poisson reconstruction of a sampled sphere, judged by VTK's boundary edges and surface area.

#include "MeshChecks.h"
#include "xPoissonParams.h"
#include "xPoissonReconstruct.h"

#include <gtest/gtest.h>

#include <vtkFloatArray.h>
#include <vtkMassProperties.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSphereSource.h>

#include <cmath>

namespace {

// A scan of a sphere: its points with outward normals, no cells needed.
vtkSmartPointer<vtkPolyData> SphereScan(double radius) {
  vtkNew<vtkSphereSource> sphere;
  sphere->SetRadius(radius);
  // With both poles counted in the 80 phi steps, this gives 78 rings of 80 points plus 2 poles,
  // 6,242 samples; the source adds point normals by default.
  sphere->SetThetaResolution(80);
  sphere->SetPhiResolution(80);
  sphere->Update();
  auto scan = vtkSmartPointer<vtkPolyData>::New();
  scan->DeepCopy(sphere->GetOutput());
  return scan;
}

}  // namespace

TEST(xPoissonReconstructPeer, SphereScanGivesAClosedSphere) {
  const double R = 5.0;
  auto scan = SphereScan(R);
  ASSERT_NE(scan->GetPointData()->GetNormals(), nullptr);
  xPoissonParams params;
  params.Depth = 12;
  params.KernelDepth = 5;
  params.KernelDepthSet = true;
  vtkNew<vtkPolyData> out;
  ASSERT_TRUE(PoissonReconstruct(scan, params, out));
  // An empty surface has no boundary edges and no points to loop over, so it would pass those
  // checks below; this stops it first.
  ASSERT_GT(out->GetNumberOfPolys(), 100);

  EXPECT_EQ(vltest::BoundaryEdges(out, vltest::kWithNonManifold)->GetNumberOfCells(), 0);

  vtkNew<vtkMassProperties> mass;
  mass->SetInputData(out);
  mass->Update();
  // For R = 5 the area is about 314.16, so the 3% tolerance allows about 9.4 either way.
  const double area = 4.0 * vtkMath::Pi() * R * R;
  EXPECT_NEAR(mass->GetSurfaceArea(), area, 0.03 * area);
  // The source centres the sphere on the origin, so a point's norm is its radius; every 17th point
  // must lie between 4.75 and 5.25.
  for (vtkIdType i = 0; i < out->GetNumberOfPoints(); i += 17) {
    double p[3];
    out->GetPoint(i, p);
    EXPECT_NEAR(vtkMath::Norm(p), R, 0.05 * R);
  }
}
