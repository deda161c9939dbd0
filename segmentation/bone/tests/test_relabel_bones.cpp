// The relabelling on a phantom of two 1000 HU balls (one hollow) and a 70 mm^3 blob: bones come
// largest first, the cavity is filled, the blob is gone, each bone's iso-surface at the threshold
// encloses its ball's volume (vtkFlyingEdges3D + vtkMassProperties), and the object count,
// the mask's 128/129 border and an empty mask behave.

#include "RelabelBones.h"

#include <gtest/gtest.h>

#include <vtkFeatureEdges.h>
#include <vtkFlyingEdges3D.h>
#include <vtkImageData.h>
#include <vtkMassProperties.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr double kSpacing = 0.5;

struct Phantom {
  vtkSmartPointer<vtkImageData> ct = vtkSmartPointer<vtkImageData>::New();
  vtkSmartPointer<vtkImageData> mask = vtkSmartPointer<vtkImageData>::New();
};

// Ball A: radius 8 mm, hollow inside 4 mm; ball B: radius 5 mm; blob: 8 x 10 x 7 voxels (70 mm^3).
// The CT rises linearly through 400 at each ball's surface, so the surface sits at the radius.
Phantom MakePhantom() {
  Phantom p;
  const int nx = 100, ny = 50, nz = 50;
  for (vtkImageData* image : {p.ct.Get(), p.mask.Get()}) {
    image->SetDimensions(nx, ny, nz);
    image->SetSpacing(kSpacing, kSpacing, kSpacing);
    image->AllocateScalars(VTK_SHORT, 1);
  }
  auto* ct = static_cast<std::int16_t*>(p.ct->GetScalarPointer());
  auto* mask = static_cast<std::int16_t*>(p.mask->GetScalarPointer());
  std::size_t i = 0;
  for (int z = 0; z < nz; ++z)
    for (int y = 0; y < ny; ++y)
      for (int x = 0; x < nx; ++x, ++i) {
        const auto dist = [&](double cx, double cy, double cz) {
          return std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy) + (z - cz) * (z - cz));
        };
        const double a = dist(25, 25, 25), b = dist(70, 25, 25);
        double v = -500;
        v = std::max(v, std::min(1000.0, 400 + 600 * (16 - a)));
        if (a < 8) v = 200;
        v = std::max(v, std::min(1000.0, 400 + 600 * (10 - b)));
        const bool blob = x >= 88 && x < 96 && y >= 5 && y < 15 && z >= 5 && z < 12;
        if (blob) v = 1000;
        ct[i] = std::int16_t(std::lround(v));
        mask[i] = v >= 400 ? 255 : 0;
      }
  return p;
}

double EnclosedVolume(vtkImageData* bone, double threshold) {
  vtkNew<vtkFlyingEdges3D> surface;
  surface->SetInputData(bone);
  surface->SetValue(0, threshold);
  vtkNew<vtkMassProperties> mass;
  mass->SetInputConnection(surface->GetOutputPort());
  mass->Update();
  return mass->GetVolume();
}

std::int16_t At(vtkImageData* image, const double world[3]) {
  int ijk[3];
  double pc[3];
  if (!image->ComputeStructuredCoordinates(world, ijk, pc)) return std::int16_t(-32768);
  return *static_cast<std::int16_t*>(image->GetScalarPointer(ijk));
}

}  // namespace

TEST(RelabelBones, PhantomBonesLargestFirstFilledAndWithoutTheBlob) {
  const Phantom p = MakePhantom();
  BoneRelabelSettings settings;
  settings.fillHoles = true;
  settings.boneThreshold = 400.f;
  const BoneRelabelResult r = RelabelBones(p.ct, p.mask, settings);
  ASSERT_FALSE(r.failed) << r.problem.toStdString();
  ASSERT_EQ(r.bones.size(), 2u);
  const double centreA[3] = {25 * kSpacing, 25 * kSpacing, 25 * kSpacing};
  const double centreB[3] = {70 * kSpacing, 25 * kSpacing, 25 * kSpacing};
  EXPECT_GT(At(r.bones[0], centreA), 400);  // the cavity belongs to bone 0
  EXPECT_LT(At(r.bones[0], centreB), 400);  // the other ball is not part of it
  EXPECT_GT(At(r.bones[1], centreB), 400);
  const double a = 4.0 / 3.0 * M_PI * 8 * 8 * 8, b = 4.0 / 3.0 * M_PI * 5 * 5 * 5;
  EXPECT_NEAR(EnclosedVolume(r.bones[0], 400), a, 0.03 * a);
  EXPECT_NEAR(EnclosedVolume(r.bones[1], 400), b, 0.03 * b);
  // 2 mm border on every side.
  int d[3];
  r.bones[1]->GetDimensions(d);
  EXPECT_EQ(d[0], 21 + 2 * 4);

  settings.fillHoles = false;
  settings.maximalObjects = 2.9f;
  const BoneRelabelResult unfilled = RelabelBones(p.ct, p.mask, settings);
  ASSERT_EQ(unfilled.bones.size(), 2u);
  EXPECT_LT(At(unfilled.bones[0], centreA), 400);
  settings.maximalObjects = 1.f;
  EXPECT_EQ(RelabelBones(p.ct, p.mask, settings).bones.size(), 1u);
}

