#pragma once
// The isotropic working grid of the bone segmentation: its spacing from the CT's smallest spacing
// and the segmentation quality, the CT resampled onto it (cubic), and the cleared working images
// (Mask, MaskSmooth, Seeds) on the same grid.

#include <QString>

#include <vtkSmartPointer.h>

class vtkImageData;

// The smallest spacing (the first axis wins ties) over 0.3 + 0.007 x quality.
double WorkingSpacing(const double spacing[3], float quality);
// The first axis with the strictly smallest spacing.
double SmallestSpacing(const double spacing[3]);

// "xBoneSegmentationWidget::ImageSpacing <s>/<smallest>", both in 'g' with 6 digits.
QString WorkingSpacingLogLine(double workingSpacing, double smallestSpacing);

// The CT resampled to spacing s on every axis, cubic, output cropped to the input's bounds.
// Null when the CT is missing or s is not positive.
vtkSmartPointer<vtkImageData> ResampleToWorkingGrid(vtkImageData* ct, double s);

// A one-component image of `scalarType` on the grid of `like`, every byte 0.
vtkSmartPointer<vtkImageData> MakeClearedImage(vtkImageData* like, int scalarType);
