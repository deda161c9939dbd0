#include <gtest/gtest.h>

#include "xCutOffsetProgress.h"

#include <vtkCellArray.h>
#include <vtkDoubleArray.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkPlaneSource.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkTriangleFilter.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kSpacing = 0.5;
// The cut pins the outer level onto the plane and rounds the shell's rim there: at most a slab of
// 1.5 mm of the shell's cross-section (pi (12^2 - 10^2)) at the plane goes.
constexpr double kRimLoss = 1.5 * kPi * (12 * 12 - 10 * 10);

// Signed distance to the sphere of radius 10 about the origin, on a grid from -14 to 14.
vtkSmartPointer<vtkImageData> SphereDistances() {
  auto image = vtkSmartPointer<vtkImageData>::New();
  image->SetDimensions(57, 57, 57);
  image->SetSpacing(kSpacing, kSpacing, kSpacing);
  image->SetOrigin(-14, -14, -14);
  image->AllocateScalars(VTK_DOUBLE, 1);
  auto* d = static_cast<double*>(image->GetScalarPointer());
  for (int k = 0; k < 57; ++k) {
    for (int j = 0; j < 57; ++j) {
      for (int i = 0; i < 57; ++i) {
        const double x = -14 + i * kSpacing, y = -14 + j * kSpacing, z = -14 + k * kSpacing;
        d[i + 57 * (j + 57 * k)] = std::sqrt(x * x + y * y + z * z) - 10.0;
      }
    }
  }
  return image;
}

// A triangulated square of the given half-size in the plane z = height, normal +z.
vtkSmartPointer<vtkPolyData> Plane(double halfSize, double height, int resolution = 60) {
  vtkNew<vtkPlaneSource> plane;
  plane->SetOrigin(-halfSize, -halfSize, height);
  plane->SetPoint1(halfSize, -halfSize, height);
  plane->SetPoint2(-halfSize, halfSize, height);
  plane->SetResolution(resolution, resolution);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(plane->GetOutputPort());
  triangles->Update();
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->DeepCopy(triangles->GetOutput());
  return mesh;
}

std::vector<double> Values(vtkImageData* image) {
  auto* d = static_cast<double*>(image->GetScalarPointer());
  return {d, d + image->GetNumberOfPoints()};
}

// The volume of the voxels outside the sphere whose value is at most level, split by the sign of
// z: the shell that the iso-surface at the level will enclose.
void VolumesBelow(vtkImageData* image, double level, double& above, double& below) {
  above = below = 0.0;
  const std::vector<double> d = Values(image);
  const std::vector<double> original = Values(SphereDistances());
  for (vtkIdType i = 0; i < image->GetNumberOfPoints(); ++i) {
    if (d[static_cast<size_t>(i)] > level || original[static_cast<size_t>(i)] < 0.0) continue;
    double x[3];
    image->GetPoint(i, x);
    (x[2] > 0 ? above : below) += kSpacing * kSpacing * kSpacing;
  }
}

}  // namespace

TEST(CutOffsetProgress, PlaneThroughTheCentreKeepsTheSeedHalfOfTheShell) {
  // The shell between 0 and 2 mm outside the sphere, cut by the plane z = 0.1: the seed is
  // searched on the plane, stepped out along its normal (+z), so the upper half stays.
  for (int passes : {2, 0}) {
    auto volume = SphereDistances();
    auto cut = Plane(20, 0.1);
    float inner = 0.0f, outer = 2.0f;
    xCutOffsetSeed seed;
    xCutOffsetProgress job(cut, volume, &inner, &outer, passes, false, &seed);
    ASSERT_EQ(job.Execute(), xCutOffsetProgress::Status::Done) << passes;
    EXPECT_GT(seed.Position[2], 0.1) << passes;
    EXPECT_GE(seed.Index[0], 0);

    double above = 0, below = 0;
    VolumesBelow(volume, outer, above, below);
    const double halfShell = 2.0 / 3.0 * kPi * (12 * 12 * 12 - 10 * 10 * 10);
    // The shell of the far side is lifted above the outer offset; what stays there is the thin
    // layer that the smoothing blends with the untouched inside of the sphere.
    EXPECT_NEAR(above, halfShell, kRimLoss) << passes;
    EXPECT_LT(below, passes == 0 ? 0.01 * halfShell : 0.06 * halfShell) << passes;
    // Far from the cut, the kept side keeps its distances exactly.
    double x[3] = {0, 0, 11};
    const vtkIdType top = volume->FindPoint(x);
    EXPECT_DOUBLE_EQ(Values(volume)[static_cast<size_t>(top)], 1.0);
    // On the far side the lifted shell lies above the outer offset by at least the distance to
    // the nearest point of the cutting mesh.
    x[2] = -11;
    const vtkIdType bottom = volume->FindPoint(x);
    EXPECT_GT(Values(volume)[static_cast<size_t>(bottom)], outer + 5.0);
  }
}

