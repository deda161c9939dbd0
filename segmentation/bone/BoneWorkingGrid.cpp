/*
 * Picks an isotropic spacing from the finest CT axis and a quality value, resamples the CT to it,
 * and allocates zeroed images that copy another image's dimensions, spacing and origin.
 */
#include "BoneWorkingGrid.h"

#include <vtkImageData.h>
#include <vtkImageResample.h>

#include <cmath>
#include <cstring>

double SmallestSpacing(const double spacing[3]) {
  int k = 0;
  for (int a = 1; a < 3; ++a)
    if (spacing[a] < spacing[k]) k = a;
  return spacing[k];
}

// Quality 100 makes the divisor 1.0 and keeps the smallest spacing; quality 50 makes it 0.65, so
// 0.5 becomes about 0.77; quality 0 makes it 0.3, the coarsest of the three.
double WorkingSpacing(const double spacing[3], float quality) {
  return SmallestSpacing(spacing) / (double(quality) * 0.01 * 0.7 + 0.3);
}

QString WorkingSpacingLogLine(double workingSpacing, double smallestSpacing) {
  return QStringLiteral("xBoneSegmentationWidget::ImageSpacing ") + QString::number(workingSpacing, 'g', 6) +
         QLatin1Char('/') + QString::number(smallestSpacing, 'g', 6);
}

vtkSmartPointer<vtkImageData> ResampleToWorkingGrid(vtkImageData* ct, double s) {
  // The negated comparison rejects NaN as well as zero and negative spacings; isfinite then
  // rejects infinity.
  if (!ct || !(s > 0.0) || !std::isfinite(s)) return nullptr;
  auto resample = vtkSmartPointer<vtkImageResample>::New();
  resample->SetInputData(ct);
  for (int a = 0; a < 3; ++a) resample->SetAxisOutputSpacing(a, s);
  resample->SetInterpolationMode(2);
  resample->AutoCropOutputOn();
  resample->Update();
  auto working = vtkSmartPointer<vtkImageData>::New();
  working->ShallowCopy(resample->GetOutput());
  return working;
}

vtkSmartPointer<vtkImageData> MakeClearedImage(vtkImageData* like, int scalarType) {
  if (!like) return nullptr;
  auto image = vtkSmartPointer<vtkImageData>::New();
  image->SetDimensions(like->GetDimensions());
  image->SetSpacing(like->GetSpacing());
  image->SetOrigin(like->GetOrigin());
  image->AllocateScalars(scalarType, 1);
  // AllocateScalars leaves the buffer uninitialised; with one component per point, points times
  // scalar size covers it all.
  const std::size_t bytes = std::size_t(image->GetNumberOfPoints()) * std::size_t(image->GetScalarSize());
  if (bytes > 0) std::memset(image->GetScalarPointer(), 0, bytes);
  return image;
}
