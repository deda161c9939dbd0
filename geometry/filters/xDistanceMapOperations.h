#pragma once
// The distance-map operations that prepare a grid around a mesh and fill it with xDistanceMap.
// There is no GPU path here: the processor filter always runs (see the porting notes), as a
// progress job when asked.

#include <string>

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
