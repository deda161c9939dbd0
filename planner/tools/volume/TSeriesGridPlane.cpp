#include "TSeriesGridPlane.h"

#include <vtkImageData.h>
#include <vtkSMPTools.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// How far a sample may stand from a voxel centre, in voxels, and still count as on it: far below
// what could move a trilinear result of 16-bit values by half a unit.
constexpr double kOnCentre = 1e-6;

// The whole number `value` is, when it is one within kOnCentre.
bool Whole(double value, long& whole) {
  const double nearest = std::round(value);
  if (!(std::fabs(value - nearest) <= kOnCentre)) return false;
  whole = static_cast<long>(nearest);
  return true;
}

}  // namespace

bool FindSeriesGridPlane(vtkImageData* image, const double position[3], const double axes[9], const int extent[6],
                         const double outputOrigin[3], int slabSlices, TSeriesGridPlane& plane) {
  plane = TSeriesGridPlane();
  if (!image || image->GetScalarType() != VTK_SHORT || image->GetNumberOfScalarComponents() != 1) return false;
  const int width = extent[1] - extent[0] + 1, height = extent[3] - extent[2] + 1;
  if (width <= 0 || height <= 0 || extent[4] != extent[5] || slabSlices < 1) return false;
  int dims[3];
  image->GetDimensions(dims);
  double origin[3], spacing[3];
  image->GetOrigin(origin);
  image->GetSpacing(spacing);
  int imageExtent[6];
  image->GetExtent(imageExtent);
  const long increments[3] = {1, dims[0], static_cast<long>(dims[0]) * dims[1]};

  // Each output axis steps a whole number of voxels along the image's axes; on the image's own
  // axes that is one axis with one step, which the reach test below relies on.
  long step[3][3];  // step[output axis][image axis]
  for (int a = 0; a < 3; ++a)
    for (int d = 0; d < 3; ++d)
      if (!Whole(axes[3 * a + d] / spacing[d], step[a][d])) return false;
  for (int a = 0; a < 3; ++a) {
    int moving = 0;
    for (int d = 0; d < 3; ++d) moving += step[a][d] != 0;
    if (moving != 1) return false;
  }

  // The voxel of pixel (0, 0)'s first slab sample: output point (origin + extent start, z of the
  // first sample) through the reslice axes, as the filter maps it.
  const double firstSlab = -0.5 * (slabSlices - 1);
  const double r[3] = {outputOrigin[0] + extent[0], outputOrigin[1] + extent[2], outputOrigin[2] + extent[4] + firstSlab};
  long start[3];
  for (int d = 0; d < 3; ++d) {
    const double world = position[d] + axes[d] * r[0] + axes[3 + d] * r[1] + axes[6 + d] * r[2];
    if (!Whole((world - origin[d]) / spacing[d], start[d])) return false;
    start[d] -= imageExtent[2 * d];
  }
  // Every sample inside: the far corner of the plane and of the slab is inside too, since each
  // output axis moves along one image axis only.
  const long count[3] = {width, height, slabSlices};
  for (int d = 0; d < 3; ++d) {
    long low = start[d], high = start[d];
    for (int a = 0; a < 3; ++a) {
      const long reach = step[a][d] * (count[a] - 1);
      (reach < 0 ? low : high) += reach;
    }
    if (low < 0 || high > dims[d] - 1) return false;
  }

  // A slab taken against an image axis does not come out as the filter's: such planes stay with it.
  if (slabSlices > 1 && (step[2][0] < 0 || step[2][1] < 0 || step[2][2] < 0)) return false;

  plane.voxels = static_cast<const short*>(image->GetScalarPointer());
  if (!plane.voxels) return false;
  plane.first = start[0] * increments[0] + start[1] * increments[1] + start[2] * increments[2];
  const auto stride = [&](int a) { return step[a][0] * increments[0] + step[a][1] * increments[1] + step[a][2] * increments[2]; };
  plane.strideU = stride(0);
  plane.strideV = stride(1);
  plane.strideSlab = stride(2);
  plane.width = width;
  plane.height = height;
  plane.slabSamples = slabSlices;
  return true;
}

void SampleSeriesGridPlane(const TSeriesGridPlane& plane, std::vector<short>& out) {
  out.resize(static_cast<size_t>(plane.width) * static_cast<size_t>(plane.height));
  if (out.empty() || !plane.voxels) return;
  const TSeriesGridPlane p = plane;
  short* pixels = out.data();
  vtkSMPTools::For(0, p.height, 16, [p, pixels](vtkIdType begin, vtkIdType end) {
    for (vtkIdType v = begin; v < end; ++v) {
      short* row = pixels + v * p.width;
      const short* source = p.voxels + p.first + v * p.strideV;
      if (p.strideU == 1) {
        // Rows the volume holds in order: copied, and the slab's further rows folded in.
        std::memcpy(row, source, sizeof(short) * static_cast<size_t>(p.width));
        for (int s = 1; s < p.slabSamples; ++s) {
          const short* other = source + s * p.strideSlab;
          for (int u = 0; u < p.width; ++u) row[u] = std::max(row[u], other[u]);
        }
        continue;
      }
      for (int u = 0; u < p.width; ++u) {
        const short* sample = source + u * p.strideU;
        short value = sample[0];
        for (int s = 1; s < p.slabSamples; ++s) value = std::max(value, sample[s * p.strideSlab]);
        row[u] = value;
      }
    }
  });
}
