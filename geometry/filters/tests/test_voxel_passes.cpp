// Voxel passes on distance volumes: masked smoothing and the two row passes.

#include "xImageRowPasses.h"
#include "xImageSmoothing.h"

#include <gtest/gtest.h>

#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkPointData.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// AllocateScalars does not initialise the values, so the fill is needed before a test sets single
// voxels. The spacing stays at the VTK default of 1.
void MakeImage(vtkImageData* image, int nx, int ny, int nz, int type, double fill) {
  image->SetDimensions(nx, ny, nz);
  image->AllocateScalars(type, 1);
  image->GetPointData()->GetScalars()->Fill(fill);
}

// Takes voxel indices, not world coordinates, and returns a double for any scalar type. The
// temporary array lives until the end of the full expression, long enough for ComputePointId to
// read it.
double At(vtkImageData* image, int x, int y, int z) {
  return image->GetPointData()->GetScalars()->GetTuple1(image->ComputePointId(std::array<int, 3>{x, y, z}.data()));
}

// The value is converted to the image's scalar type on writing.
void Set(vtkImageData* image, int x, int y, int z, double v) {
  image->GetPointData()->GetScalars()->SetTuple1(image->ComputePointId(std::array<int, 3>{x, y, z}.data()), v);
}

// Copies one row along x, the direction in which the row passes run, so that it can be compared as
// a whole.
std::vector<double> Row(vtkImageData* image, int y, int z) {
  std::vector<double> row;
  for (int x = 0; x < image->GetDimensions()[0]; ++x) row.push_back(At(image, x, y, z));
  return row;
}

}  // namespace

TEST(VoxelSmoothing, AnImpulseSpreadsByTheKernelAndBorderVoxelsStay) {
  vtkNew<vtkImageData> image;
  MakeImage(image, 9, 9, 9, VTK_DOUBLE, 0.0);
  // 30 is the sum of the kernel weights, so each result reads as a weight: 6 at the centre, 3 one
  // step along an axis, 1 two steps along it.
  Set(image, 4, 4, 4, 30.0);
  Set(image, 1, 4, 4, 7.0);  // one voxel from the face: never smoothed
  SmoothImageMasked(image, 1, nullptr);
  EXPECT_DOUBLE_EQ(At(image, 4, 4, 4), 6.0);
  EXPECT_DOUBLE_EQ(At(image, 5, 4, 4), 3.0);
  EXPECT_DOUBLE_EQ(At(image, 4, 2, 4), 1.0);
  EXPECT_DOUBLE_EQ(At(image, 5, 5, 4), 0.0) << "diagonal voxels are no neighbours";
  EXPECT_DOUBLE_EQ(At(image, 1, 4, 4), 7.0);
  // The impulse one step away gives 3 * 30 / 30 = 3, and the border voxel two steps away gives 1 *
  // 7 / 30. Border voxels are not written, but they are read.
  EXPECT_DOUBLE_EQ(At(image, 3, 4, 4), 3.0 + 7.0 / 30.0) << "reads the border voxel's value";

  // A linear field is kept (the kernel is symmetric and sums to one).
  vtkNew<vtkImageData> ramp;
  // Three different sizes, so that a mix-up of the row and slice strides would show. With y only 6
  // wide, just y = 2 and y = 3 are smoothed.
  MakeImage(ramp, 7, 6, 8, VTK_DOUBLE, 0.0);
  for (int z = 0; z < 8; ++z)
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 7; ++x) Set(ramp, x, y, z, x - 2.0 * y + 0.5 * z);
  SmoothImageMasked(ramp, 3, nullptr);
  EXPECT_NEAR(At(ramp, 3, 3, 4), 3.0 - 6.0 + 2.0, 1e-12);
}

