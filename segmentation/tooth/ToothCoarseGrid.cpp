#include "ToothCoarseGrid.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <unordered_set>

#include <vtkImageResample.h>
#include <vtkNew.h>
#include <vtkSMPTools.h>

namespace {

std::size_t Offset(const int dims[3], int x, int y, int z) {
  return std::size_t(x) + std::size_t(y) * std::size_t(dims[0]) + std::size_t(z) * std::size_t(dims[0]) * std::size_t(dims[1]);
}

}  // namespace

ToothCoarseGrid MakeToothCoarseGrid(vtkImageData* volume, const double box[6], const std::vector<VoxelTriple>& toothSeeds,
                                    const std::vector<VoxelTriple>& backgroundSeeds, const ToothRunSettings& settings) {
  ToothCoarseGrid grid;
  if (!volume || volume->GetScalarType() != VTK_SHORT || volume->GetNumberOfScalarComponents() != 1)
    throw std::invalid_argument("The CT volume must hold one 16-bit value per voxel.");
  int n[3];
  volume->GetDimensions(n);
  const double* o = volume->GetOrigin();
  const double* s = volume->GetSpacing();

  // 1-2: the box as voxel ranges, clamped to the volume, and its crop.  The clamp comes before
  // the rounding: a far-off box would not fit an int.
  for (int i = 0; i < 6; ++i)
    if (!std::isfinite(box[i])) throw std::invalid_argument("The segmentation box is not a finite region.");
  const auto voxelIn = [](double v, int count) { return ToothNearestInt(std::clamp(v, 0.0, double(count))); };
  int lo[3], c[3];
  for (int i = 0; i < 3; ++i) {
    lo[i] = voxelIn((box[2 * i] - o[i]) / s[i], n[i]);
    const int hi = voxelIn((s[i] / 2 + box[2 * i + 1] - o[i]) / s[i], n[i]);
    c[i] = std::max(hi - lo[i], 0);
  }
  // A box of fewer than two voxels along its longest axis has no grid to resample onto.
  const int a = (c[0] >= c[1] && c[0] >= c[2]) ? 0 : (c[1] >= c[2] ? 1 : 2);
  if (c[a] < 2 || c[0] < 1 || c[1] < 1 || c[2] < 1) return grid;
  auto crop = vtkSmartPointer<vtkImageData>::New();
  crop->SetDimensions(c);
  crop->SetSpacing(s[0], s[1], s[2]);
  crop->SetOrigin(lo[0] * s[0] + o[0], lo[1] * s[1] + o[1], lo[2] * s[2] + o[2]);
  crop->AllocateScalars(VTK_SHORT, 1);
  {
    const short* src = static_cast<const short*>(volume->GetScalarPointer());
    short* dst = static_cast<short*>(crop->GetScalarPointer());
    vtkSMPTools::For(0, c[2], 1, [&](vtkIdType first, vtkIdType last) {
      for (int z = int(first); z < int(last); ++z)
        for (int y = 0; y < c[1]; ++y)
          for (int x = 0; x < c[0]; ++x) dst[Offset(c, x, y, z)] = src[Offset(n, x + lo[0], y + lo[1], z + lo[2])];
    });
  }

  // 3: the coarse isotropic grid.
  const float intervals = ToothCoarseIntervals(settings);
  const double g = double(c[a] - 1) / double(intervals) * s[a];
  vtkSmartPointer<vtkImageData> coarse;
  {
    vtkNew<vtkImageResample> resample;
    resample->SetInputData(crop);
    for (int i = 0; i < 3; ++i) resample->SetAxisOutputSpacing(i, g);
    resample->SetInterpolationModeToLinear();
    resample->SetOutputScalarType(VTK_SHORT);
    resample->Update();
    coarse = resample->GetOutput();
  }
  crop = nullptr;
  int r[3];
  coarse->GetDimensions(r);
  const double* rs = coarse->GetSpacing();

  // 4: normalised by the whole volume's range; a flat CT has no range and gives 0 everywhere.
  double range[2];
  volume->GetScalarRange(range);
  const double span = range[1] - range[0];
  auto image = std::make_shared<Images3D_F>(r[0], r[1], r[2], 0.f);
  if (span > 0) {
    const short* values = static_cast<const short*>(coarse->GetScalarPointer());
    vtkSMPTools::For(0, r[2], 1, [&](vtkIdType first, vtkIdType last) {
      for (int z = int(first); z < int(last); ++z)
        for (int y = 0; y < r[1]; ++y)
          for (int x = 0; x < r[0]; ++x) image->At(x, y, z) = float((double(values[Offset(r, x, y, z)]) - range[0]) / span);
    });
  }

  // 5: seeds onto the coarse grid, each coarse voxel once per list.
  // A lasso stroke hands over many thousands of seeds: the duplicate test is a hash look-up.
  const auto mapSeeds = [&](const std::vector<VoxelTriple>& seeds) {
    std::vector<VoxelTriple> mapped;
    std::unordered_set<std::size_t> seen;
    for (const VoxelTriple& seed : seeds) {
      const int v[3] = {seed.x, seed.y, seed.z};
      int m[3];
      for (int i = 0; i < 3; ++i) m[i] = voxelIn((double(v[i]) - lo[i]) * s[i] / rs[i], r[i] - 1);
      if (seen.insert(Offset(r, m[0], m[1], m[2])).second) mapped.push_back({m[0], m[1], m[2]});
    }
    return mapped;
  };
  grid.background = mapSeeds(backgroundSeeds);
  grid.teeth = mapSeeds(toothSeeds);
  grid.image = image;
  for (int i = 0; i < 3; ++i) {
    grid.dims[i] = r[i];
    grid.spacing[i] = rs[i];
    grid.origin[i] = coarse->GetOrigin()[i];
  }
  return grid;
}

