#pragma once
// The image filter's slice preview: the filter power from the "Filter power" slider, the median
// (k x k) or sharpen filter of one slice, and its grey picture in the view's window.
//
// The preview filters in two dimensions what Apply filters in three: a k x k square where the
// volume takes a k x k x k cube, a 3 x 3 median to sharpen against where the volume takes
// 3 x 3 x 3.  The medians are those of vtkImageMedian3D (VoxelMedian.h).
//
// Thread-safe: plain functions of their arguments.

#include <QImage>

#include <vector>

enum class FilterKind : int { Median = 1, Sharpen = 2 };

// Median: ((v * 3 + 50) / 100) * 2 + 1, the kernel edge being its integer part (2 at v = 0, 8 at
// v = 100); sharpen: the factor v * 2 / 100.
double FilterPower(FilterKind kind, int sliderValue);
// The median's kernel edge for a power, limited to 1..8.
int MedianKernelEdge(double power);

// The filtered w x h slice.  Sharpen: s + (s - median) * factor, truncated toward zero and held
// to the 16-bit range (a bright edge must not wrap round to a dark value).
std::vector<short> FilterSlice(const std::vector<short>& pixels, int width, int height, FilterKind kind,
                               double power);

// Opaque grey: below low black, above high white, else (v - low) * 255 / (high - low)
// truncated.  A window without width (high <= low) gives black below low and white from low up.
QImage SliceToGrey(const std::vector<short>& pixels, int width, int height, int low, int high);