TEST(VoxelSmoothing, WeightsBlendAndSmallImagesOrNoIterationsChangeNothing) {
  auto impulse = [](vtkImageData* image) {
    MakeImage(image, 9, 9, 9, VTK_DOUBLE, 0.0);
    Set(image, 4, 4, 4, 30.0);
  };
  // One weight per voxel in point id order, 9 * 9 * 9 = 729.
  const std::vector<float> zeros(729, 0.0f), ones(729, 1.0f), halves(729, 0.5f);
  vtkNew<vtkImageData> a, b, c, d;
  impulse(a);
  impulse(b);
  impulse(c);
  impulse(d);
  SmoothImageMasked(a, 2, zeros.data());
  EXPECT_DOUBLE_EQ(At(a, 4, 4, 4), 30.0);
  SmoothImageMasked(b, 2, ones.data());
  SmoothImageMasked(c, 2, nullptr);
  // x from 2 to 6 are the smoothed voxels of a row of 9. A weight of 1 everywhere must equal
  // passing no weights.
  for (int x = 2; x <= 6; ++x) EXPECT_DOUBLE_EQ(At(b, x, 4, 4), At(c, x, 4, 4));
  SmoothImageMasked(d, 1, halves.data());
  EXPECT_DOUBLE_EQ(At(d, 4, 4, 4), 18.0);  // (30 + 6) / 2
  SmoothImageMasked(d, 0, nullptr);
  SmoothImageMasked(d, -3, nullptr);
  EXPECT_DOUBLE_EQ(At(d, 4, 4, 4), 18.0);

  vtkNew<vtkImageData> thin;
  // The kernel reaches two voxels each way, so an axis needs at least 5 voxels. With 4 along y no
  // voxel qualifies and the impulse stays.
  MakeImage(thin, 9, 4, 9, VTK_DOUBLE, 0.0);
  Set(thin, 4, 2, 4, 30.0);
  SmoothImageMasked(thin, 1, nullptr);
  EXPECT_DOUBLE_EQ(At(thin, 4, 2, 4), 30.0);

  // Unsigned char: the blend is truncated (30 * 6/30 = 6, 100 * 3/30 = 10, 200/30 = 6.67 -> 6).
  vtkNew<vtkImageData> bytes;
  MakeImage(bytes, 9, 9, 9, VTK_UNSIGNED_CHAR, 0.0);
  Set(bytes, 4, 4, 4, 200.0);
  SmoothImageMaskedUChar(bytes, 1, nullptr);
  EXPECT_EQ(At(bytes, 4, 4, 4), 40.0);
  EXPECT_EQ(At(bytes, 4, 4, 6), 6.0);
  // The double pass leaves an image of another type alone.
  SmoothImageMasked(bytes, 1, nullptr);
  // Another smoothing would have given (6 * 6 + 3 * 20 + 40) / 30, about 4.5, so the 6 shows that
  // nothing ran.
  EXPECT_EQ(At(bytes, 4, 4, 6), 6.0);
}

// Each value is capped at the smallest input value so far in its row plus the step. The step is
// not added up along the row: {0, 5, 5, 5} with step 1 gives 1, 1, 1 and not 1, 2, 3. In the third
// case the 4 becomes 1 + 2 = 3 and the 9 becomes 0 + 2 = 2.
TEST(VoxelRowPasses, SlopeLimitFollowsTheRunningMinimumOfEachRow) {
  struct Case {
    std::vector<double> row;
    double step;
    std::vector<double> expected;
  };
  const Case cases[] = {
      {{0, 5, 5, 5}, 1.0, {0, 1, 1, 1}},
      {{3, 1, 4, 0, 9}, 0.0, {3, 1, 1, 0, 0}},
      {{3, 1, 4, 0, 9}, 2.0, {3, 1, 3, 0, 2}},
      {{0, 5, 5, 5}, -1.0, {0, 5, 5, 5}},  // a negative step does nothing
  };
  for (const Case& c : cases) {
    vtkNew<vtkImageData> image;
    const int n = static_cast<int>(c.row.size());
    // Six equal rows show that the minimum starts afresh in each. Carried over with step 0, the 0
    // from the end of one row would turn the next row's leading 3 into 0.
    MakeImage(image, n, 2, 3, VTK_DOUBLE, 0.0);
    for (int z = 0; z < 3; ++z)
      for (int y = 0; y < 2; ++y)
        for (int x = 0; x < n; ++x) Set(image, x, y, z, c.row[static_cast<size_t>(x)]);
    LimitDistanceSlopeAlongRows(image, c.step);
    for (int z = 0; z < 3; ++z)
      for (int y = 0; y < 2; ++y) EXPECT_EQ(Row(image, y, z), c.expected) << "step " << c.step;
  }
}