TEST(CutOffsetProgress, CentredRunFoldsAndShiftsTheCallersOffsets) {
  auto volume = SphereDistances();
  auto cut = Plane(20, 0.1);
  float inner = 0.0f, outer = 2.0f;
  xCutOffsetSeed seed;
  ASSERT_EQ(xCutOffsetProgress::Outside(cut, volume, &inner, &outer, 2, true, &seed),
            xCutOffsetProgress::Status::Done);
  EXPECT_FLOAT_EQ(inner, -1.0f);
  EXPECT_FLOAT_EQ(outer, 1.0f);
  // Folded about 1: the sphere's centre (distance -10) now holds 11.
  double centre[3] = {0, 0, 0};
  EXPECT_DOUBLE_EQ(Values(volume)[static_cast<size_t>(volume->FindPoint(centre))], 11.0);
  double above = 0, below = 0;
  VolumesBelow(volume, outer, above, below);
  const double halfShell = 2.0 / 3.0 * kPi * (12 * 12 * 12 - 10 * 10 * 10);
  EXPECT_LE(above, halfShell);
  EXPECT_GT(above, halfShell - kRimLoss);
  EXPECT_LT(below, 0.02 * halfShell);

  // The second, non-centred run of a two-sided cut works on the folded values; a given seed is
  // used without a search.
  xCutOffsetSeed given = seed;
  const float innerBefore = inner, outerBefore = outer;
  ASSERT_EQ(xCutOffsetProgress::Outside(Plane(20, 6.0), volume, &inner, &outer, 2, false, &given),
            xCutOffsetProgress::Status::Done);
  EXPECT_EQ(inner, innerBefore);
  EXPECT_EQ(outer, outerBefore);
  for (int a = 0; a < 3; ++a) EXPECT_EQ(given.Index[a], seed.Index[a]);
}

TEST(CutOffsetProgress, RefusalsLeaveVolumeOffsetsAndSeedUntouched) {
  vtkNew<vtkPolyData> pointsOnly;
  pointsOnly->SetPoints(Plane(20, 0.1)->GetPoints());
  vtkNew<vtkImageData> floats;
  floats->SetDimensions(4, 4, 4);
  floats->AllocateScalars(VTK_FLOAT, 1);
  struct Case {
    const char* what;
    vtkSmartPointer<vtkPolyData> mesh;
    bool floatVolume;
    int seedIndex[3];
    xCutOffsetProgress::Status status;
  };
  const Case cases[] = {
      {"mesh beyond the shell", Plane(1, 13.5, 4), false, {-1, -1, -1},
       xCutOffsetProgress::Status::Outside},
      {"mesh off the grid", Plane(1, 40.0, 4), false, {-1, -1, -1},
       xCutOffsetProgress::Status::Outside},
      {"points without triangles", pointsOnly.Get(), false, {-1, -1, -1},
       xCutOffsetProgress::Status::NoTriangles},
      {"given seed off the grid", Plane(20, 0.1), false, {57, 3, 3},
       xCutOffsetProgress::Status::SeedOffGrid},
      {"float volume", Plane(20, 0.1), true, {-1, -1, -1}, xCutOffsetProgress::Status::BadVolume},
  };
  for (const Case& c : cases) {
    auto volume = SphereDistances();
    const std::vector<double> before = Values(volume);
    float inner = 0.0f, outer = 2.0f;
    xCutOffsetSeed seed;
    std::copy(c.seedIndex, c.seedIndex + 3, seed.Index);
    xCutOffsetProgress job(c.mesh, c.floatVolume ? floats.Get() : volume.Get(), &inner, &outer, 2,
                           true, &seed);
    EXPECT_EQ(job.Execute(), c.status) << c.what;
    EXPECT_EQ(job.GetStatus(), c.status) << c.what;
    EXPECT_EQ(Values(volume), before) << c.what;
    EXPECT_EQ(inner, 0.0f) << c.what;
    EXPECT_EQ(outer, 2.0f) << c.what;
    for (int a = 0; a < 3; ++a) EXPECT_EQ(seed.Index[a], c.seedIndex[a]) << c.what;
  }
  EXPECT_STREQ(xCutOffsetProgress::StatusText(xCutOffsetProgress::Status::Outside),
               "xCutOffsetProgress::Outside");
}

