// The GPU distance map job on the processor judged by VTK: libcgal-demo's elephant's signed
// distances against vtkImplicitPolyDataDistance (exact near the surface, within half a voxel
// everywhere) and their signs against vtkSelectEnclosedPoints.

#include "xArchivedMeshes.h"
#include "xGPUDistanceMap.h"

#include <gtest/gtest.h>

#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkImplicitPolyDataDistance.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSelectEnclosedPoints.h>

#include <QTemporaryDir>

#include <cmath>

// Runs the job over a padded box around the mesh, then walks its image once, setting each voxel's
// value beside two VTK references taken at the same point. Magnitude and sign are tallied apart,
// so a failure tells a wrong distance from a wrong side.
TEST(DistanceMapPeer, ElephantMatchesVtksDistancesAndInsideTest) {
  QTemporaryDir dir;
  auto elephant = vltest::ReadArchivedOff<vtkPolyData>(dir, "elephant.off");
  ASSERT_TRUE(elephant) << "libcgal-demo's elephant.off";
  double b[6];
  elephant->GetBounds(b);
  const double margin = 0.1 * std::max({b[1] - b[0], b[3] - b[2], b[5] - b[4]});
  // The same margin goes on both ends of each axis: sides of 10, 6 and 4 give 1, so an x range of
  // 0 to 10 becomes -1 to 11.
  for (int a = 0; a < 3; ++a) b[2 * a] -= margin, b[2 * a + 1] += margin;
  vtkNew<vtkImageData> image;
  double far = 0.0;
  xGPUDistanceMap job(elephant, b, image, 56, &far, false);
  job.Execute();
  ASSERT_TRUE(job.Succeeded());
  int dims[3];
  image->GetDimensions(dims);
  // With cubic voxels this sum is longer than the grid's diagonal, so no two samples lie that far
  // apart.
  EXPECT_DOUBLE_EQ(far, (dims[0] + dims[1] + dims[2]) * image->GetSpacing()[0]);

  vtkNew<vtkImplicitPolyDataDistance> reference;
  reference->SetInput(elephant);
  vtkNew<vtkPoints> samples;
  // Inserted in image order, so index i means the same point in the scalars and in IsInside below.
  for (vtkIdType i = 0; i < image->GetNumberOfPoints(); ++i) samples->InsertNextPoint(image->GetPoint(i));
  vtkNew<vtkPolyData> cloud;
  cloud->SetPoints(samples);
  vtkNew<vtkSelectEnclosedPoints> enclosed;
  enclosed->SetInputData(cloud);
  enclosed->SetSurfaceData(elephant);
  enclosed->SetTolerance(1e-6);
  enclosed->Update();

  vtkDataArray* values = image->GetPointData()->GetScalars();
  const double h = image->GetSpacing()[0];
  int near = 0, nearMisses = 0, farMisses = 0, signs = 0, signMisses = 0;
  double worst = 0.0;
  for (vtkIdType i = 0; i < image->GetNumberOfPoints(); ++i) {
    double p[3];
    image->GetPoint(i, p);
    const double exact = reference->EvaluateFunction(p);
    const double ours = values->GetTuple1(i);
    // Absolute values, so a flipped sign counts only in signMisses.
    const double error = std::fabs(std::fabs(ours) - std::fabs(exact));
    worst = std::max(worst, error);
    if (std::fabs(exact) < h) {
      ++near;
      if (error > 1e-4 * h + 1e-6) ++nearMisses;
    } else if (error > 0.5 * h) {
      ++farMisses;
    }
    // Away from the surface, where neither ray parity nor a closest normal can waver.
    if (std::fabs(exact) > 0.5 * h) {
      // This band overlaps the near one: a sample at 0.7 h is counted in both.
      ++signs;
      if ((ours < 0) != (enclosed->IsInside(i) != 0)) ++signMisses;
    }
  }
  // Without a minimum count, zero misses would also pass when no sample was compared.
  EXPECT_GT(near, 1000);
  EXPECT_EQ(nearMisses, 0) << "of " << near;
  EXPECT_EQ(farMisses, 0) << "worst " << worst / h << " voxels";
  EXPECT_GT(signs, 50000);
  EXPECT_EQ(signMisses, 0) << "of " << signs;
}