// Spacing 2, level 0.5: a flat surface crossing the row between two samples leaves both farther
// than the level from it; the row behind it must count as having met the surface.
TEST(VoxelRowPasses, SlopeLimitBetweenSamplesSeesASurfaceTheSamplesStepOver) {
  struct Case {
    std::vector<double> row;
    double step;
    std::vector<double> expected;
  };
  // In the first row the distance falls by 2 per sample, so from 1 it reaches zero halfway to the
  // next 1. From there on the running minimum counts as 0, and later values are capped at 0 plus
  // the step. The shallow dip falls by only 0.4 per sample, which cannot bring 1.4 down to the
  // surface, so its minimum stays 1.4.
  const Case cases[] = {
      {{5, 3, 1, 1, 3, 5}, 0.0, {5, 3, 1, 0, 0, 0}},             // crossed between the ones
      {{4.75, 2.75, 0.75, 1.25, 3.25}, 0.0, {4.75, 2.75, 0.75, 0, 0}},  // crossed off the middle
      {{3.75, 2.25, 0.75, 0.75, 2.25}, 0.0, {3.75, 2.25, 0.75, 0, 0}},  // a slanting surface
      {{5, 3, 1, 1, 3, 5}, 0.25, {5, 3, 1, 0.25, 0.25, 0.25}},  // the undercut tolerance still holds
      {{1, 1, 1, 1}, 0.0, {1, 1, 1, 1}},                         // a row along the surface, 1 off
      {{2.2, 1.8, 1.4, 1.4, 1.8}, 0.0, {2.2, 1.8, 1.4, 1.4, 1.4}},  // a shallow dip, never near
      {{5, 3, 0.4, 1.6, 3}, 0.0, {5, 3, 0.4, 0.4, 0.4}},         // met at a sample: as the plain pass
      {{5, 3, 1, 1, 3, 5}, -1.0, {5, 3, 1, 1, 3, 5}},            // a negative step does nothing
  };
  for (const Case& c : cases) {
    vtkNew<vtkImageData> image;
    const int n = static_cast<int>(c.row.size());
    MakeImage(image, n, 2, 2, VTK_DOUBLE, 0.0);
    // The rows are distances for samples 2 apart. At the default spacing of 1, two neighbours at
    // distance 1 would leave no room for a surface between them.
    image->SetSpacing(2.0, 2.0, 2.0);
    for (int z = 0; z < 2; ++z)
      for (int y = 0; y < 2; ++y)
        for (int x = 0; x < n; ++x) Set(image, x, y, z, c.row[static_cast<size_t>(x)]);
    LimitDistanceSlopeAlongRowsBetweenSamples(image, c.step, 0.5);
    for (int z = 0; z < 2; ++z)
      for (int y = 0; y < 2; ++y) EXPECT_EQ(Row(image, y, z), c.expected) << "row starting " << c.row[0];
  }
}