// The searched seed follows the plane's winding (+z); a keep-side point below the plane turns it
// to the lower half, one above keeps it; a seed over a surface takes the side a direction points
// to, or, without one, the side whose distance lies nearer the asked middle.
TEST(CutOffsetProgress, TheKeptSideFollowsTheKeepSidePointAndTheSeedOverASurface) {
  const double halfShell = 2.0 / 3.0 * kPi * (12 * 12 * 12 - 10 * 10 * 10);
  for (const double side : {-5.0, 5.0}) {
    SCOPED_TRACE(side);
    auto volume = SphereDistances();
    auto cut = Plane(20, 0.1);
    float inner = 0.0f, outer = 2.0f;
    xCutOffsetSeed seed;
    xCutOffsetProgress job(cut, volume, &inner, &outer, 2, false, &seed);
    const double keep[3] = {0, 0, side};
    job.SetKeepSide(keep);
    ASSERT_EQ(job.Execute(), xCutOffsetProgress::Status::Done);
    EXPECT_EQ(seed.Position[2] > 0.1, side > 0);
    double above = 0, below = 0;
    VolumesBelow(volume, outer, above, below);
    EXPECT_NEAR(side > 0 ? above : below, halfShell, kRimLoss);
    EXPECT_LT(side > 0 ? below : above, 0.06 * halfShell);
  }

  // A patch of the sphere's top (z = 10), asked for the middle of the shell 0 to 2 out.
  auto patch = Plane(0.5, 10.0, 2);
  const auto volume = SphereDistances();
  const double up[3] = {0, 0, 1}, down[3] = {0, 0, -1}, across[3] = {1, 0, 0};
  const struct {
    const char* what;
    const double* towards;
    double z;
  } cases[] = {{"up", up, 11}, {"down", down, 9}, {"across: by the distances", across, 11}, {"none", nullptr, 11}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    xCutOffsetSeed seed;
    ASSERT_TRUE(xCutOffsetProgress::SeedOverSurface(patch, volume, 1.0, seed, c.towards));
    EXPECT_NEAR(seed.Position[2], c.z, kSpacing / 2);
    EXPECT_NEAR(seed.Position[0], 0.0, kSpacing);
  }
  xCutOffsetSeed untouched;
  auto empty = vtkSmartPointer<vtkPolyData>::New();
  EXPECT_FALSE(xCutOffsetProgress::SeedOverSurface(empty, volume, 1.0, untouched, up));
  EXPECT_EQ(untouched.Index[0], -1);
}

// A thin block resting on the sphere's top over the middle of the patch (a tooth on the crest): the
// seed a shell's middle over the patch's centre falls into it, where the flood would keep
// nothing, and is sought again over the free part of the patch, still on the side the
// direction points to.  Deeper within the model the seed stays (the part's sides are wrong there,
// and the caller refuses the empty shell).
TEST(CutOffsetProgress, ASeedOverASurfaceThatFallsIntoTheModelIsSoughtOverFreeSurface) {
  auto volume = SphereDistances();
  int dims[3];
  volume->GetDimensions(dims);
  auto* values = static_cast<double*>(volume->GetScalarPointer());
  for (int k = 0; k < dims[2]; ++k)
    for (int j = 0; j < dims[1]; ++j)
      for (int i = 0; i < dims[0]; ++i) {
        const double x = -14 + i * kSpacing, y = -14 + j * kSpacing, z = -14 + k * kSpacing;
        const double depth = std::min({1.0 - std::abs(x), 1.0 - std::abs(y), z - 10.0, 11.25 - z});
        if (depth > 0) values[i + dims[0] * (j + dims[1] * k)] = -depth;
      }
  auto patch = Plane(3.0, 10.0, 12);
  const double up[3] = {0, 0, 1};
  xCutOffsetSeed seed;
  ASSERT_TRUE(xCutOffsetProgress::SeedOverSurface(patch, volume, 1.0, seed, up));
  const double* p = seed.Position;
  EXPECT_GE(std::max(std::abs(p[0]), std::abs(p[1])), 1.0) << "beside the block";
  EXPECT_NEAR(p[2], 11.0, kSpacing) << "over the patch";
  const double value = values[seed.Index[0] + dims[0] * (seed.Index[1] + dims[1] * seed.Index[2])];
  EXPECT_GT(value, 0.5);
  EXPECT_LT(value, 1.5);

  for (int k = 0; k < dims[2]; ++k)
    for (int j = 0; j < dims[1]; ++j)
      for (int i = 0; i < dims[0]; ++i) {
        const double x = -14 + i * kSpacing, y = -14 + j * kSpacing, z = -14 + k * kSpacing;
        const double depth = std::min({1.0 - std::abs(x), 1.0 - std::abs(y), z - 10.0, 13.0 - z});
        if (depth > 0) values[i + dims[0] * (j + dims[1] * k)] = -depth;
      }
  xCutOffsetSeed deep;
  ASSERT_TRUE(xCutOffsetProgress::SeedOverSurface(patch, volume, 1.0, deep, up));
  EXPECT_NEAR(deep.Position[0], 0.0, kSpacing);
  EXPECT_NEAR(deep.Position[1], 0.0, kSpacing);
}
