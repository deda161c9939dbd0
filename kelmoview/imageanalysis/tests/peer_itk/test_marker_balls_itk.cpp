// The marker-ball search against ITK: a generated volume with 2 mm balls among 1 mm and 5 mm
// balls and rods.  ITK labels the voxels above the same value (ConnectedComponentImageFilter),
// its shape statistics (LabelImageToShapeLabelMapFilter) give each piece's centroid and box, and the pieces whose box
// is a ball's are the markers; ours must find those and no other, each within a voxel.

#include "MarkerBallSearch.h"

#include <gtest/gtest.h>

#include <itkBinaryThresholdImageFilter.h>
#include <itkConnectedComponentImageFilter.h>
#include <itkImportImageFilter.h>
#include <itkLabelImageToShapeLabelMapFilter.h>

#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkSmartPointer.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

namespace {

constexpr double kSpacing = 0.3;  // millimetres
constexpr int kDims[3] = {150, 140, 110};
constexpr short kMetal = 4000;
constexpr double kIso = 2000.0;  // half way: the surface sits on the objects' true boundary

struct Shape {
  std::array<double, 3> a;  // centre, or one end of a rod
  std::array<double, 3> b;  // the other end (equal to a for a ball)
  double radius;
};

// Distance from p to the segment a-b.
double SegmentDistance(const double p[3], const Shape& s) {
  double ab[3], ap[3];
  double len2 = 0.0, t = 0.0;
  for (int i = 0; i < 3; ++i) {
    ab[i] = s.b[size_t(i)] - s.a[size_t(i)];
    ap[i] = p[i] - s.a[size_t(i)];
    len2 += ab[i] * ab[i];
    t += ab[i] * ap[i];
  }
  t = len2 > 0 ? std::clamp(t / len2, 0.0, 1.0) : 0.0;
  double d2 = 0.0;
  for (int i = 0; i < 3; ++i) d2 += (ap[i] - t * ab[i]) * (ap[i] - t * ab[i]);
  return std::sqrt(d2);
}

// Metal shapes with a one-voxel partial-volume edge, as a scanner blurs them.
vtkSmartPointer<vtkImageData> MarkerVolume(const std::vector<Shape>& shapes) {
  auto image = vtkSmartPointer<vtkImageData>::New();
  image->SetDimensions(kDims[0], kDims[1], kDims[2]);
  image->SetSpacing(kSpacing, kSpacing, kSpacing);
  image->AllocateScalars(VTK_SHORT, 1);
  auto* voxels = static_cast<short*>(image->GetScalarPointer());
  std::fill(voxels, voxels + long(kDims[0]) * kDims[1] * kDims[2], short(0));
  for (const Shape& s : shapes) {
    int lo[3], hi[3];
    for (int i = 0; i < 3; ++i) {
      const double a = std::min(s.a[size_t(i)], s.b[size_t(i)]) - s.radius - kSpacing;
      const double b = std::max(s.a[size_t(i)], s.b[size_t(i)]) + s.radius + kSpacing;
      lo[i] = std::max(0, int(std::floor(a / kSpacing)));
      hi[i] = std::min(kDims[i] - 1, int(std::ceil(b / kSpacing)));
    }
    for (int k = lo[2]; k <= hi[2]; ++k)
      for (int j = lo[1]; j <= hi[1]; ++j)
        for (int i = lo[0]; i <= hi[0]; ++i) {
          const double p[3] = {i * kSpacing, j * kSpacing, k * kSpacing};
          const double cover = std::clamp(0.5 + (s.radius - SegmentDistance(p, s)) / kSpacing, 0.0, 1.0);
          short& v = voxels[i + kDims[0] * (j + long(kDims[1]) * k)];
          v = std::max(v, short(std::lround(kMetal * cover)));
        }
  }
  return image;
}

using LabelImage = itk::Image<unsigned int, 3>;
using ShortImage = itk::Image<short, 3>;

// ITK's pieces above kIso whose box is a ball's (every side strictly between the limits).
std::vector<std::array<double, 3>> ItkMarkerCentres(vtkImageData* image, double minMm, double maxMm) {
  auto importer = itk::ImportImageFilter<short, 3>::New();
  ShortImage::SizeType size;
  for (int i = 0; i < 3; ++i) size[unsigned(i)] = itk::SizeValueType(kDims[i]);
  ShortImage::IndexType start;
  start.Fill(0);
  importer->SetRegion(ShortImage::RegionType(start, size));
  const double spacing[3] = {kSpacing, kSpacing, kSpacing};
  importer->SetSpacing(spacing);
  const double origin[3] = {0, 0, 0};
  importer->SetOrigin(origin);
  const long count = long(kDims[0]) * kDims[1] * kDims[2];
  importer->SetImportPointer(static_cast<short*>(image->GetScalarPointer()), itk::SizeValueType(count), false);

  auto threshold = itk::BinaryThresholdImageFilter<ShortImage, LabelImage>::New();
  threshold->SetInput(importer->GetOutput());
  threshold->SetLowerThreshold(short(kIso));
  threshold->SetInsideValue(1);
  threshold->SetOutsideValue(0);
  auto components = itk::ConnectedComponentImageFilter<LabelImage, LabelImage>::New();
  components->SetInput(threshold->GetOutput());
  components->FullyConnectedOn();
  auto shapes = itk::LabelImageToShapeLabelMapFilter<LabelImage>::New();
  shapes->SetInput(components->GetOutput());
  shapes->Update();

  std::vector<std::array<double, 3>> centres;
  auto* map = shapes->GetOutput();
  for (unsigned n = 0; n < map->GetNumberOfLabelObjects(); ++n) {
    const auto* object = map->GetNthLabelObject(n);
    const auto box = object->GetBoundingBox();
    bool ball = true;
    for (unsigned axis = 0; axis < 3; ++axis) {
      // From the first voxel centre to the last, as a surface through the voxel edges measures it.
      const double side = double(box.GetSize()[axis] - 1) * kSpacing;
      ball = ball && side > minMm && side < maxMm;
    }
    if (!ball) continue;
    const auto c = object->GetCentroid();
    centres.push_back({c[0], c[1], c[2]});
  }
  return centres;
}

TEST(MarkerBallSearchItk, FindsTheTwoMillimetreBallsWhereItksLabelsPutThem) {
  std::mt19937 random(11);
  std::uniform_real_distribution<double> jitter(0.0, kSpacing);
  std::vector<Shape> shapes;
  std::vector<std::array<double, 3>> markers;
  // Six 2 mm markers at sub-voxel places, spread out.
  for (int m = 0; m < 6; ++m) {
    const std::array<double, 3> c = {6.0 + 6.5 * m + jitter(random), 8.0 + 4.0 * (m % 3) + jitter(random),
                                     10.0 + 3.0 * (m % 2) + jitter(random)};
    shapes.push_back({c, c, 1.0});
    markers.push_back(c);
  }
  // Smaller and larger balls, and rods as thick as a marker.
  for (int m = 0; m < 4; ++m) {
    const std::array<double, 3> c = {7.0 + 9.0 * m + jitter(random), 30.0, 20.0 + jitter(random)};
    shapes.push_back({c, c, 0.5});
  }
  shapes.push_back({{12.0, 36.0, 27.0}, {12.0, 36.0, 27.0}, 2.5});
  shapes.push_back({{30.0, 35.0, 26.0}, {30.0, 35.0, 26.0}, 2.5});
  shapes.push_back({{5.0, 22.0, 8.0}, {20.0, 22.0, 8.0}, 1.0});
  shapes.push_back({{35.0, 15.0, 5.0}, {35.0, 15.0, 20.0}, 1.0});
  vtkSmartPointer<vtkImageData> volume = MarkerVolume(shapes);

  const std::vector<std::array<double, 3>> ours = vl::registration::FindMarkerBalls(volume, kIso, 1.15, 3.5);
  const std::vector<std::array<double, 3>> itk = ItkMarkerCentres(volume, 1.15, 3.5);
  ASSERT_EQ(itk.size(), markers.size());
  ASSERT_EQ(ours.size(), itk.size());
  for (const auto& c : ours) {
    double best = 1e9;
    for (const auto& r : itk) {
      double d2 = 0.0;
      for (int i = 0; i < 3; ++i) d2 += (c[size_t(i)] - r[size_t(i)]) * (c[size_t(i)] - r[size_t(i)]);
      best = std::min(best, std::sqrt(d2));
    }
    EXPECT_LT(best, kSpacing) << "centre " << c[0] << " " << c[1] << " " << c[2];
  }

  // An empty volume, or a value nothing reaches: no markers.
  vtkSmartPointer<vtkImageData> empty = MarkerVolume({});
  EXPECT_TRUE(vl::registration::FindMarkerBalls(empty, kIso, 1.15, 3.5).empty());
  EXPECT_TRUE(vl::registration::FindMarkerBalls(volume, 5000.0, 1.15, 3.5).empty());
}

}  // namespace
