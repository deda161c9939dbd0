#pragma once
// Small helpers on vtkImageData volumes (x fastest, then y, then z): the mapping between voxel
// indices and world points (origin + index * spacing), trilinear sampling, allocation like
// another image, copies and swaps of values, and element-wise arithmetic.  The element-wise
// passes run in parallel over value ranges.

class vtkImageData;

// point = index * spacing + origin per axis, written in any case; false when the index lies
// outside the grid.
bool VoxelIndexToWorld(vtkImageData* image, const int index[3], double point[3]);

// index_i = (point_i - origin_i) / spacing_i rounded half away from zero, written in any case
// (-1 on an axis whose value is not finite or whose spacing is 0); false when an index lies
// outside [0, dim_i - 1].
bool WorldToVoxelIndex(vtkImageData* image, const double point[3], int index[3]);

// The trilinear blend of values (one double per voxel) at point, given relative to the origin
// and converted in place to voxel units axis by axis.  A point below 0 or in the last layer of
// voxels on an axis gives outsideValue at once (the later axes stay unconverted).
double SampleTrilinear(double point[3], const double* values, const double spacing[3],
                       const int dimensions[3], double outsideValue);

double GetMaxSpacing(vtkImageData* image);
double GetMinSpacing(vtkImageData* image);

// target gets source's origin, spacing and extent and fresh scalars of the type (VTK_DOUBLE,
// VTK_UNSIGNED_CHAR, ...) with that many components.
void AllocateImageLike(vtkImageData* source, vtkImageData* target, int scalarType,
                       int components);

// Copy mode: target laid out like source with scalars of its type and component count, and,
// for unsigned char, short, float and double, every value copied.  Swap mode: the values of the
// two images exchanged, the layouts untouched; false, nothing exchanged, unless both hold
// scalars of the same type and number of values.
bool CopyImageData(vtkImageData* source, vtkImageData* target, bool swap);

// Copies (or exchanges) the double values of two images of the same size, no layout change;
// false, nothing changed, unless both hold as many double values.
bool CopyDoubleScalars(vtkImageData* source, vtkImageData* target, bool swap);

// Every value times -1; an image without points is left unchanged.
void NegateImage(vtkImageData* image);
// The older name of NegateImage.
inline void NegateImageScalars(vtkImageData* image) { NegateImage(image); }

// value added to every voxel of a one-component double image.
void AddToImage(vtkImageData* image, double value);

// Per voxel of two double images: image = max(image, other) with takeMaximum, else min; a
// comparison with a NaN keeps image's value.  Images of different point counts: nothing.
void CombineImagesMinMax(vtkImageData* image, vtkImageData* other, bool takeMaximum);
