// Trimming a graft's grid to the voxels that hold it: every kept voxel keeps its value at its
// place, the surface is the full grid's, and a grid with nothing to trim stays as it is.
#include "xGraftGridCrop.h"
#include "xVolumeLabel.h"

#include <vtkImageData.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kDims[3] = {40, 36, 32};
constexpr double kSpacing = 0.25, kOrigin[3] = {-5.0, -4.5, -4.0};
constexpr double kFarVolume = -0.64, kFarMask = 2.6;

// A ball of material (radius 1.5 round `centre`) in far air, its field cut off 1 mm outside the
// ball; the mask's field is a ball round `maskCentre`, so the two reach different voxels.
std::unique_ptr<xVolumeLabel> BallGraft(const double centre[3], const double maskCentre[3]) {
  auto label = std::make_unique<xVolumeLabel>("graft", 87, 1);
  const double spacing[3] = {kSpacing, kSpacing, kSpacing};
  label->SetGrid(kDims, spacing, kOrigin);
  double* values = label->GetVolumeValues();
  double* mask = label->GetMaskValues();
  vtkIdType at = 0;
  for (int k = 0; k < kDims[2]; ++k)
    for (int j = 0; j < kDims[1]; ++j)
      for (int i = 0; i < kDims[0]; ++i, ++at) {
        const double p[3] = {kOrigin[0] + i * kSpacing, kOrigin[1] + j * kSpacing, kOrigin[2] + k * kSpacing};
        const double d = std::hypot(p[0] - centre[0], p[1] - centre[1], p[2] - centre[2]);
        const double e = std::hypot(p[0] - maskCentre[0], p[1] - maskCentre[1], p[2] - maskCentre[2]);
        values[at] = d < 2.5 ? std::max(1.5 - d, kFarVolume) : kFarVolume;
        mask[at] = e < 2.5 ? std::min(e - 1.4, kFarMask) : kFarMask;
      }
  label->UpdatePipeline();
  return label;
}

TEST(GraftGridCrop, KeptVoxelsHoldTheirValuesAtTheirPlaceAndTheSurfaceStays) {
  const double centre[3] = {1.0, 0.5, -0.5}, maskCentre[3] = {-1.5, 0.5, 0.0};
  const std::unique_ptr<xVolumeLabel> full = BallGraft(centre, maskCentre);
  const std::unique_ptr<xVolumeLabel> graft = BallGraft(centre, maskCentre);
  const vtkIdType removed = CropGraftGrid(*graft, 3);
  ASSERT_GT(removed, 0);
  EXPECT_EQ(graft->GetVoxelCount() + removed, full->GetVoxelCount());

  int dims[3];
  double origin[3], spacing[3];
  graft->GetDimensions(dims);
  graft->GetOrigin(origin);
  graft->GetSpacing(spacing);
  int shift[3];
  for (int a = 0; a < 3; ++a) {
    EXPECT_EQ(spacing[a], kSpacing);
    const double steps = (origin[a] - kOrigin[a]) / kSpacing;
    shift[a] = int(std::lround(steps));
    EXPECT_NEAR(steps, shift[a], 1e-9) << "the origin moves by whole voxels on axis " << a;
  }
  // The voxels the two fields reach (the volume's within 2.14 of its centre, the mask's within
  // 2.5 of its own: x -3.75..3, y -1.75..2.75, z -2.5..2.25) and three far layers each side.
  const int expected[3] = {28 + 6, 19 + 6, 20 + 6};
  for (int a = 0; a < 3; ++a) EXPECT_EQ(dims[a], expected[a]) << "axis " << a;

  // Voxel for voxel, volume and mask; and each face layer of the kept grid is far.
  int fullDims[3];
  full->GetDimensions(fullDims);
  const double *v = graft->GetVolumeValues(), *m = graft->GetMaskValues();
  const double *fv = full->GetVolumeValues(), *fm = full->GetMaskValues();
  vtkIdType differing = 0, nearFace = 0;
  for (int k = 0; k < dims[2]; ++k)
    for (int j = 0; j < dims[1]; ++j)
      for (int i = 0; i < dims[0]; ++i) {
        const vtkIdType at = i + vtkIdType(dims[0]) * (j + vtkIdType(dims[1]) * k);
        const vtkIdType from = (i + shift[0]) + vtkIdType(fullDims[0]) * ((j + shift[1]) + vtkIdType(fullDims[1]) * (k + shift[2]));
        if (std::memcmp(&v[at], &fv[from], 8) != 0 || std::memcmp(&m[at], &fm[from], 8) != 0) ++differing;
        const bool face = std::min({i, j, k, dims[0] - 1 - i, dims[1] - 1 - j, dims[2] - 1 - k}) < 3;
        if (face && (v[at] != kFarVolume || m[at] != kFarMask)) ++nearFace;
      }
  EXPECT_EQ(differing, 0);
  EXPECT_EQ(nearFace, 0) << "three far layers round the kept values";

  // The surface extracted again is the full grid's.
  graft->UpdatePipeline();
  vtkPolyData *a = graft->GetMesh(), *b = full->GetMesh();
  ASSERT_GT(b->GetNumberOfPoints(), 100);
  EXPECT_EQ(a->GetNumberOfPoints(), b->GetNumberOfPoints());
  EXPECT_EQ(a->GetNumberOfPolys(), b->GetNumberOfPolys());
  double ba[6], bb[6];
  a->GetBounds(ba);
  b->GetBounds(bb);
  for (int c = 0; c < 6; ++c) EXPECT_NEAR(ba[c], bb[c], 1e-5);

  EXPECT_EQ(CropGraftGrid(*graft, 3), 0) << "a trimmed grid trims to itself";
}

TEST(GraftGridCrop, AGridWithNothingToTrimStaysAsItIs) {
  const double centre[3] = {1.0, 0.5, -0.5};
  struct Case {
    const char* what;
    std::function<void(xVolumeLabel&)> change;
  };
  const std::vector<Case> cases = {
      {"all far", [](xVolumeLabel& g) {
         std::fill(g.GetVolumeValues(), g.GetVolumeValues() + g.GetVoxelCount(), kFarVolume);
         std::fill(g.GetMaskValues(), g.GetMaskValues() + g.GetVoxelCount(), kFarMask);
       }},
      {"values beside both far corners", [](xVolumeLabel& g) {
         g.GetVolumeValues()[1] = 0.25;
         g.GetVolumeValues()[g.GetVoxelCount() - 1] = 0.25;
       }},
      {"a mask of another grid", [](xVolumeLabel& g) { g.GetVolumeMask()->Initialize(); }},
  };
  for (const Case& c : cases) {
    const std::unique_ptr<xVolumeLabel> graft = BallGraft(centre, centre);
    c.change(*graft);
    const std::vector<double> before(graft->GetVolumeValues(), graft->GetVolumeValues() + graft->GetVoxelCount());
    EXPECT_EQ(CropGraftGrid(*graft, 3), 0) << c.what;
    int dims[3];
    graft->GetDimensions(dims);
    EXPECT_TRUE(std::equal(dims, dims + 3, kDims)) << c.what;
    EXPECT_TRUE(std::equal(before.begin(), before.end(), graft->GetVolumeValues())) << c.what;
  }
}

}  // namespace
