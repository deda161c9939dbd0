// The volume label's surface against VTK's marching cubes on the same sampled sphere field:
// the same area and enclosed volume, and every vertex on the peer's surface.
#include "../VolumeLabelFixtures.h"
#include "xVolumeLabel.h"

#include <vtkImageData.h>
#include <vtkImplicitPolyDataDistance.h>
#include <vtkMarchingCubes.h>
#include <vtkMassProperties.h>
#include <vtkNew.h>
#include <vtkPolyData.h>

#include <gtest/gtest.h>

#include <cmath>

// Both surfaces are extracted from the label's one volume, so a difference between them comes from
// the extraction, not the sampling; the sphere's exact area then guards against an error the two
// share.
TEST(VolumeLabelSurfacePeer, MatchesMarchingCubesOnASphereField) {
  auto label = volumefixtures::SphereLabel(41, 0.25, 3.7);
  label->UpdatePipeline();
  vtkPolyData* surface = label->GetMesh();
  // An empty surface would pass the vertex check at the end, where worst would stay 0.
  ASSERT_GT(surface->GetNumberOfPolys(), 1000);

  vtkNew<vtkMarchingCubes> peer;
  peer->SetInputData(label->GetVolume());
  peer->SetValue(0, 0.0);
  peer->Update();
  vtkPolyData* reference = peer->GetOutput();

  vtkNew<vtkMassProperties> ours, theirs;
  ours->SetInputData(surface);
  theirs->SetInputData(reference);
  ours->Update();
  theirs->Update();
  EXPECT_NEAR(ours->GetSurfaceArea(), theirs->GetSurfaceArea(), 1e-3 * theirs->GetSurfaceArea());
  EXPECT_NEAR(std::abs(ours->GetVolume()), std::abs(theirs->GetVolume()), 1e-3 * std::abs(theirs->GetVolume()));
  // The exact area is about 172.03, so 1% leaves about 1.72 for sampling and flat triangles.
  EXPECT_NEAR(ours->GetSurfaceArea(), 4 * M_PI * 3.7 * 3.7, 0.01 * 4 * M_PI * 3.7 * 3.7);

  vtkNew<vtkImplicitPolyDataDistance> distance;
  distance->SetInput(reference);
  double worst = 0;
  // Measured one way, from our vertices to the peer: a missing patch shows in the area, not here.
  for (vtkIdType i = 0; i < surface->GetNumberOfPoints(); ++i) {
    double p[3];
    surface->GetPoint(i, p);
    worst = std::max(worst, std::abs(distance->EvaluateFunction(p)));
  }
  EXPECT_LT(worst, 1e-4);
}
