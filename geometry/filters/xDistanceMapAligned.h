#pragma once
// Distance maps in a frame that turns a direction onto -X, so that the rows of the volume (which
// run along x) follow the direction: the frame of block-outs, undercuts and insertion
// directions.  The row passes of xImageRowPasses.h then shape the distances along it.

#include "xDistanceMapOperations.h"

#include <QString>

class vtkPolyData;
class vtkTransform;

// Replaces what transform holds by the mesh's principal-axes frame, centred on the mesh's
// bounding-box centre and turned so that direction points along -X: first onto the nearest of
// +X, -X, +Y, -Y, +Z, -Z (the first on a tie), then that axis onto -X.
void SetupAxisAlignTransform(vtkPolyData* mesh, vtkTransform* transform, const float direction[3]);
void SetupAxisAlignTransformD(vtkPolyData* mesh, vtkTransform* transform, const double direction[3]);

// The mesh's longest bounding-box side over size, rounded half away from zero, at most 500.
int SampleCountForSize(vtkPolyData* mesh, double size);

// ComputeDistanceMap of the mesh in the frame of SetupAxisAlignTransformD; a distance of 0
// counts as 0.2.  The mesh is back in place afterwards; the image and the limits stay in the
// aligned frame, and transform holds the way back (aligned frame to mesh frame).
DistanceMapLimits ComputeDistanceMapAligned(vtkPolyData* mesh, vtkImageData* image, vtkTransform* transform,
                                            const double direction[3], float d, const float margins[6],
                                            int sampleCount, bool signedDistance, const QString& title);
DistanceMapLimits ComputeDistanceMapAlignedF(vtkPolyData* mesh, vtkImageData* image, vtkTransform* transform,
                                             const float direction[3], float d, const float margins[6],
                                             int sampleCount, bool signedDistance, const QString& title);
// As ComputeDistanceMapAligned with the sample count of a voxel size (SampleCountForSize of the
// aligned mesh, logged as "samplingResolution <K>").
DistanceMapLimits ComputeDistanceMapAlignedBySize(vtkPolyData* mesh, vtkImageData* image, vtkTransform* transform,
                                                  const double direction[3], float d, const float margins[6],
                                                  float voxelSize, bool signedDistance, const QString& title);
