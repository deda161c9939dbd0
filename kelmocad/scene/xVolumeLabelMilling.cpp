// xVolumeLabel's GPU edit and milling step: the milling simulation along the crest lines of a
// designed surface merged into the label's material, then the changed voxels smoothed.
// TBB before Qt: Qt's emit macro breaks its headers.
#include <tbb/parallel_for.h>

#include "xVolumeLabel.h"

#include "xImageHelpers.h"
#include "xMillingSimulation.h"

#include <vtkImageData.h>
#include <vtkTransform.h>

#include <cmath>
#include <cstdint>
#include <vector>

bool xVolumeLabel::ApplyGpuEdit(float diameter, float cornerFraction, float normalOffset, bool flatTool,
                                vtkPolyData* mesh, float margin, vtkPolyData* path, int smoothPasses,
                                int growthPasses) {
  double* values = GetVolumeValues();
  if (!values) return false;
  const vtkIdType count = GetVoxelCount();
  // The sweep reads signed distances, negative inside: the material's sign is turned for it.
  NegateImageScalars(volume);
  SnapshotVolume();
  const bool milled = SimulateMilling(diameter, cornerFraction, normalOffset, flatTool ? 1 : 0, mesh, volume,
                                      transform, capValue, margin, path);
  if (milled && (smoothPasses != 0 || growthPasses != 0)) {
    std::vector<std::uint8_t> marks(static_cast<size_t>(count));
    tbb::parallel_for(vtkIdType(0), count, [&](vtkIdType i) {
      marks[size_t(i)] = std::abs(values[i] - work[size_t(i)]) > 0.00001 ? 1 : 0;
    });
    int dims[3];
    volume->GetDimensions(dims);
    SmoothMilledVolume(marks.data(), values, dims, smoothPasses, growthPasses);
  }
  NegateImageScalars(volume);
  volume->Modified();
  return milled;
}

bool xVolumeLabel::ApplyMilling(float diameter, float cornerFraction, bool flatTool, vtkPolyData* mesh,
                                vtkPolyData* path, int smoothPasses) {
  return ApplyGpuEdit(diameter, cornerFraction, 0.0f, flatTool, mesh, 0.5f, path, smoothPasses, smoothPasses);
}