// Voxels holding exactly the cap value turn negative when the run they form directly follows a
// negative voxel. Any other value, NaN included, ends the run. A run at the start of a row has
// nothing before it and stays positive, even when the row before ended inside, as in the second
// case.
TEST(VoxelRowPasses, SignFixTurnsCapRunsBehindInsideVoxelsNegative) {
  // 7.5 is exact in binary, so comparing voxels with the cap for equality is reliable.
  const double C = 7.5;
  struct Case {
    std::vector<double> row;
    std::vector<double> expected;
  };
  const Case cases[] = {
      {{-1, C, C, 2, C}, {-1, -C, -C, 2, C}},
      {{C, C, -2, C, 1, -1, C}, {C, C, -2, -C, 1, -1, -C}},
      {{-1, 2, C, C}, {-1, 2, C, C}},  // the run follows an outside voxel
      {{-1, std::nan(""), C}, {-1, std::nan(""), C}},
  };
  for (const Case& c : cases) {
    vtkNew<vtkImageData> image;
    const int n = static_cast<int>(c.row.size());
    MakeImage(image, n, 3, 1, VTK_DOUBLE, 0.0);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < n; ++x) Set(image, x, y, 0, c.row[static_cast<size_t>(x)]);
    FixDistanceSignAlongRows(image, C);
    for (int y = 0; y < 3; ++y) {
      const std::vector<double> got = Row(image, y, 0);
      for (int x = 0; x < n; ++x) {
        const double e = c.expected[static_cast<size_t>(x)];
        // NaN compares unequal to itself, so it needs its own check.
        if (std::isnan(e))
          EXPECT_TRUE(std::isnan(got[static_cast<size_t>(x)]));
        else
          EXPECT_EQ(got[static_cast<size_t>(x)], e) << "x " << x;
      }
    }
  }
}

// A larger image split into many slabs: every voxel equals a plain two-buffer smoothing of it,
// over several iterations, with and without weights.
TEST(VoxelSmoothing, SlabsGiveTheSameVoxelsAsOneWholeCopy) {
  // Long in z, so that a split into slabs has many seams where a slab needs its neighbour's old
  // values.
  const int nx = 9, ny = 8, nz = 41;
  vtkNew<vtkImageData> image;
  MakeImage(image, nx, ny, nz, VTK_DOUBLE, 0.0);
  std::vector<double> expected(static_cast<size_t>(nx * ny * nz));
  std::vector<float> weights(expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    expected[i] = std::sin(0.37 * static_cast<double>(i)) * 10.0 + static_cast<double>(i % 7);
    // The weights run through 0/9 to 9/9, so voxels that are fully kept, fully smoothed and
    // blended all occur.
    weights[i] = static_cast<float>((i * 13) % 10) / 9.0f;
    image->GetPointData()->GetScalars()->SetTuple1(static_cast<vtkIdType>(i), expected[i]);
  }
  const vtkIdType sy = nx, sz = nx * ny;
  for (int it = 0; it < 3; ++it) {
    // Every read has to see the previous iteration. Reading from the array being written would mix
    // in voxels already smoothed in this one.
    const std::vector<double> old = expected;
    // Stopping two voxels short of each face keeps the kernel inside the image: x 2 to 6, y 2 to
    // 5, z 2 to 38. The rest keep their first values.
    for (int z = 2; z <= nz - 3; ++z)
      for (int y = 2; y <= ny - 3; ++y)
        for (int x = 2; x <= nx - 3; ++x) {
          const vtkIdType i = x + y * sy + z * sz;
          auto at = [&](vtkIdType k) { return old[static_cast<size_t>(k)]; };
          // The weights add up to 6 + 6 * 3 + 6 * 1 = 30, so a constant field is kept.
          const double s = (6.0 * at(i) + 3.0 * (at(i - 1) + at(i + 1) + at(i - sy) + at(i + sy) + at(i - sz) + at(i + sz)) +
                            (at(i - 2) + at(i + 2) + at(i - 2 * sy) + at(i + 2 * sy) + at(i - 2 * sz) + at(i + 2 * sz))) /
                           30.0;
          const double w = weights[static_cast<size_t>(i)];
          expected[static_cast<size_t>(i)] = (1.0 - w) * at(i) + w * s;
        }
  }
  SmoothImageMasked(image, 3, weights.data());
  double worst = 0.0;
  for (size_t i = 0; i < expected.size(); ++i)
    worst = std::max(worst, std::fabs(image->GetPointData()->GetScalars()->GetTuple1(static_cast<vtkIdType>(i)) - expected[i]));
  // A small tolerance instead of equality, since a different order of summing may change the last
  // bits.
  EXPECT_LT(worst, 1e-12);
}
