/*
 * Cuts a thresholded bone mask into one CT sub-volume per bone. RelabelBones binarises the mask,
 * has SortedBones number its face-connected components by size, optionally passes the labels
 * through FillBones, then gathers the bounding boxes in one scan and copies each box out of the CT
 * with its values pinned around the bone threshold. The numbering must come first, because the
 * object limit, the boxes and the copying all use label k for entry k - 1.
 */
#include "RelabelBones.h"

#include "FaceComponents.h"
#include "FillBones.h"

#include <vtkImageData.h>
#include <vtkImageGaussianSmooth.h>
#include <vtkType.h>

#include <QDebug>
#include <QElapsedTimer>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <numeric>
#include <stdexcept>

namespace {

constexpr int kMinimumBoneVolume = 80;  // mm^3

// Inclusive voxel bounds of one bone. The inverted start values let the first voxel set both ends:
// after a single voxel at x = 7, min and max are both 7.
struct BoneBox {
  int min[3] = {INT_MAX, INT_MAX, INT_MAX};
  int max[3] = {INT_MIN, INT_MIN, INT_MIN};
};

std::int16_t ToShort(int v) {
  return std::int16_t(std::clamp(v, int(std::numeric_limits<std::int16_t>::min()), int(std::numeric_limits<std::int16_t>::max())));
}

// Components of the mask, kept when big enough, relabelled 1 .. N by size (ties by first voxel).
std::vector<std::int16_t> SortedBones(const std::vector<std::int16_t>& binary, const int d[3], unsigned long long minimum,
                                      int& count) {
  const FaceComponents<std::uint32_t> c = LabelFaceComponents<std::uint32_t>(binary, d[0], d[1], d[2]);
  std::vector<unsigned long long> size(c.count + 1, 0);
  for (std::uint32_t l : c.labels) ++size[l];
  std::vector<std::uint32_t> order;
  for (std::uint32_t l = 1; l <= c.count; ++l)
    if (size[l] >= minimum) order.push_back(l);
  // Component numbers go in ascending, and the stable sort keeps that order for equal sizes. Sizes
  // 90, 700, 700 with a minimum of 80 give the order 2, 3, 1.
  std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return size[a] > size[b]; });
  // Labels are 16-bit: beyond 32767 bones the smallest go.
  if (order.size() > 32767) order.resize(32767);
  // Dropped components keep rank 0 and so become background in the output.
  std::vector<std::int16_t> rank(c.count + 1, 0);
  for (std::size_t i = 0; i < order.size(); ++i) rank[order[i]] = std::int16_t(i + 1);
  std::vector<std::int16_t> out(c.labels.size());
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = rank[c.labels[i]];
  count = int(order.size());
  return out;
}

}  // namespace

unsigned long long MinimumBoneVoxels(double spacing) {
  // At 0.5 mm this is 80 / 0.125 = 640 voxels. A zero spacing divides to infinity and yields 0,
  // which lets every component pass the size test.
  const double v = double(kMinimumBoneVolume) / (spacing * spacing * spacing);
  return std::isfinite(v) && v > 0 ? static_cast<unsigned long long>(v) : 0ULL;
}

