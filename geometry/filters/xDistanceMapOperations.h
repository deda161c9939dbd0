#pragma once
// The distance-map operations that prepare a grid around a mesh and fill it with xDistanceMap.
// Where the CAD document may use the GPU, the laid-out and the weighted signed maps go to its
// distance map job (xGpuDistanceMapRunner.h), which fills every voxel and answers its far
// distance, (nx + ny + nz) voxel spacings, as the cap; otherwise the processor filter runs, as a
// progress job when asked.  The callback of xDistanceMapCallback.h, when this thread installed
// one, modifies every distance the plain distance map stores.

#include <QString>

#include <string>
#include <utility>

class vtkImageData;
class vtkLinearTransform;
class vtkPolyData;

struct xDistanceMapRequest {
  double spacing = 0.25;      // voxel size, the same on every axis
  double margin = 1.0;        // added around the mesh's bounds on every side
  double reach = 1.0;         // samples farther than this from the mesh keep capValue
  double capValue = 1.0e3;
  bool signedDistance = true; // negative inside (the mesh should be closed)
  bool withProgress = false;
  std::string title = "Distance Map";
};

// result becomes a double image over the mesh's bounds widened by the margin, with the
// distance of every sample; bounds receives those bounds.  Logs "Modeller <spacing> <nx> <ny>
// <nz> <seconds>".  False, result and bounds untouched, for an empty mesh, a spacing or reach
// that is not positive, or a cancelled run.
bool ComputeDistanceMap(vtkPolyData* mesh, const xDistanceMapRequest& request,
                        vtkImageData* result, double bounds[6]);

// As ComputeDistanceMap, for the mesh placed by transform (null: as it lies) and weighted by its
// per-point "Weights" (a float array of the mesh's point data: P weights, the amplitude A and
// optionally the shape k, as xDistanceMap reads them).  Weights act on signed distances only, so
// the distances are signed whatever the request says.  False, result untouched, where
// ComputeDistanceMap is, and for a mesh without such an array.
bool ComputeWeightedDistanceMap(vtkPolyData* mesh, vtkLinearTransform* transform,
                                const xDistanceMapRequest& request, vtkImageData* result,
                                double bounds[6]);

// What every distance map below answers: first the cap divided by the largest side of the
// volume's bounds (the filter's maximum distance), second the cap in millimetres.  Voxels
// farther from the mesh than the cap keep the cap value.
using DistanceMapLimits = std::pair<double, double>;

// What they answer when the user cancelled the progress dialog: no maximum distance and a cap
// below zero, which no finished run gives, so a caller that goes on only for a positive cap
// stops there.  A cancel is the user's choice, not a failure: the caller makes nothing, keeps
// what it had and shows no error.  Logged as "Distance Map Cancelled <title>".
DistanceMapLimits CancelledDistanceMap();
bool IsCancelledDistanceMap(const DistanceMapLimits& limits);

// Lays image out around the mesh and fills it with the distances (negative inside when
// signedDistance).  Margins (x-low, x-high, y-low, y-high, z-low, z-high) are raised to |d| at
// least and grown by two voxels; sampleCount samples span the longest side; the cap is
// |d| + 4 voxel spacings.  A non-empty title runs the filter behind the progress dialog; a
// cancelled run leaves image empty (no points) and answers CancelledDistanceMap().  A mesh
// without triangles or a sample count below 1 leaves image untouched and answers {0, 0}.
DistanceMapLimits ComputeDistanceMap(vtkPolyData* mesh, vtkImageData* image, float d, bool signedDistance,
                                     const float margins[6], int sampleCount, const QString& title);
// The same, signed for an open surface: negative behind it, as its point normals (made
// consistent first) say, however it faces (with `reversed`, negative in front of them); parity
// would call every sample behind a surface that the sample rows cross once inside, and one facing
// along the rows would get no outer side.
DistanceMapLimits ComputeOpenSurfaceDistanceMap(vtkPolyData* mesh, vtkImageData* image, float d,
                                                const float margins[6], int sampleCount, const QString& title,
                                                bool reversed = false);

// Fills an image whose origin, spacing and dimensions are set with the signed distances to the
// mesh, read where transform places it (null: as it lies), weighted by the mesh's "Weights"
// float point array when it has one; cap |d| + 4 voxel spacings.  The mesh is moved for the run
// and back afterwards; the callback slot is not used.  A mesh without triangles or an image
// without voxels: nothing filled, {0, 0}.  A cancelled run keeps the image's layout (the caller
// set it) with the voxels as far as it got and answers CancelledDistanceMap().
DistanceMapLimits ComputeWeightedDistanceMap(vtkImageData* image, vtkLinearTransform* transform, vtkPolyData* mesh,
                                             float d, bool signedDistance, const QString& title);
