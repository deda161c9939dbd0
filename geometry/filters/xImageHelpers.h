#pragma once
// Small helpers on vtkImageData volumes: allocation like another image, copies, negation and
// the mapping between voxel indices and world points (origin + index * spacing).

class vtkImageData;

// target gets source's origin, spacing and extent and fresh scalars of the type (VTK_DOUBLE,
// VTK_UNSIGNED_CHAR, ...) with that many components.
void AllocateImageLike(vtkImageData* source, vtkImageData* target, int scalarType,
                       int components);

// Copies origin, spacing, dimensions and scalars; with scalarsOnly just the scalars, into a
// target already set up with the same number of values (otherwise the target is not changed).
void CopyImageData(vtkImageData* source, vtkImageData* target, bool scalarsOnly);

// Multiplies every scalar by -1, in parallel; an image without points is left unchanged.
void NegateImageScalars(vtkImageData* image);

// point = index * spacing + origin per axis, written in any case; false when the index lies
// outside the image's extent.
bool VoxelIndexToCenter(vtkImageData* image, const int index[3], double point[3]);

// The index of the voxel whose centre is nearest to point (the voxel containing it); false,
// index untouched, when the point lies outside the image.
bool WorldToVoxelIndex(vtkImageData* image, const double point[3], int index[3]);
