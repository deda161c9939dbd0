/*
 * Samples a volume's VTK image on an arbitrary plane and hands out the pixels as 16-bit values.
 * One vtkImageReslice, set up in the constructor, holds all the state: Reslice updates it, the
 * size, time and pixel getters inspect its output, and the slab setters change parameters that the
 * next run picks up. The volume is not owned and must outlive this object.
 */
#include "TMPRReslicer.h"

#include "TRawData.h"

#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkImageReslice.h>
#include <vtkPointData.h>

#include <algorithm>

TMPRReslicer::TMPRReslicer(TRawData* volume)
    : reslice(vtkSmartPointer<vtkImageReslice>::New()), volume(volume) {
  if (volume && volume->GetImageData()) reslice->SetInputData(volume->GetImageData());
  reslice->SetInterpolationModeToLinear();
  reslice->SetSlabModeToMax();
  reslice->SetSlabNumberOfSlices(1);
  reslice->SetOutputDimensionality(2);
  const double background = volume ? volume->GetScalarLow() : 0.0;
  reslice->SetBackgroundColor(background, background, background, background);
  reslice->SetOutputSpacing(1, 1, 1);
  reslice->AutoCropOutputOn();
}

TMPRReslicer::~TMPRReslicer() = default;

vtkImageReslice* TMPRReslicer::GetReslice() const { return reslice.Get(); }

short* TMPRReslicer::GetSlicePixels() const {
  vtkImageData* output = reslice->GetOutput();
  if (!output || !output->GetPointData() || !output->GetPointData()->GetScalars()) return nullptr;
  if (output->GetNumberOfPoints() <= 0) return nullptr;
  return static_cast<short*>(output->GetScalarPointer());
}

// Testing the pixels first makes an output without scalars or points report 0 by 0.
void TMPRReslicer::GetOutputSize(int& width, int& height) const {
  width = height = 0;
  if (!GetSlicePixels()) return;
  int dims[3] = {0, 0, 0};
  reslice->GetOutput()->GetDimensions(dims);
  width = dims[0];
  height = dims[1];
}

unsigned long long TMPRReslicer::GetOutputTime() const {
  vtkImageData* output = reslice->GetOutput();
  return output ? static_cast<unsigned long long>(output->GetUpdateTime()) : 0;
}

short* TMPRReslicer::Reslice(const double origin[3], const double xAxis[3], const double yAxis[3],
                            const double normal[3], int dims[3], double outputOrigin[3]) {
  // The image is fetched anew on each call because the volume may have replaced it since the
  // constructor ran.
  vtkImageData* image = volume ? volume->GetImageData() : nullptr;
  if (!image) {
    if (dims) dims[0] = dims[1] = dims[2] = 0;
    if (outputOrigin) outputOrigin[0] = outputOrigin[1] = outputOrigin[2] = 0;
    return nullptr;
  }
  if (reslice->GetInput() != image) reslice->SetInputData(image);
  // The axes should have unit length: a longer vector would widen the one-unit step between
  // pixels.
  reslice->SetResliceAxesDirectionCosines(xAxis, yAxis, normal);
  reslice->SetResliceAxesOrigin(origin[0], origin[1], origin[2]);
  reslice->SetOutputSpacing(1, 1, 1);
  reslice->AutoCropOutputOn();
  reslice->SetOutputExtentToDefault();
  reslice->SetOutputOriginToDefault();
  reslice->Update();
  vtkImageData* output = reslice->GetOutput();
  // The size and origin are known only after Update, since automatic cropping derives them from
  // the plane.
  if (dims) output->GetDimensions(dims);
  if (outputOrigin) output->GetOrigin(outputOrigin);
  return GetSlicePixels();
}

void TMPRReslicer::SetSlabSliceCount(int count) { reslice->SetSlabNumberOfSlices(std::max(1, count)); }

int TMPRReslicer::GetSlabSliceCount() const { return reslice->GetSlabNumberOfSlices(); }

void TMPRReslicer::SetMaximumIntensitySlab() { reslice->SetSlabModeToMax(); }

void TMPRReslicer::SetSlabMin() { reslice->SetSlabModeToMin(); }

void TMPRReslicer::SetSlabMean() { reslice->SetSlabModeToMean(); }