TEST(RelabelBones, MaskBorderEmptyMaskSmoothingAndBadInput) {
  auto ct = vtkSmartPointer<vtkImageData>::New();
  auto mask = vtkSmartPointer<vtkImageData>::New();
  for (vtkImageData* image : {ct.Get(), mask.Get()}) {
    image->SetDimensions(16, 16, 16);
    image->SetSpacing(kSpacing, kSpacing, kSpacing);
    image->AllocateScalars(VTK_SHORT, 1);
  }
  auto* c = static_cast<std::int16_t*>(ct->GetScalarPointer());
  auto* m = static_cast<std::int16_t*>(mask->GetScalarPointer());
  BoneRelabelSettings settings;
  settings.fillHoles = false;
  for (const int value : {128, 129}) {
    std::size_t i = 0;
    for (int z = 0; z < 16; ++z)
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x, ++i) {
          const bool inside = x >= 3 && x < 13 && y >= 3 && y < 13 && z >= 3 && z < 13;
          c[i] = inside ? 1000 : -1000;
          m[i] = inside ? std::int16_t(value) : 0;
        }
    ct->Modified();
    const BoneRelabelResult r = RelabelBones(ct, mask, settings);
    EXPECT_FALSE(r.failed);
    EXPECT_EQ(r.bones.size(), value == 129 ? 1u : 0u) << value;
  }
  EXPECT_EQ(MinimumBoneVoxels(0.5), 640u);

  // Smoothing at Smooth 2 softens the step but keeps the bone inside.
  settings.smooth = 2.f;
  const BoneRelabelResult smooth = RelabelBones(ct, mask, settings);
  ASSERT_EQ(smooth.bones.size(), 1u);
  const double centre[3] = {4.0, 4.0, 4.0};
  EXPECT_GT(At(smooth.bones[0], centre), 400);

  auto other = vtkSmartPointer<vtkImageData>::New();
  other->SetDimensions(4, 4, 4);
  other->AllocateScalars(VTK_SHORT, 1);
  const BoneRelabelResult mismatched = RelabelBones(ct, other, settings);
  EXPECT_TRUE(mismatched.bones.empty());
  EXPECT_TRUE(RelabelBones(nullptr, mask, settings).bones.empty());
}

// On the coarsest working grid (quality 1 on a 0.8 mm CT gives 2.6 mm) the 2 mm border is less
// than a voxel.  A slab bone one voxel thin, and a bone reaching the grid's edge, still get boxes
// with a border of fill on every side: at least three points per axis and a closed iso-surface.
TEST(RelabelBones, CoarseGridKeepsAOneVoxelBorder) {
  constexpr double kCoarse = 2.6;
  const int n[3] = {12, 12, 9};
  auto ct = vtkSmartPointer<vtkImageData>::New();
  auto mask = vtkSmartPointer<vtkImageData>::New();
  for (vtkImageData* image : {ct.Get(), mask.Get()}) {
    image->SetDimensions(n[0], n[1], n[2]);
    image->SetSpacing(kCoarse, kCoarse, kCoarse);
    image->AllocateScalars(VTK_SHORT, 1);
  }
  auto* c = static_cast<std::int16_t*>(ct->GetScalarPointer());
  auto* m = static_cast<std::int16_t*>(mask->GetScalarPointer());
  std::size_t i = 0;
  for (int z = 0; z < n[2]; ++z)
    for (int y = 0; y < n[1]; ++y)
      for (int x = 0; x < n[0]; ++x, ++i) {
        const bool slab = x >= 2 && x < 10 && y >= 2 && y < 10 && z == 2;       // one voxel thin
        const bool edge = x >= 0 && x < 4 && y >= 0 && y < 4 && z >= 5 && z < 9;  // at the grid's edge
        c[i] = slab || edge ? 1000 : -1000;
        m[i] = slab || edge ? 255 : 0;
      }
  BoneRelabelSettings settings;
  settings.fillHoles = false;
  for (const float smooth : {0.f, 2.f}) {
    settings.smooth = smooth;
    const BoneRelabelResult r = RelabelBones(ct, mask, settings);
    EXPECT_FALSE(r.failed);
    ASSERT_EQ(r.bones.size(), 2u);
    for (const auto& bone : r.bones) {
      int dims[3];
      bone->GetDimensions(dims);
      for (int a = 0; a < 3; ++a) EXPECT_GE(dims[a], 3) << "axis " << a << " smooth " << smooth;
      vtkNew<vtkFlyingEdges3D> surface;
      surface->SetInputData(bone);
      surface->SetValue(0, settings.boneThreshold);
      surface->Update();
      ASSERT_GT(surface->GetOutput()->GetNumberOfPoints(), 0) << "smooth " << smooth;
      vtkNew<vtkFeatureEdges> open;
      open->SetInputConnection(surface->GetOutputPort());
      open->BoundaryEdgesOn();
      open->FeatureEdgesOff();
      open->NonManifoldEdgesOff();
      open->ManifoldEdgesOff();
      open->Update();
      EXPECT_EQ(open->GetOutput()->GetNumberOfCells(), 0) << "smooth " << smooth;
    }
  }
}
