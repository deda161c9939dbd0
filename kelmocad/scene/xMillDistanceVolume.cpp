#include "xMillDistanceVolume.h"

#include "xMillingSimulation.h"

bool MillDistanceVolume(float toolDiameter, float toolRoundness, float offset, bool flatTool, vtkPolyData* mesh,
                        vtkImageData* volume, vtkLinearTransform* transform, double padValue, float tightSpacing,
                        vtkPolyData* path) {
  return SimulateMilling(toolDiameter, toolRoundness, offset, flatTool ? 1 : 0, mesh, volume, transform, padValue,
                         tightSpacing, path);
}

bool SmoothVolumeInMask(double* volume, const std::uint8_t* mask, const int dims[3], int passes, int growthPasses) {
  if (!volume || !mask || !dims) return false;
  return SmoothMilledVolume(mask, volume, dims, passes, growthPasses);
}