BoneRelabelResult RelabelBones(vtkImageData* ct, vtkImageData* mask, const BoneRelabelSettings& settings) {
  BoneRelabelResult result;
  QElapsedTimer clock;
  clock.start();
  // The raw pointers below are read as 16-bit values with one index for both images, which relies
  // on these checks. A rejected input returns no bones with failed still false.
  if (!ct || !mask || ct->GetScalarType() != VTK_SHORT || mask->GetScalarType() != VTK_SHORT ||
      ct->GetNumberOfPoints() != mask->GetNumberOfPoints() || ct->GetNumberOfScalarComponents() != 1 ||
      mask->GetNumberOfScalarComponents() != 1)
    return result;
  int d[3];
  ct->GetDimensions(d);
  double spacing[3], origin[3];
  ct->GetSpacing(spacing);
  ct->GetOrigin(origin);
  const std::size_t n = std::size_t(ct->GetNumberOfPoints());
  const auto* c = static_cast<const std::int16_t*>(ct->GetScalarPointer());
  const auto* m = static_cast<const std::int16_t*>(mask->GetScalarPointer());
  const double s = spacing[0];
  try {
    std::vector<std::int16_t> binary(n);
    for (std::size_t i = 0; i < n; ++i) binary[i] = m[i] > 128 ? 255 : 0;
    int boneCount = 0;
    std::vector<std::int16_t> labels;
    try {
      labels = SortedBones(binary, d, MinimumBoneVoxels(s), boneCount);
    } catch (const std::length_error&) {
      result.failed = true;
      result.problem = QStringLiteral("Higher amounts of noise detected!");
      result.advice = QStringLiteral("Try setting a higher bone threshold.");
      return result;
    }
    binary = {};
    // The labels are replaced only when FillBones returns, so a throw leaves the unfilled ones and
    // the code below still cuts bones from them, with failed set. bad_alloc is itself a
    // std::exception, so its handler has to stand first.
    if (settings.fillHoles && boneCount > 0) {
      try {
        const std::vector<std::int16_t> ctValues(c, c + n);
        const double largest = std::max({spacing[0], spacing[1], spacing[2]});
        labels = FillBones(labels, ctValues, BoneFillVolume{d[0], d[1], d[2], largest}, boneCount);
      } catch (const std::bad_alloc&) {
        result.failed = true;
        result.problem = QStringLiteral("Out of memory during bone filling!");
        result.advice = QStringLiteral("Try lowering the segmentation quality or disable bone fill.");
      } catch (const std::exception&) {
        result.failed = true;
        result.problem = QStringLiteral("An error occured during bone filling!");
        result.advice = QStringLiteral("Disable fill bones or change the selected thresholds.");
      }
    }
    qDebug().noquote() << QString::asprintf("Relabel 0 %f %f", double(float(clock.elapsed()) * 0.001f),
                                            double(kMinimumBoneVolume) / (s * s * s));
    // Labels were numbered by size, so the limit drops the bones ranked last: 25 bones with a
    // limit of 10.9 keep 10. A negative limit keeps none.
    const int kept = std::max(0, std::min(boneCount, int(settings.maximalObjects)));
    std::vector<BoneBox> boxes(static_cast<std::size_t>(kept));
    std::size_t p = 0;
    for (int z = 0; z < d[2]; ++z)
      for (int y = 0; y < d[1]; ++y)
        for (int x = 0; x < d[0]; ++x, ++p) {
          const int b = labels[p];
          if (b < 1 || b > kept) continue;
          BoneBox& box = boxes[std::size_t(b - 1)];
          const int at[3] = {x, y, z};
          for (int a = 0; a < 3; ++a) {
            box.min[a] = std::min(box.min[a], at[a]);
            box.max[a] = std::max(box.max[a], at[a]);
          }
        }
    qDebug().noquote() << QString::asprintf("Relabel 1 %f", double(float(clock.elapsed()) * 0.001f));

    // The border and the voxels of other bones keep this lowest CT value, so a neighbour reaching
    // into the box does not show up in this bone's volume.
    const std::int16_t fill = ToShort(int(ct->GetScalarRange()[0]));
    const std::int16_t below = ToShort(int(settings.boneThreshold - 1.f));
    const std::int16_t above = ToShort(int(settings.boneThreshold + 1.f));
    std::vector<vtkSmartPointer<vtkImageData>> bones;
    for (int i = 0; i < kept; ++i) {
      const BoneBox& box = boxes[std::size_t(i)];
      int margin[3], dims[3];
      double o[3];
      for (int a = 0; a < 3; ++a) {
        // 2 mm of border, but never less than one voxel: on a grid coarser than 2 mm a bone would
        // touch its box (an open surface), and a bone one voxel thin would give a flat box that
        // the iso-surface filter refuses.
        margin[a] = std::max(1, int(2.0 / spacing[a]));
        // At 0.5 mm the margin is 4, so a box from 10 to 19 gets 10 + 8 = 18 points, its origin
        // sits at voxel 6, and local index 4 is global voxel 10.
        dims[a] = box.max[a] - box.min[a] + 1 + 2 * margin[a];
        o[a] = (box.min[a] - margin[a]) * spacing[a] + origin[a];
      }
      auto volume = vtkSmartPointer<vtkImageData>::New();
      volume->SetDimensions(dims);
      volume->SetSpacing(spacing);
      volume->SetOrigin(o);
      volume->AllocateScalars(VTK_SHORT, 1);
      auto* out = static_cast<std::int16_t*>(volume->GetScalarPointer());
      std::fill(out, out + volume->GetNumberOfPoints(), fill);
      std::size_t q = 0;
      for (int z = 0; z < dims[2]; ++z)
        for (int y = 0; y < dims[1]; ++y)
          for (int x = 0; x < dims[0]; ++x, ++q) {
            const int at[3] = {x, y, z};
            bool inner = true;
            for (int a = 0; a < 3; ++a) inner = inner && at[a] >= margin[a] && at[a] <= dims[a] - margin[a] - 1;
            if (!inner) continue;
            // The inner test has to come before this: a border position may lie outside the CT
            // when the bone touches the grid edge, and the index would then hit a wrong voxel or
            // leave the array.
            const std::size_t g = std::size_t(x - margin[0] + box.min[0]) +
                                  std::size_t(d[0]) * (std::size_t(y - margin[1] + box.min[1]) +
                                                       std::size_t(d[1]) * std::size_t(z - margin[2] + box.min[2]));
            const int label = labels[g];
            // With T = 400, a filled cavity voxel of 50 is raised to 401 and an unlabelled voxel
            // of 900 is lowered to 399, so the labels and not the CT values decide the side of the
            // threshold.
            if (label <= 0)
              out[q] = std::min(c[g], below);
            else if (label == i + 1)
              out[q] = std::max(c[g], above);
          }
      if (settings.smooth != 0.f) {
        auto gauss = vtkSmartPointer<vtkImageGaussianSmooth>::New();
        gauss->SetDimensionality(3);
        double sigma[3], radius[3];
        for (int a = 0; a < 3; ++a) {
          // The filter takes sigma in voxels, so dividing by the spacing keeps the blur equal in
          // millimetres on each axis: spacing 0.5 and smooth 2 give 0.6 voxels, or 0.3 mm.
          sigma[a] = (0.3 / spacing[a]) * (double(settings.smooth) * 0.5);
          radius[a] = (0.3 / spacing[a]) * 1.5;
        }
        gauss->SetStandardDeviations(sigma);
        gauss->SetRadiusFactors(radius);
        gauss->SetInputData(volume);
        gauss->Update();
        volume->DeepCopy(gauss->GetOutput());
      }
      bones.push_back(volume);
    }
    result.bones = std::move(bones);
  } catch (const std::exception& e) {
    // Whatever was made is released with its smart pointers; the caller keeps its old bones.
    result.bones.clear();
    result.failed = true;
    result.problem = QStringLiteral("An error occured during bone segmentation!");
    result.advice = QString::fromLocal8Bit(e.what());
  }
  return result;
}
