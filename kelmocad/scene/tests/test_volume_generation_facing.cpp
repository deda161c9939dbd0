// The shell over a model's region stands on the region's outer side however the model lies: a
// ball's cap facing up, along x or between x and y gives the same shell, turned with it, and so
// does a ball wound inside out (its normals against the insertion direction).
#include "VolumeGenerationFixture.h"

#include "../../core/tests/GuideShellSamples.h"

#include "GenerateVolumeFromMeshes.h"
#include "xMeshLabel.h"
#include "xMeshRotations.h"
#include "xVolumeLabel.h"

#include <vtkImageData.h>
#include <vtkReverseSense.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>

#include <cmath>

namespace {

using volumetest::Ball;
using volumetest::RingIds;
using VolumeGenerationFacing = volumetest::VolumeGenerationFixture;

struct Solid {
  vtkIdType voxels = 0;
  double centre[3] = {0, 0, 0};
};

// The voxels inside the shell (positive) and their centre, in the model's frame.
Solid SolidOf(xVolumeLabel& label) {
  Solid s;
  vtkImageData* image = label.GetVolume();
  const double* values = label.GetVolumeValues();
  for (vtkIdType i = 0; i < label.GetVoxelCount(); ++i)
    if (values[i] > 0) {
      double p[3];
      image->GetPoint(i, p);
      for (int k = 0; k < 3; ++k) s.centre[k] += p[k];
      ++s.voxels;
    }
  for (double& c : s.centre) c /= double(std::max<vtkIdType>(s.voxels, 1));
  return s;
}

TEST_F(VolumeGenerationFacing, TheShellStandsOverTheRegionWhicheverWayItFaces) {
  struct Facing {
    double d[3];
    bool insideOut;
  };
  const Facing facings[] = {{{0, 0, 1}, false}, {{1, 0, 0}, false}, {{M_SQRT1_2, M_SQRT1_2, 0}, false}, {{1, 0, 0}, true}};
  // About 0.2 mm voxels over the ball and its margins: the 2 mm shell still spans ten of them, and
  // a shell on the wrong side or with no outer side is off by the ball's radius, not by a voxel.
  const GuideShellSamples coarse(200);
  vtkIdType upright = 0;
  for (const Facing& facing : facings) {
    const double* d = facing.d;
    SCOPED_TRACE(testing::Message() << d[0] << " " << d[1] << " " << d[2] << (facing.insideOut ? " inside out" : ""));
    // The ball turned so that its cap (+z) faces d; the point ids stay.
    vtkNew<vtkTransform> turn;
    const double z[3] = {0, 0, 1};
    RotationBetweenVectors(z, d, turn);
    vtkNew<vtkTransformPolyDataFilter> turned;
    turned->SetInputData(Ball());
    turned->SetTransform(turn);
    vtkNew<vtkReverseSense> inverted;
    inverted->SetInputConnection(turned->GetOutputPort());
    inverted->ReverseCellsOn();
    inverted->Update();
    xMeshLabel model(QStringLiteral("Model"), 0, -1, facing.insideOut ? inverted->GetOutput() : turned->GetOutput(),
                     false);
    model.SetUndercutDir(d);
    const auto ring = RingIds(Ball(), 40.0, 12);
    std::shared_ptr<xVolumeLabel> shell = Generate(model, ring);
    ASSERT_TRUE(shell);
    const Solid solid = SolidOf(*shell);
    ASSERT_GT(solid.voxels, 0) << "a shell was made";
    if (upright == 0) upright = solid.voxels;
    EXPECT_NEAR(double(solid.voxels), double(upright), 0.25 * double(upright)) << "as big as the upright one";
    const double along = solid.centre[0] * d[0] + solid.centre[1] * d[1] + solid.centre[2] * d[2];
    EXPECT_GT(along, 0.5 * volumetest::kRadius) << "over the cap, on its outer side";
  }
}

}  // namespace
