/*
 * Cuts a flat slice, or a slab combined by maximum, minimum or mean, out of a volume's VTK image
 * along a freely oriented plane. The constructor configures one vtkImageReslice, Reslice hands it
 * the plane and runs it, and the getters read that filter's latest output without running it. A
 * changed slab setting therefore reaches the pixels when the filter next runs.
 */
#include "TMPRReslice.h"

#include "TRawData.h"

#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkImageReslice.h>
#include <vtkPointData.h>

#include <algorithm>

TMPRReslice::TMPRReslice(TRawData* volume)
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

TMPRReslice::~TMPRReslice() = default;

vtkImageReslice* TMPRReslice::GetReslice() const { return reslice.Get(); }

// The buffer belongs to the filter's output, so callers must not free it. The cast converts
// nothing: the image has to hold 16-bit scalars.
short* TMPRReslice::GetScalars() const {
  vtkImageData* output = reslice->GetOutput();
  if (!output || !output->GetPointData() || !output->GetPointData()->GetScalars()) return nullptr;
  if (output->GetNumberOfPoints() <= 0) return nullptr;
  return static_cast<short*>(output->GetScalarPointer());
}

void TMPRReslice::GetOutputSize(int& width, int& height) const {
  width = height = 0;
  if (!GetScalars()) return;
  int dims[3] = {0, 0, 0};
  reslice->GetOutput()->GetDimensions(dims);
  width = dims[0];
  height = dims[1];
}

unsigned long long TMPRReslice::GetOutputTime() const {
  vtkImageData* output = reslice->GetOutput();
  return output ? static_cast<unsigned long long>(output->GetUpdateTime()) : 0;
}

// dims and outputOrigin are written on both paths, so each must point to three elements.
short* TMPRReslice::Reslice(const double origin[3], const double xAxis[3], const double yAxis[3],
                            const double normal[3], int dims[3], double outputOrigin[3]) {
  vtkImageData* image = volume ? volume->GetImageData() : nullptr;
  if (!image) {
    dims[0] = dims[1] = dims[2] = 0;
    outputOrigin[0] = outputOrigin[1] = outputOrigin[2] = 0;
    return nullptr;
  }
  if (reslice->GetInput() != image) reslice->SetInputData(image);
  reslice->SetResliceAxesDirectionCosines(xAxis, yAxis, normal);
  reslice->SetResliceAxesOrigin(origin[0], origin[1], origin[2]);
  reslice->SetOutputSpacing(1, 1, 1);
  reslice->AutoCropOutputOn();
  // Extent and origin go back to automatic so that cropping works them out for the new axes.
  reslice->SetOutputExtentToDefault();
  reslice->SetOutputOriginToDefault();
  reslice->Update();
  vtkImageData* output = reslice->GetOutput();
  output->GetDimensions(dims);
  output->GetOrigin(outputOrigin);
  return GetScalars();
}

// Counts below 1 are raised to 1: 0 or -3 gives a plain slice.
void TMPRReslice::SetSlabSlices(int count) { reslice->SetSlabNumberOfSlices(std::max(1, count)); }

int TMPRReslice::GetSlabSlices() const { return reslice->GetSlabNumberOfSlices(); }

void TMPRReslice::SetSlabMax() { reslice->SetSlabModeToMax(); }

void TMPRReslice::SetSlabMin() { reslice->SetSlabModeToMin(); }

void TMPRReslice::SetSlabMean() { reslice->SetSlabModeToMean(); }
