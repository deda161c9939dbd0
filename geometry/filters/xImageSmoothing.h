#pragma once
// Masked smoothing of voxel volumes: each iteration replaces every voxel at least two voxels
// away from every face by (6 c + 3 (its six face neighbours) + (the six voxels two steps along
// the axes)) / 30, read from a copy of the previous iteration, so the result does not depend on
// the order in which parallel ranges run.  With a weight per voxel (w in 0..1, laid out like the
// voxels) the voxel becomes (1 - w) old + w smoothed.  Voxels nearer the border, and images
// smaller than five voxels along an axis, keep their values; iterations of 0 or less do nothing.

class vtkImageData;

// A one-component double image.
void SmoothImageMasked(vtkImageData* image, int iterations, const float* weights);
// A one-component unsigned char image; the blend is computed in floating point and truncated.
void SmoothImageMaskedUChar(vtkImageData* image, int iterations, const float* weights);
