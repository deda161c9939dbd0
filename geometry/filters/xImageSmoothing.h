#pragma once
// Masked smoothing of voxel volumes: each iteration replaces every voxel at least two voxels
// away from every face by (6 c + 3 (its six face neighbours) + (the six voxels two steps along
// the axes)) / 30, read from a copy of the previous iteration, so the result does not depend on
// the order in which parallel ranges run.  With a weight per voxel (w in 0..1, laid out like the
// voxels) the voxel becomes (1 - w) old + w smoothed.  Voxels nearer the border, and images
// smaller than five voxels along an axis, keep their values; iterations of 0 or less do nothing.

class vtkImageData;

// The weights of the 13-point axial kernel: the voxel, its six face neighbours and the six voxels
// two steps along the axes, each sum divided by divisor.
struct xAxialKernel {
  double centre = 6;
  double near = 3;
  double far = 1;
  double divisor = 30;
};

// A one-component double image.
void SmoothImageMasked(vtkImageData* image, int iterations, const float* weights);
// A one-component unsigned char image; the blend is computed in floating point and truncated.
// The same passes over a one-component double image with another kernel (no weights); the tray
// smoothing uses {6, 2, 1, 24}.  A divisor of 0 does nothing.
void SmoothImageAxial(vtkImageData* image, int iterations, const xAxialKernel& kernel);
void SmoothImageMaskedUChar(vtkImageData* image, int iterations, const float* weights);
