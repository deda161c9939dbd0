// A series plane read from the voxels fills its rows on VTK's worker threads: on a volume large
// enough for many row blocks, plain and slab planes along each image axis equal a plain loop
// over the voxels.

#include "TSeriesGridPlane.h"

#include <gtest/gtest.h>

#include <vtkImageData.h>
#include <vtkNew.h>

#include <algorithm>
#include <vector>

namespace {

TEST(SeriesGridPlaneThreads, RowsFilledOnWorkerThreadsEqualAPlainLoop) {
  constexpr int kDims[3] = {160, 150, 140};
  vtkNew<vtkImageData> image;
  image->SetDimensions(kDims[0], kDims[1], kDims[2]);
  image->AllocateScalars(VTK_SHORT, 1);
  auto* voxels = static_cast<short*>(image->GetScalarPointer());
  const auto at = [&](int i, int j, int k) { return voxels[i + kDims[0] * (j + kDims[1] * long(k))]; };
  for (long n = 0; n < long(kDims[0]) * kDims[1] * kDims[2]; ++n) voxels[n] = short(n * 7919 % 4001 - 1000);

  struct Case {
    double axes[9];
    double position[3];
    int slab;
  };
  // Axial through z = 70, coronal through y = 40 (rows down z), sagittal through x = 90.
  const Case cases[] = {{{1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 70}, 1},
                        {{1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 70}, 5},
                        {{1, 0, 0, 0, 0, -1, 0, 1, 0}, {0, 40, 139}, 3},
                        {{0, 1, 0, 0, 0, 1, 1, 0, 0}, {90, 0, 0}, 3}};
  for (const Case& c : cases) {
    // The output spans the plane's two axes over the whole volume, from the plane's origin.
    int extent[6] = {0, 0, 0, 0, 0, 0};
    for (int a = 0; a < 2; ++a) {
      int length = 0;
      for (int d = 0; d < 3; ++d) length += c.axes[3 * a + d] != 0 ? kDims[d] : 0;
      extent[2 * a + 1] = length - 1;
    }
    const double origin[3] = {0, 0, 0};
    TSeriesGridPlane plane;
    ASSERT_TRUE(FindSeriesGridPlane(image, c.position, c.axes, extent, origin, c.slab, plane));
    std::vector<short> out;
    SampleSeriesGridPlane(plane, out);
    ASSERT_EQ(out.size(), size_t(plane.width) * size_t(plane.height));
    long mismatches = 0;
    for (int v = 0; v < plane.height; ++v)
      for (int u = 0; u < plane.width; ++u) {
        short best = -32768;
        for (int s = 0; s < c.slab; ++s) {
          const double offset = s - 0.5 * (c.slab - 1);
          int ijk[3];
          for (int d = 0; d < 3; ++d)
            ijk[d] = int(c.position[d] + c.axes[d] * u + c.axes[3 + d] * v + c.axes[6 + d] * offset);
          best = std::max(best, at(ijk[0], ijk[1], ijk[2]));
        }
        mismatches += out[size_t(v) * plane.width + u] != best;
      }
    EXPECT_EQ(mismatches, 0);
  }
}

}  // namespace
