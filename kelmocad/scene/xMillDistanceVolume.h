#pragma once
// The milling tool and the masked smoothing applied to a distance volume of a designed surface,
// as the crown bottoms compensate their inner surface for the tool: the tool (radius (diameter +
// 0.05) / 2) is placed along the surface's sharp convex edges and the milling path, and every
// voxel becomes the minimum of its distance and the tool's (SimulateMilling).  Both run the GPU
// kernels where a device is usable and the processor kernels otherwise; the geometry log says
// which ran, so a machine without a device mills too.

#include <cstdint>

class vtkImageData;
class vtkLinearTransform;
class vtkPolyData;

// volume: double scalars, signed distances (negative inside), placed by transform (local to world;
// null: identity).  padValue: the volume's cap distance; tightSpacing: how far from the mesh's
// boundary crest points are left out.  path may be null.  False, volume unchanged, when nothing
// could be milled (no double scalars, a mesh without triangles).
bool MillDistanceVolume(float toolDiameter, float toolRoundness, float offset, bool flatTool, vtkPolyData* mesh,
                        vtkImageData* volume, vtkLinearTransform* transform, double padValue, float tightSpacing,
                        vtkPolyData* path);

// passes passes of the masked smoothing that never raises a value, the mask grown after each of
// the first growthPasses; nothing (true) when both are 0.
bool SmoothVolumeInMask(double* volume, const std::uint8_t* mask, const int dims[3], int passes, int growthPasses);
