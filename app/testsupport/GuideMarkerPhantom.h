#pragma once
// The shipped guide marker (Resources/sorbImages/sorbelix_dereference.stl: a drum 5 mm across and
// 6.5 mm high, its top bevelled to 3.5 mm across over the last millimetre, a 1.5 mm bore, standing
// on z = 0 along +z) painted into a generated CT: each voxel near a copy gets the share of it
// inside the copy (27 samples), blended from the voxel's value to the marker's.

#include <vtkImageData.h>
#include <vtkMatrix4x4.h>
#include <vtkSmartPointer.h>
#include <vtkTransform.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace vltest {

constexpr double kGuideMarkerHeight = 6.5;

// A point in the marker's own frame (millimetres) inside it.
inline bool InsideGuideMarker(const double p[3]) {
  const double r = std::hypot(p[0], p[1]);
  if (p[2] < 0 || p[2] > kGuideMarkerHeight || r < 0.75) return false;
  return p[2] <= kGuideMarkerHeight - 1 ? r <= 2.5 : r <= 2.5 - 0.75 * (p[2] - (kGuideMarkerHeight - 1));
}

// `image` (VTK_SHORT, origin 0, voxels `voxel` mm apart whatever its spacing) gets a copy at every
// pose (marker frame -> millimetres) of grey value `bright`.
inline void PaintGuideMarkers(vtkImageData* image, double voxel, const std::vector<vtkSmartPointer<vtkTransform>>& poses,
                              double bright) {
  int dims[3];
  image->GetDimensions(dims);
  auto* voxels = static_cast<short*>(image->GetScalarPointer());
  for (const auto& pose : poses) {
    vtkNew<vtkMatrix4x4> inverse;
    vtkMatrix4x4::Invert(pose->GetMatrix(), inverse);
    const double mid[3] = {0, 0, kGuideMarkerHeight / 2};
    double centre[3];
    pose->TransformPoint(mid, centre);
    // Every point of a copy lies within 5 mm of its middle.
    int low[3], high[3];
    for (int a = 0; a < 3; ++a) {
      low[a] = std::max(0, static_cast<int>(std::floor((centre[a] - 5) / voxel)));
      high[a] = std::min(dims[a] - 1, static_cast<int>(std::ceil((centre[a] + 5) / voxel)));
    }
    for (int k = low[2]; k <= high[2]; ++k)
      for (int j = low[1]; j <= high[1]; ++j)
        for (int i = low[0]; i <= high[0]; ++i) {
          int inside = 0;
          for (int s = 0; s < 27; ++s) {
            const double world[4] = {(i + (s % 3 - 1) / 3.0) * voxel, (j + (s / 3 % 3 - 1) / 3.0) * voxel,
                                     (k + (s / 9 - 1) / 3.0) * voxel, 1};
            double local[4];
            inverse->MultiplyPoint(world, local);
            inside += InsideGuideMarker(local) ? 1 : 0;
          }
          if (inside == 0) continue;
          short& value = voxels[i + dims[0] * (j + static_cast<vtkIdType>(dims[1]) * k)];
          value = static_cast<short>(std::lround(value + (bright - value) * inside / 27.0));
        }
  }
}

}  // namespace vltest
